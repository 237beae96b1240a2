// The web page export at the format's ceiling, in headless Chromium: the first
// full paint, the redraw of a zoom or pan step, and the file's size beside
// the CSV export. A benchmark, not a test: it prints the figures.
//   node bench/web/WebPageBench.js [BUILD_DIR]     (default: build)
"use strict";

const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { findChromium, Browser } = require("../../tests/web/chromium.js");

const build = path.resolve(process.argv[2] || "build");
const bin = (name) => path.join(build, "bin", name);
const RUNS = 3;
const STEPS = 20;

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

// One zoom or pan step as the page handles it: the event's handler (which
// lays out again when the zoom asks for it) plus the redraw it schedules.
const STEP_SCRIPT = `(async (kind, steps) => {
    const canvas = document.getElementById("chart");
    const box = canvas.getBoundingClientRect();
    const frame = () => new Promise((done) => requestAnimationFrame(() => done()));
    const times = [];
    for (let i = 0; i < steps; ++i) {
        let event;
        if (kind === "zoom") {
            event = new WheelEvent("wheel", { deltaY: i < steps / 2 ? -100 : 100,
                clientX: box.left + box.width / 2, clientY: box.top + box.height / 2,
                cancelable: true });
        } else {
            event = new KeyboardEvent("keydown", { key: i % 2 ? "ArrowDown" : "ArrowRight",
                bubbles: true });
        }
        const t = performance.now();
        canvas.dispatchEvent(event);
        const handled = performance.now() - t;
        await frame();
        await frame();
        times.push([handled, Number(document.documentElement.dataset.lastDrawMs)]);
    }
    return times;
})`;

async function measure(browser, file, expected) {
    const url = pathToFileURL(file).href;
    const paints = [];
    const loads = [];
    const steps = {};
    const add = (key, values) => {
        steps[key] = steps[key] || { all: [], worst: [] };
        steps[key].all.push(...values);
        steps[key].worst.push(Math.max(...values));
    };
    for (let run = 0; run < RUNS; ++run) {
        const page = await browser.newPage(1280, 800);
        await page.open(url, 120000);
        const state = await page.evaluate(`({
            rendered: Number(document.documentElement.dataset.rendered),
            firstPaintMs: Number(document.documentElement.dataset.firstPaintMs),
            sinceNavigation: performance.getEntriesByName("tessaline-first-paint")[0].startTime,
        })`);
        if (state.rendered !== expected) {
            throw new Error(`${file}: rendered ${state.rendered}, expected ${expected}`);
        }
        if (page.errors.length > 0 || page.requests.some((r) => r !== url)) {
            throw new Error(`${file}: ${page.errors.join("; ")} ${page.requests.join(" ")}`);
        }
        paints.push(state.firstPaintMs);
        loads.push(state.sinceNavigation);
        // Every run steps, so that one descheduled step on a busy machine
        // does not make the worst: the worst is the median of the runs' worst.
        for (const packed of [false, true]) {
            if (packed) {
                await page.evaluate(`(() => { const box = document.getElementById("packed");
                    box.click(); return true; })()`);
                await page.frames();
            }
            for (const kind of ["zoom", "pan"]) {
                const times = await page.evaluate(`${STEP_SCRIPT}(${JSON.stringify(kind)}, ${STEPS})`);
                const key = (packed ? "packed " : "") + kind;
                add(key, times.map(([handled, drawn]) => handled + drawn));
                if (key === "packed zoom") {
                    // The event's own part, where packing rows again would show.
                    add("packed zoom event", times.map(([handled]) => handled));
                }
            }
        }
        await page.send("Page.close").catch(() => {});
    }
    for (const key of Object.keys(steps)) {
        steps[key] = { median: median(steps[key].all), max: median(steps[key].worst) };
    }
    return { firstPaintMs: median(paints), sinceNavigationMs: median(loads), steps };
}

async function main() {
    const executable = findChromium();
    if (!executable) {
        console.log("chromium is not installed");
        process.exit(77);
    }
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tessaline-web-bench-"));
    const browser = new Browser(executable);
    const cases = [
        { name: "32,767 people", people: 32767, events: 0, kind: "people" },
        { name: "65,534 people", people: 65534, events: 0, kind: "people" },
        { name: "65,534 events", people: 0, events: 65534, kind: "events" },
    ];
    try {
        console.log("case            | selected | first paint (script) | from navigation | " +
            "zoom step med/max | pan step med/max | packed zoom med/max | packed pan med/max | " +
            "HTML bytes | CSV bytes | HTML / CSV of the same records | packed zoom event med/max | load");
        for (const c of cases) {
            const data = path.join(dir, "data.vd1");
            execFileSync(bin("tessaline-generate"), [String(c.people), String(c.events), data]);
            const stats = execFileSync(bin("tessaline"), ["--stats", data], { encoding: "utf8" });
            const line = stats.split("\n").find((l) => l.endsWith(c.kind === "people" ? " people" : " events"));
            const [selected, , total] = line.split(" ").map(Number);
            const html = path.join(dir, "page.html");
            const csv = path.join(dir, "all.csv");
            const started = process.hrtime.bigint();
            execFileSync(bin("tessaline"), ["--html", c.kind, html, data], { stdio: "ignore" });
            const exportMs = Number(process.hrtime.bigint() - started) / 1e6;
            execFileSync(bin("tessaline"), ["--export", c.kind, csv, data], { stdio: "ignore" });
            const htmlBytes = fs.statSync(html).size;
            // The CSV export holds every record; the page only the selected ones.
            const csvBytes = fs.statSync(csv).size;
            const sameRecordsCsv = csvBytes * selected / total;
            const m = await measure(browser, html, selected);
            const f = (x) => x.toFixed(1);
            const s = (k) => `${f(m.steps[k].median)}/${f(m.steps[k].max)} ms`;
            console.log(`${c.name.padEnd(15)} | ${selected} | ${f(m.firstPaintMs)} ms | ` +
                `${f(m.sinceNavigationMs)} ms | ${s("zoom")} | ${s("pan")} | ${s("packed zoom")} | ` +
                `${s("packed pan")} | ${htmlBytes} | ${csvBytes} | ` +
                `${(htmlBytes / sameRecordsCsv).toFixed(2)} (export took ${f(exportMs)} ms) | ` +
                `${s("packed zoom event")} | ${os.loadavg()[0].toFixed(1)}`);
        }
    } finally {
        await browser.close();
        fs.rmSync(dir, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
