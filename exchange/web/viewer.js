// The web page's viewer: reads the records from the page's data block and
// draws them on the canvas with TimelineLogic. Everything that came from the
// data file reaches the page as canvas text or through textContent, never as
// markup. The page's policy lets no other script run and no request go out.
const started = performance.now();
const L = TimelineLogic;
const root = document.documentElement;
const byId = (id) => document.getElementById(id);

const INK = "#282828";
const ODD_INK = "#c81e1e";
const ODD_FILL = "#f6d5d5";
const GRID = "#e4e4e4";
const AXIS_BAND = "#f5f3ec";
const HIGHLIGHT = "#145ac8";
const FONT = "11px 'DejaVu Sans', Verdana, Arial, sans-serif";
const ZOOM_STEP = 1.25;

const data = JSON.parse(byId("timeline-data").textContent);
const model = L.buildModel(data);
const canvas = byId("chart");
const area = byId("chart-area");
const tip = byId("tip");
const status = byId("status");
const ctx = canvas.getContext("2d", { alpha: false });

const view = {
    pixelsPerYear: 1,
    leftYear: 0,
    topY: 0,
    width: 300,
    height: 150,
    ratio: 1,
    packed: data.packed === true,
    colours: 0,
    era: ["bc", "bce", "plain"].includes(data.era) ? data.era : "bc",
    selected: -1,
    fitted: true,
    minZoom: L.MIN_PIXELS_PER_YEAR,
};
let layout = null;
let packedAt = 0;
let lowerNames = null;
let drawPending = false;

// Name widths in pixels of the chart font: the sum of each character's
// advance, measured once per character, which is close enough for laying
// out rows with a gap between names and far quicker than measuring each name.
const labelWidths = new Float32Array(model.n);
function measureLabels() {
    ctx.font = FONT;
    const advance = new Map();
    for (let i = 0; i < model.n; ++i) {
        const label = L.chartLabel(model.names[i]);
        let width = 0;
        for (const c of label) {
            let w = advance.get(c);
            if (w === undefined) {
                w = ctx.measureText(c).width;
                advance.set(c, w);
            }
            width += w;
        }
        labelWidths[i] = width;
    }
}

// Packed rows by the zoom they were packed at. Crossing a power of two takes
// the next packing from here: the zooms beside the one shown are packed
// beforehand between frames, a few milliseconds at a time (see prepareNext),
// as packing tens of thousands of records at once takes most of a frame.
const packings = new Map();
const unfinished = new Map(); // packings under way, by zoom
const PACK_SLICE = 2048; // records
const PACK_BUDGET_MS = 4; // of packing ahead at a time
let extents = null;

function packingAt(scale) {
    let packing = packings.get(scale);
    if (!packing) {
        const part = unfinished.get(scale);
        packing = part ? L.finishPacking(part) : L.packedLayout(model, labelWidths, scale);
        unfinished.delete(scale);
        packings.set(scale, packing);
    }
    return packing;
}

// Packs a slice of the next zoom wanted beside the one shown; false when
// every one is packed.
function packAhead() {
    const scale = L.packingScale(view.pixelsPerYear);
    const wanted = [scale, scale * 2, scale / 2].find((s) =>
        !packings.has(s) && s <= L.MAX_PIXELS_PER_YEAR * 2 && s >= view.minZoom / 2);
    if (model.n === 0 || wanted === undefined) {
        return false;
    }
    let part = unfinished.get(wanted);
    if (!part) {
        part = L.startPacking(model, labelWidths, wanted);
        unfinished.set(wanted, part);
    }
    if (L.packSome(part, PACK_SLICE)) {
        packingAt(wanted);
    }
    return true;
}

// Packing ahead runs as tasks of its own, posted through a channel: timers
// would wait 4 ms between tasks after a few, and input and frames come
// between tasks either way.
const packChannel = new MessageChannel();
let preparing = false;

packChannel.port1.onmessage = () => {
    preparing = false;
    const scale = L.packingScale(view.pixelsPerYear);
    for (const kept of [packings, unfinished]) {
        for (const [key] of kept) {
            // Only the packings a few steps away are kept.
            if (key > scale * 4 || key < scale / 4) kept.delete(key);
        }
    }
    const until = performance.now() + PACK_BUDGET_MS;
    let more = packAhead();
    while (more && performance.now() < until) {
        more = packAhead();
    }
    if (more) {
        prepareNext();
    }
};

function prepareNext() {
    if (!preparing) {
        preparing = true;
        packChannel.port2.postMessage(null);
    }
}

function relayout() {
    const ppy = view.pixelsPerYear;
    if (view.packed) {
        const scale = L.packingScale(ppy);
        if (!layout || !layout.packed || scale !== packedAt) {
            packedAt = scale;
            layout = packingAt(scale);
        }
    } else if (!layout || layout.packed) {
        layout = L.unpackedLayout(model, labelWidths, ppy);
    }
    extents = L.extentsAt(model, labelWidths, ppy, extents);
    layout.extents = extents;
    prepareNext();
}

function rowsHeight() {
    return Math.max(view.height - L.AXIS_HEIGHT, 0);
}

function clampView() {
    const years = view.width / view.pixelsPerYear;
    const low = model.firstYear - years * 0.9;
    const high = model.endYear - years * 0.1;
    view.leftYear = Math.min(Math.max(view.leftYear, low), Math.max(high, low));
    const bottom = layout ? layout.rows * L.ROW_HEIGHT - rowsHeight() + L.ROW_HEIGHT : 0;
    view.topY = Math.min(Math.max(view.topY, 0), Math.max(bottom, 0));
}

function fitAll() {
    const widest = Math.min(lastLabelWidth(), view.width / 3);
    const f = L.fit(model, view.width, widest + L.LABEL_GAP + L.MARKER_SIZE);
    view.pixelsPerYear = f.pixelsPerYear;
    view.leftYear = f.leftYear;
    view.minZoom = Math.max(f.pixelsPerYear / 4, L.MIN_PIXELS_PER_YEAR);
    view.topY = 0;
    view.fitted = true;
    relayout();
}

// The widest name of the records that end in the last sixth of the span,
// which Fit leaves room for.
function lastLabelWidth() {
    const from = model.endYear - (model.endYear - model.firstYear) / 6;
    let widest = 0;
    for (let i = 0; i < model.n; ++i) {
        if (model.end[i] >= from && labelWidths[i] > widest) widest = labelWidths[i];
    }
    return widest;
}

function zoomBy(factor, x, y) {
    const next = Math.max(L.clampZoom(view.pixelsPerYear * factor), view.minZoom);
    if (next === view.pixelsPerYear) {
        return;
    }
    const yearAt = view.leftYear + x / view.pixelsPerYear;
    const anchor = view.packed ? barAt(x, y) : -1;
    view.pixelsPerYear = next;
    view.leftYear = yearAt - x / next;
    view.fitted = false;
    relayout();
    if (anchor >= 0) {
        // Packed rows move: the record under the pointer stays where it was.
        view.topY = layout.barRow[anchor] * L.ROW_HEIGHT - (y - L.AXIS_HEIGHT) + L.ROW_HEIGHT / 2;
    }
    clampView();
    schedule();
}

function panBy(dx, dy) {
    view.leftYear += dx / view.pixelsPerYear;
    view.topY += dy;
    clampView();
    schedule();
}

function barAt(x, y) {
    if (!layout || y < L.AXIS_HEIGHT) {
        return -1;
    }
    const year = view.leftYear + x / view.pixelsPerYear;
    const row = L.rowAtY(view.topY + y - L.AXIS_HEIGHT);
    return L.hitTest(model, layout, view.pixelsPerYear, year, row);
}

// ---- Painting ----

function schedule() {
    if (!drawPending) {
        drawPending = true;
        requestAnimationFrame(() => {
            drawPending = false;
            draw();
        });
    }
}

function paintEnd(qualifier, x, top, outward, colour, width) {
    if (qualifier === L.APPROX) {
        // Fades out towards the paper in five steps, over a third of the bar at most.
        const step = (Math.min(width * 0.35, 30) / 5) * -outward;
        for (let k = 0; k < 5; ++k) {
            ctx.fillStyle = "rgba(255,255,255," + (5 - k) / 6 + ")";
            ctx.fillRect(x + step * k, top, step, L.BAR_HEIGHT);
        }
        ctx.fillStyle = colour;
        return;
    }
    if (qualifier !== L.KNOWN && qualifier !== L.REIGN) {
        return;
    }
    ctx.fillStyle = INK;
    ctx.fillRect(outward < 0 ? x : x - 2, top, 2, L.BAR_HEIGHT);
    if (qualifier === L.REIGN) {
        // A small flag above the edge, pointing into the bar.
        const edge = outward < 0 ? x + 1 : x - 1;
        ctx.beginPath();
        ctx.moveTo(edge, top - 4);
        ctx.lineTo(edge - outward * 5, top);
        ctx.lineTo(edge, top + 4);
        ctx.fill();
    }
    ctx.fillStyle = colour;
}

function paintBar(bar, row) {
    const ppy = view.pixelsPerYear;
    const rowTop = L.AXIS_HEIGHT + row * L.ROW_HEIGHT - view.topY;
    const top = rowTop + (L.ROW_HEIGHT - L.BAR_HEIGHT) / 2;
    const x1 = (model.first[bar] - view.leftYear) * ppy;
    const x2 = (model.end[bar] - view.leftYear) * ppy;
    const odd = L.isOdd(model, bar);
    const colour = L.categoryColour(model.categories[view.colours][bar]);
    const labelWidth = labelWidths[bar];
    let left;
    let right;
    let textX;
    if (x2 - x1 < L.MARKER_BELOW) {
        // Too short to see as a bar: a diamond in the record's colour.
        const cx = (x1 + x2) / 2;
        const r = L.MARKER_SIZE / 2;
        const cy = top + L.BAR_HEIGHT / 2;
        ctx.beginPath();
        ctx.moveTo(cx, cy - r);
        ctx.lineTo(cx + r, cy);
        ctx.lineTo(cx, cy + r);
        ctx.lineTo(cx - r, cy);
        ctx.closePath();
        ctx.fillStyle = odd ? ODD_FILL : colour;
        ctx.fill();
        ctx.strokeStyle = odd ? ODD_INK : INK;
        ctx.lineWidth = 1;
        ctx.stroke();
        left = cx - r;
        right = cx + r;
        textX = right + L.LABEL_GAP;
    } else {
        left = Math.max(x1, -50);
        right = Math.min(x2, view.width + 50);
        if (odd) {
            ctx.fillStyle = ODD_FILL;
            ctx.fillRect(left, top, right - left, L.BAR_HEIGHT);
            ctx.strokeStyle = ODD_INK;
            ctx.lineWidth = 1.5;
            ctx.setLineDash([4, 3]);
            ctx.strokeRect(left, top, right - left, L.BAR_HEIGHT);
            ctx.setLineDash([]);
        } else {
            ctx.fillStyle = colour;
            ctx.fillRect(left, top, right - left, L.BAR_HEIGHT);
            const width = x2 - x1;
            if (x1 >= -40) paintEnd(model.qualifier1[bar], x1, top, -1, colour, width);
            if (x2 <= view.width + 40) paintEnd(model.qualifier2[bar], x2, top, 1, colour, width);
        }
        if (L.labelInside(model.first[bar], model.end[bar], labelWidth, ppy)) {
            // A bar whose start is out of view keeps its name at the left edge.
            textX = Math.min(Math.max(x1, 0) + L.LABEL_PAD, x2 - L.LABEL_PAD - labelWidth);
        } else {
            textX = x2 + L.LABEL_GAP;
        }
    }
    if (bar === view.selected) {
        ctx.strokeStyle = HIGHLIGHT;
        ctx.lineWidth = 2.5;
        ctx.strokeRect(left - 3, top - 3, right - left + 6, L.BAR_HEIGHT + 6);
    }
    if (labelWidth > 0 && textX < view.width && textX + labelWidth > 0) {
        ctx.fillStyle = odd ? ODD_INK : INK;
        ctx.fillText(L.chartLabel(model.names[bar]), textX, rowTop + L.ROW_HEIGHT / 2 + 0.5);
    }
}

function paintAxis(ticks) {
    const w = view.width;
    ctx.fillStyle = AXIS_BAND;
    ctx.fillRect(0, 0, w, L.AXIS_HEIGHT);
    ctx.fillStyle = INK;
    ctx.fillRect(0, L.AXIS_HEIGHT - 1, w, 1);
    for (const year of ticks) {
        const x = Math.round((year - view.leftYear) * view.pixelsPerYear);
        ctx.fillRect(x, L.AXIS_HEIGHT - 8, 1, 8);
        const text = L.eraLabel(year, view.era);
        // A label at either edge is pulled in rather than cut.
        const half = ctx.measureText(text).width / 2;
        const at = Math.min(Math.max(x, half + 2), w - half - 2);
        ctx.fillText(text, at, 11);
    }
}

function draw() {
    const t = performance.now();
    const w = view.width;
    const h = view.height;
    ctx.setTransform(view.ratio, 0, 0, view.ratio, 0, 0);
    ctx.fillStyle = "#fff";
    ctx.fillRect(0, 0, w, h);
    ctx.font = FONT;
    ctx.textBaseline = "middle";
    const ppy = view.pixelsPerYear;
    const right = view.leftYear + w / ppy;
    const ticks = L.axisTicks(view.leftYear, right, L.axisStep(ppy, 70));

    ctx.save();
    ctx.beginPath();
    ctx.rect(0, L.AXIS_HEIGHT, w, Math.max(h - L.AXIS_HEIGHT, 0));
    ctx.clip();
    ctx.fillStyle = GRID;
    for (const year of ticks) {
        ctx.fillRect(Math.round((year - view.leftYear) * ppy), L.AXIS_HEIGHT, 1, h);
    }
    ctx.textAlign = "left";
    if (layout && model.n > 0) {
        const firstRow = L.rowAtY(view.topY);
        const lastRow = L.rowAtY(view.topY + rowsHeight());
        const slack = L.MARKER_SIZE / ppy;
        L.forVisible(model, layout, firstRow, lastRow, view.leftYear - slack, right + slack, paintBar);
    } else {
        ctx.fillStyle = INK;
        ctx.fillText("No " + model.kind + " selected", 12, L.AXIS_HEIGHT + 20);
    }
    ctx.restore();
    ctx.textAlign = "center";
    paintAxis(ticks);
    const ms = performance.now() - t;
    root.dataset.lastDrawMs = ms.toFixed(2);
    showStatus();
    return ms;
}

// ---- The page around the chart ----

const kindWord = model.kind === "people" ? "People" : "Events";

function countText(count) {
    if (model.kind === "events") return count + (count === 1 ? " event" : " events");
    return count + (count === 1 ? " person" : " people");
}

let statusText = "";
function showStatus(message) {
    let text = message;
    if (text === undefined) {
        const years = view.width / view.pixelsPerYear;
        text = countText(model.n) + " \u00b7 " + L.eraLabel(Math.round(view.leftYear), view.era) +
            " to " + L.eraLabel(Math.round(view.leftYear + years), view.era) + " in view";
    }
    if (text !== statusText) {
        statusText = text;
        status.textContent = text;
    }
}

function showTitle() {
    const title = kindWord + " \u2014 " + data.file;
    document.title = title;
    byId("title").textContent = title;
    const parts = [];
    if (model.n > 0) {
        parts.push(L.eraLabel(model.firstYear, view.era) + " to " +
            L.eraLabel(model.endYear - 1, view.era));
    }
    parts.push(countText(model.n));
    parts.push("Selection: " + data.selection);
    parts.push("Exported " + data.date);
    byId("subtitle").textContent = parts.join(" \u00b7 ");
}

function swatch(paint) {
    const c = document.createElement("canvas");
    c.width = 26;
    c.height = 12;
    c.className = "swatch";
    const g = c.getContext("2d");
    paint(g);
    return c;
}

function legendItem(parent, paint, text) {
    const item = document.createElement("span");
    item.className = "legend-item";
    item.appendChild(swatch(paint));
    const label = document.createElement("span");
    label.textContent = text;
    item.appendChild(label);
    parent.appendChild(item);
}

function buildLegend() {
    const legend = byId("legend");
    legend.replaceChildren();
    const grey = L.categoryColour(0);
    const plain = (g) => {
        g.fillStyle = grey;
        g.fillRect(0, 1, 26, 10);
    };
    legendItem(legend, (g) => {
        plain(g);
        g.fillStyle = INK;
        g.fillRect(24, 1, 2, 10);
    }, "Known");
    legendItem(legend, (g) => {
        plain(g);
        for (let k = 0; k < 5; ++k) {
            g.fillStyle = "rgba(255,255,255," + (5 - k) / 6 + ")";
            g.fillRect(22 - 4 * k, 1, 4, 10);
        }
    }, "Approximate");
    legendItem(legend, (g) => {
        plain(g);
        g.fillStyle = INK;
        g.fillRect(22, 1, 2, 10);
        g.beginPath();
        g.moveTo(23, 0);
        g.lineTo(18, 3);
        g.lineTo(23, 6);
        g.fill();
    }, "Reign");
    legendItem(legend, (g) => {
        g.fillStyle = ODD_FILL;
        g.fillRect(1, 1, 24, 10);
        g.strokeStyle = ODD_INK;
        g.setLineDash([4, 3]);
        g.strokeRect(1, 1, 24, 10);
    }, "Date 2 before Date 1");
    const caption = document.createElement("span");
    caption.className = "legend-caption";
    caption.textContent = L.CAPTIONS[model.kind][view.colours] + ":";
    legend.appendChild(caption);
    for (const entry of L.legendEntries(model, view.colours)) {
        legendItem(legend, (g) => {
            g.fillStyle = L.categoryColour(entry.index);
            g.fillRect(1, 1, 24, 10);
        }, entry.text);
    }
}

function showTip(bar, x, y) {
    if (bar < 0) {
        tip.hidden = true;
        return;
    }
    tip.textContent = L.summaryLines(model, bar, view.era).join("\n");
    tip.hidden = false;
    const width = tip.offsetWidth;
    const height = tip.offsetHeight;
    tip.style.left = Math.max(Math.min(x + 14, view.width - width - 4), 4) + "px";
    tip.style.top = Math.max(Math.min(y + 14, view.height - height - 4), 4) + "px";
}

function select(bar, centre) {
    view.selected = bar;
    if (bar >= 0 && centre) {
        const middle = (model.first[bar] + model.end[bar]) / 2;
        view.leftYear = middle - view.width / 2 / view.pixelsPerYear;
        view.topY = layout.barRow[bar] * L.ROW_HEIGHT - rowsHeight() / 2 + L.ROW_HEIGHT / 2;
        view.fitted = false;
        clampView();
    }
    schedule();
}

// Centres the found record and tells it beside the chart.
function findNext() {
    const text = byId("find").value;
    if (text === "") {
        return;
    }
    if (lowerNames === null) {
        lowerNames = model.names.map((name) => name.toLowerCase());
    }
    const found = L.findNext(lowerNames, text, view.selected);
    if (found < 0) {
        select(-1, false);
        showTip(-1);
        showStatus("No name holds \u201c" + text + "\u201d");
        statusText = "";
        return;
    }
    select(found, true);
    draw();
    const x = ((model.first[found] + model.end[found]) / 2 - view.leftYear) * view.pixelsPerYear;
    const y = L.AXIS_HEIGHT + layout.barRow[found] * L.ROW_HEIGHT - view.topY + L.ROW_HEIGHT;
    showTip(found, x, y);
}

function resize() {
    const box = area.getBoundingClientRect();
    view.width = Math.max(box.width, 100);
    view.height = Math.max(box.height, 60);
    view.ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(view.width * view.ratio);
    canvas.height = Math.round(view.height * view.ratio);
    if (view.fitted) {
        fitAll();
    } else {
        clampView();
    }
}

// ---- Input ----

function pointIn(event) {
    const box = canvas.getBoundingClientRect();
    return { x: event.clientX - box.left, y: event.clientY - box.top };
}

const pointers = new Map();
let drag = null;
let pinch = null;

function pinchState() {
    const [a, b] = [...pointers.values()];
    const x = (a.x + b.x) / 2;
    return {
        distance: Math.max(Math.hypot(a.x - b.x, a.y - b.y), 1),
        pixelsPerYear: view.pixelsPerYear,
        year: view.leftYear + x / view.pixelsPerYear,
    };
}

canvas.addEventListener("pointerdown", (event) => {
    canvas.focus();
    canvas.setPointerCapture(event.pointerId);
    const p = pointIn(event);
    pointers.set(event.pointerId, p);
    if (pointers.size === 2) {
        pinch = pinchState();
        drag = null;
    } else if (pointers.size === 1) {
        drag = { x: p.x, y: p.y, leftYear: view.leftYear, topY: view.topY, moved: false };
    }
});

canvas.addEventListener("pointermove", (event) => {
    const p = pointIn(event);
    if (pointers.has(event.pointerId)) {
        pointers.set(event.pointerId, p);
    }
    if (pinch && pointers.size === 2) {
        const now = pinchState();
        const [a, b] = [...pointers.values()];
        const x = (a.x + b.x) / 2;
        const next = Math.max(L.clampZoom(pinch.pixelsPerYear * now.distance / pinch.distance),
            view.minZoom);
        view.pixelsPerYear = next;
        view.leftYear = pinch.year - x / next;
        view.fitted = false;
        relayout();
        clampView();
        schedule();
    } else if (drag) {
        const dx = p.x - drag.x;
        const dy = p.y - drag.y;
        if (Math.abs(dx) + Math.abs(dy) > 4) {
            drag.moved = true;
            tip.hidden = true;
        }
        if (drag.moved) {
            view.leftYear = drag.leftYear - dx / view.pixelsPerYear;
            view.topY = drag.topY - dy;
            view.fitted = false;
            clampView();
            schedule();
        }
    } else if (event.pointerType === "mouse") {
        showTip(barAt(p.x, p.y), p.x, p.y);
    }
});

function pointerEnd(event) {
    const p = pointIn(event);
    if (drag && !drag.moved && event.type === "pointerup") {
        // A click or a tap chooses the record under it and tells its years.
        const bar = barAt(p.x, p.y);
        select(bar, false);
        showTip(bar, p.x, p.y);
    }
    pointers.delete(event.pointerId);
    drag = null;
    if (pointers.size < 2) {
        pinch = null;
    }
}
canvas.addEventListener("pointerup", pointerEnd);
canvas.addEventListener("pointercancel", pointerEnd);
canvas.addEventListener("pointerleave", (event) => {
    if (event.pointerType === "mouse" && !drag) tip.hidden = true;
});

// The wheel and a touchpad's pinch (a wheel with Ctrl) zoom about the
// pointer; Shift with the wheel, or a sideways wheel, moves the chart.
canvas.addEventListener("wheel", (event) => {
    event.preventDefault();
    const unit = event.deltaMode === 1 ? 16 : event.deltaMode === 2 ? view.height : 1;
    const dx = event.deltaX * unit;
    const dy = event.deltaY * unit;
    const p = pointIn(event);
    tip.hidden = true;
    if (event.shiftKey && !event.ctrlKey) {
        panBy(0, dy || dx);
        return;
    }
    if (dy !== 0) {
        zoomBy(Math.pow(ZOOM_STEP, -dy / (event.ctrlKey ? 25 : 100)), p.x, p.y);
    }
    if (dx !== 0) {
        panBy(dx, 0);
    }
}, { passive: false });

function keyDown(event) {
    if (event.altKey || event.metaKey || (event.ctrlKey && event.key !== "0")) {
        return;
    }
    const centreX = view.width / 2;
    const centreY = L.AXIS_HEIGHT + rowsHeight() / 2;
    switch (event.key) {
        case "ArrowLeft": panBy(-view.width / 10, 0); break;
        case "ArrowRight": panBy(view.width / 10, 0); break;
        case "ArrowUp": panBy(0, -L.ROW_HEIGHT); break;
        case "ArrowDown": panBy(0, L.ROW_HEIGHT); break;
        case "PageUp": panBy(0, -rowsHeight() * 0.9); break;
        case "PageDown": panBy(0, rowsHeight() * 0.9); break;
        case "Home": panBy(0, -view.topY); break;
        case "End": panBy(0, layout ? layout.rows * L.ROW_HEIGHT : 0); break;
        case "+": case "=": zoomBy(ZOOM_STEP, centreX, centreY); break;
        case "-": case "_": zoomBy(1 / ZOOM_STEP, centreX, centreY); break;
        case "0": fitAll(); schedule(); break;
        case "Escape": select(-1, false); tip.hidden = true; break;
        default: return;
    }
    event.preventDefault();
}
canvas.addEventListener("keydown", keyDown);

byId("zoom-in").addEventListener("click", () =>
    zoomBy(ZOOM_STEP, view.width / 2, L.AXIS_HEIGHT + rowsHeight() / 2));
byId("zoom-out").addEventListener("click", () =>
    zoomBy(1 / ZOOM_STEP, view.width / 2, L.AXIS_HEIGHT + rowsHeight() / 2));
byId("fit").addEventListener("click", () => {
    fitAll();
    schedule();
});

const packedBox = byId("packed");
packedBox.checked = view.packed;
packedBox.addEventListener("change", () => {
    view.packed = packedBox.checked;
    relayout();
    if (view.selected >= 0) {
        select(view.selected, true);
    } else {
        clampView();
    }
    schedule();
});

const colourBox = byId("colours");
L.CAPTIONS[model.kind].forEach((caption, index) => {
    const option = document.createElement("option");
    option.value = String(index);
    option.textContent = caption;
    colourBox.appendChild(option);
});
colourBox.addEventListener("change", () => {
    view.colours = Number(colourBox.value);
    buildLegend();
    schedule();
});

const eraBox = byId("era");
eraBox.value = view.era;
eraBox.addEventListener("change", () => {
    view.era = eraBox.value;
    showTitle();
    tip.hidden = true;
    schedule();
});

byId("find").addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
        event.preventDefault();
        findNext();
    }
});
byId("find-next").addEventListener("click", findNext);

window.addEventListener("resize", () => {
    resize();
    schedule();
});
window.addEventListener("beforeprint", () => {
    resize();
    draw();
});

// ---- The first paint ----

measureLabels();
showTitle();
buildLegend();
resize();
draw();
root.dataset.rendered = String(layout ? model.n : 0);
root.dataset.firstPaintMs = (performance.now() - started).toFixed(1);
performance.mark("tessaline-first-paint");
