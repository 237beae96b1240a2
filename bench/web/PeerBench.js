// The web page beside a web timeline library, in the same headless Chromium
// and the same run: the first full paint of 32,767 people. The library takes
// minutes for that many here, so it is timed on the first PEER_PEOPLE of the
// same people (default 4,096) in its cheapest setting (no stacking): its time
// only grows with more, so the ratio printed is a lower bound. The library is
// not part of the project; install it anywhere first:
//   npm install --prefix /tmp/tessaline-peer vis-timeline@8.5.4
//   node bench/web/PeerBench.js [BUILD_DIR] [LIBRARY_DIR]
// (defaults: build, /tmp/tessaline-peer/node_modules/vis-timeline). Without the
// library it says so and stops. A benchmark, not a test: it prints the figures.
"use strict";

const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { findChromium, Browser } = require("../../tests/web/chromium.js");

const build = path.resolve(process.argv[2] || "build");
const library = path.resolve(process.argv[3] || "/tmp/tessaline-peer/node_modules/vis-timeline");
const bin = (name) => path.join(build, "bin", name);
const PEOPLE = Number(process.env.PEOPLE || 32767);
const PEER_PEOPLE = Number(process.env.PEER_PEOPLE || 4096);
const RUNS = 3;
const PEER_TIMEOUT_MS = 600000;

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

// The records the page holds, read back from its JSON block, as the library's
// items: one range per person from Date 1 to Date 2 (a point when they are one
// year), named as on the page.
function itemsOf(html) {
    const start = html.indexOf('<script type="application/json"');
    const open = html.indexOf(">", start) + 1;
    const data = JSON.parse(html.slice(open, html.indexOf("</script>", open)));
    const stride = data.numbers.length / data.names.length;
    const items = [];
    for (let i = 0; i < data.names.length; ++i) {
        const year1 = data.numbers[i * stride];
        const year2 = data.numbers[i * stride + 2];
        items.push({ id: i, content: data.names[i], from: Math.min(year1, year2), to: Math.max(year1, year2) });
    }
    return items;
}

// A page that gives the library the items and marks when its first full
// paint is done, as the export's page does.
function peerPage(dir, items) {
    fs.writeFileSync(path.join(dir, "items.js"), "window.ITEMS = " + JSON.stringify(items) + ";\n");
    const umd = path.join(library, "standalone", "umd");
    const page = `<!DOCTYPE html><html><head><meta charset="utf-8"><link rel="icon" href="data:,">
<link rel="stylesheet" href="${pathToFileURL(path.join(library, "styles", "vis-timeline-graph2d.min.css")).href}">
<script src="${pathToFileURL(path.join(umd, "vis-timeline-graph2d.min.js")).href}"></script>
<script src="items.js"></script></head>
<body style="margin:0"><div id="chart" style="height:760px"></div><script>
const started = performance.now();
const year = (y) => { const d = new Date(Date.UTC(2000, 0, 1)); d.setUTCFullYear(y); return d; };
const items = window.ITEMS.map((r) => r.from === r.to
    ? { id: r.id, content: r.content, start: year(r.from), type: "point" }
    : { id: r.id, content: r.content, start: year(r.from), end: year(r.to + 1) });
const from = Math.min(...window.ITEMS.map((r) => r.from));
const to = Math.max(...window.ITEMS.map((r) => r.to));
const timeline = new vis.Timeline(document.getElementById("chart"), new vis.DataSet(items),
    { start: year(from), end: year(to + 1), stack: false });
timeline.once("changed", () => requestAnimationFrame(() => {
    document.documentElement.dataset.firstPaintMs = String(performance.now() - started);
    document.documentElement.dataset.rendered = String(items.length);
}));
</script></body></html>`;
    const file = path.join(dir, "peer.html");
    fs.writeFileSync(file, page);
    return file;
}

async function firstPaint(browser, file, expected, timeoutMs, runs) {
    const times = [];
    for (let run = 0; run < runs; ++run) {
        const page = await browser.newPage(1280, 800);
        await page.open(pathToFileURL(file).href, timeoutMs);
        const state = await page.evaluate(`({
            rendered: Number(document.documentElement.dataset.rendered),
            firstPaintMs: Number(document.documentElement.dataset.firstPaintMs) })`);
        if (state.rendered !== expected || page.errors.length > 0) {
            throw new Error(`${file}: rendered ${state.rendered} of ${expected}; ${page.errors.join("; ")}`);
        }
        times.push(state.firstPaintMs);
        await page.send("Page.close").catch(() => {});
    }
    return median(times);
}

async function main() {
    const executable = findChromium();
    if (!executable) {
        console.log("chromium is not installed");
        process.exit(77);
    }
    if (!fs.existsSync(path.join(library, "standalone", "umd", "vis-timeline-graph2d.min.js"))) {
        console.log(`no web timeline library at ${library}: see the top of this file`);
        process.exit(77);
    }
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tessaline-peer-bench-"));
    const browser = new Browser(executable);
    try {
        const data = path.join(dir, "data.vd1");
        execFileSync(bin("tessaline-generate"), [String(PEOPLE), "0", data]);
        const html = path.join(dir, "page.html");
        execFileSync(bin("tessaline"), ["--html", "people", html, data], { stdio: "ignore" });
        const items = itemsOf(fs.readFileSync(html, "utf8"));
        const ours = await firstPaint(browser, html, items.length, 120000, RUNS);
        const some = items.slice(0, PEER_PEOPLE);
        const peer = await firstPaint(browser, peerPage(dir, some), some.length, PEER_TIMEOUT_MS, 1);
        console.log(`first full paint: web page, ${items.length} people (median of ${RUNS}): ` +
            `${ours.toFixed(1)} ms; web timeline library, ${some.length} of them: ${peer.toFixed(0)} ms; ` +
            `web page at least ${(peer / ours).toFixed(0)}x faster (goal: 30x); load ${os.loadavg()[0].toFixed(1)}`);
    } finally {
        await browser.close();
        fs.rmSync(dir, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
