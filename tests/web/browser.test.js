// The exported web page in a real browser: headless Chromium, driven through
// its DevTools protocol. Exits 77 (skipped) where no Chromium is installed.
//   TESSALINE_BIN_DIR: the folder of the built program; TESSALINE_SOURCE_DIR:
//   the source tree; TESSALINE_WEB_SCREENSHOT: where to save a screenshot, if set.
"use strict";

const { findChromium, Browser } = require("./chromium.js");

const executable = findChromium();
if (!executable) {
    console.log("chromium is not installed: skipped");
    process.exit(77);
}

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");

const source = process.env.TESSALINE_SOURCE_DIR || path.join(__dirname, "..", "..");
const program = path.join(process.env.TESSALINE_BIN_DIR || path.join(source, "build", "bin"),
    "tessaline");
const example = path.join(source, "examples", "history.vd1");

// Names that would run a script if they reached the page as markup.
const HOSTILE = [
    "</script><script>document.documentElement.dataset.pwned='script'</script>",
    "<img src=x onerror=\"document.documentElement.dataset.pwned='img'\">",
];

let dir;
let browser;

function tessaline(...args) {
    return execFileSync(program, args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
}

// "63 of 64 people" from --stats with the same selection.
function selectedCount(kind, selection, file) {
    const lines = tessaline("--stats", ...selection, file).split("\n");
    const line = lines.find((l) => l.endsWith(kind === "people" ? " people" : " events"));
    return Number(line.split(" ")[0]);
}

before(async () => {
    dir = fs.mkdtempSync(path.join(os.tmpdir(), "tessaline-web-"));
    // The example with two people whose names are markup, in the 1500s.
    const csv = path.join(dir, "hostile.csv");
    fs.writeFileSync(csv,
        "name,year1,qualifier1,year2,qualifier2,description,faction,faction_no," +
        "occupation,occupation_no\r\n" +
        HOSTILE.map((name, i) =>
            '"' + name.replaceAll('"', '""') + '",' + (1500 + i * 10) + ",known," +
            (1550 + i * 10) + ",approx,\"<b>not bold</b> & <i>not</i>\",,1,,1\r\n").join(""),
        "latin1");
    tessaline("--import", "people", csv, "--save-as", path.join(dir, "hostile.vd1"), example);
    browser = new Browser(executable);
});

after(async () => {
    if (browser) await browser.close();
    if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

async function exported(kind, options) {
    const data = path.join(dir, "hostile.vd1");
    const out = path.join(dir, kind + ".html");
    tessaline("--html", kind, out, ...options, data);
    const page = await browser.newPage();
    const url = pathToFileURL(out).href;
    await page.open(url);
    return { page, url, data };
}

test("the page draws every selected record, asks for nothing and logs no error", async () => {
    const cases = [
        { kind: "people", options: [], selection: [] },
        {
            kind: "people",
            options: ["--era", "bce", "--filter-start", "1400", "--filter-end", "2000"],
            selection: ["--filter-start", "1400", "--filter-end", "2000"],
        },
        { kind: "events", options: ["--packed", "--era", "plain"], selection: [] },
    ];
    for (const c of cases) {
        const { page, url, data } = await exported(c.kind, c.options);
        const expected = selectedCount(c.kind, c.selection, data);
        assert.ok(expected > 0);
        const state = await page.evaluate(`({
            rendered: document.documentElement.dataset.rendered,
            firstPaintMs: Number(document.documentElement.dataset.firstPaintMs),
            title: document.title,
            packed: document.getElementById("packed").checked,
            era: document.getElementById("era").value,
        })`);
        assert.equal(state.rendered, String(expected), c.options.join(" "));
        assert.ok(state.firstPaintMs > 0);
        assert.equal(state.title, (c.kind === "people" ? "People" : "Events") + " \u2014 hostile.vd1");
        assert.equal(state.packed, c.options.includes("--packed"));
        assert.equal(state.era, c.options.includes("bce") ? "bce" : c.options.includes("plain") ?
            "plain" : "bc");

        // Every control once, then the keys, the wheel and a drag.
        await page.evaluate(`(() => {
            for (const id of ["zoom-in", "zoom-out", "fit"]) document.getElementById(id).click();
            const packed = document.getElementById("packed");
            packed.click();
            packed.dispatchEvent(new Event("change"));
            const colours = document.getElementById("colours");
            colours.value = "1";
            colours.dispatchEvent(new Event("change"));
            const canvas = document.getElementById("chart");
            for (const key of ["+", "-", "ArrowRight", "ArrowDown", "PageDown", "Home", "0"]) {
                canvas.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true }));
            }
            canvas.dispatchEvent(new WheelEvent("wheel", { deltaY: -300, clientX: 400, clientY: 300,
                cancelable: true }));
            return true;
        })()`);
        await page.frames();
        assert.deepEqual(page.errors, []);
        assert.deepEqual(page.requests.filter((r) => r !== url), [], "requests beyond the file");
    }
});

test("names that are markup stay names: shown as text, nothing of theirs runs", async () => {
    const { page } = await exported("people", []);
    for (const name of HOSTILE) {
        const fragment = name.slice(0, 12);
        const shown = await page.evaluate(`(() => {
            const find = document.getElementById("find");
            find.value = ${JSON.stringify(name)};
            find.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
            const tip = document.getElementById("tip");
            return { hidden: tip.hidden, text: tip.textContent, elements: tip.children.length };
        })()`);
        assert.equal(shown.hidden, false, fragment);
        assert.equal(shown.elements, 0, fragment);
        assert.equal(shown.text.split("\n")[0], name);
        assert.ok(shown.text.includes("<b>not bold</b> & <i>not</i>"), shown.text);
    }
    const page2 = await page.evaluate(`({
        pwned: document.documentElement.dataset.pwned,
        images: document.getElementsByTagName("img").length,
        scripts: document.scripts.length,
        bold: document.getElementsByTagName("b").length,
        names: JSON.parse(document.getElementById("timeline-data").textContent).names,
    })`);
    assert.equal(page2.pwned, undefined);
    assert.equal(page2.images, 0);
    assert.equal(page2.bold, 0);
    assert.equal(page2.scripts, 2);
    for (const name of HOSTILE) {
        assert.ok(page2.names.includes(name), name);
    }
    assert.deepEqual(page.errors, []);

    if (process.env.TESSALINE_WEB_SCREENSHOT) {
        // The example as a teacher would share it: packed rows, a name found.
        const out = path.join(dir, "example.html");
        tessaline("--html", "people", out, "--packed", example);
        const shown = await browser.newPage(1280, 760);
        await shown.open(pathToFileURL(out).href);
        await shown.evaluate(`(() => {
            const find = document.getElementById("find");
            find.value = "Justinian";
            find.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
            return true;
        })()`);
        await shown.frames();
        await shown.screenshot(process.env.TESSALINE_WEB_SCREENSHOT);
        assert.deepEqual(shown.errors, []);
    }
});
