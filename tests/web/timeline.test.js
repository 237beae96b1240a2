// The web page viewer's arithmetic, as the page runs it: node --test.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const L = require("../../exchange/web/timeline.js");

// A data block as the export writes it: [name, year1, q1, year2, q2, c1, c2(, c3)].
function data(kind, records, lists) {
    return {
        kind,
        names: records.map((r) => r[0]),
        descriptions: records.map((r) => r[r.length - 1] ?? ""),
        numbers: records.flatMap((r) => r.slice(1, kind === "events" ? 8 : 7)),
        lists: lists ?? [Array(21).fill(""), Array(21).fill("")],
    };
}

// A random data set: n records with spans of 0 .. 80 years and short names.
function randomModel(n, seed) {
    let state = seed;
    const next = (limit) => {
        state = (state * 1103515245 + 12345) % 2147483648;
        return state % limit;
    };
    const records = [];
    for (let i = 0; i < n; ++i) {
        const start = next(600) - 300;
        records.push(["n" + i, start, 0, start + next(80), 0, 1, 1]);
    }
    const model = L.buildModel(data("people", records));
    const widths = new Float32Array(n).map(() => next(3) * 20);
    return { model, widths };
}

test("years read as BC and AD, BCE and CE, or plain numbers", () => {
    const cases = [
        [-500, "500 BC", "500 BCE", "-500"],
        [-1, "1 BC", "1 BCE", "-1"],
        [0, "0", "0", "0"],
        [1, "AD 1", "1 CE", "1"],
        [500, "AD 500", "500 CE", "500"],
    ];
    for (const [year, bc, bce, plain] of cases) {
        assert.equal(L.eraLabel(year, "bc"), bc);
        assert.equal(L.eraLabel(year, "bce"), bce);
        assert.equal(L.eraLabel(year, "plain"), plain);
    }
    assert.equal(L.yearWithQualifier(-44, 2, "bc"), "44 BC (Reign)");
    assert.equal(L.yearWithQualifier(1809, 7, "bc"), "AD 1809");
});

test("the axis steps by 1, 5, 10, 50 ... years with labels far enough apart", () => {
    const steps = [
        [100, 1], [20, 5], [10, 10], [1, 100], [0.1, 1000], [0.02, 5000],
    ];
    for (const [pixelsPerYear, step] of steps) {
        assert.equal(L.axisStep(pixelsPerYear, 70), step, "at " + pixelsPerYear);
    }
    assert.deepEqual(L.axisTicks(-250, 120, 100), [-200, -100, 0, 100]);
    assert.ok(Object.is(L.axisTicks(-50, 10, 100)[0], 0)); // never -0
    assert.deepEqual(L.axisTicks(1, 4, 5), []);
});

test("the model holds each record's span, odd ones turned round", () => {
    const m = L.buildModel(data("events", [
        ["Late", 1900, 0, 1910, 1, 1, 2, 3, "d"],
        ["Odd", 30, 0, 20, 0, 0, 0, 0, ""],
        ["Early", -44, 2, -44, 2, 1, 1, 0, ""],
    ]));
    assert.equal(m.n, 3);
    assert.deepEqual([...m.first], [1900, 20, -44]);
    assert.deepEqual([...m.end], [1911, 31, -43]);
    assert.deepEqual([...m.startOrder], [2, 1, 0]);
    assert.equal(m.firstYear, -44);
    assert.equal(m.endYear, 1911);
    assert.deepEqual([L.isOdd(m, 1), L.isOdd(m, 0)], [true, false]);
    assert.deepEqual([...m.categories[2]], [3, 0, 0]);
});

test("packed rows put each record in the first row where it and its name fit", () => {
    // At 1 pixel a year: names of 20 px beside their bars, a 6 px gap between neighbours.
    const cases = [
        { name: "overlapping bars", spans: [[0, 10], [5, 15]], widths: [0, 0], rows: [0, 1] },
        { name: "after the gap", spans: [[0, 10], [16, 20]], widths: [0, 0], rows: [0, 0] },
        { name: "inside the gap", spans: [[0, 10], [15, 20]], widths: [0, 0], rows: [0, 1] },
        { name: "a name beside", spans: [[0, 10], [20, 30]], widths: [20, 0], rows: [0, 1] },
        { name: "a name inside", spans: [[0, 100], [107, 120]], widths: [20, 0], rows: [0, 0] },
        {
            name: "the first free row",
            spans: [[0, 50], [0, 10], [20, 30], [33, 60]],
            widths: [0, 0, 0, 0],
            rows: [0, 1, 1, 2],
        },
    ];
    for (const c of cases) {
        const m = L.buildModel(data("people", c.spans.map(([a, b], i) => ["r" + i, a, 0, b - 1, 0, 1, 1])));
        const layout = L.packedLayout(m, Float32Array.from(c.widths), 1);
        assert.deepEqual([...layout.barRow], c.rows, c.name);
        assert.equal(layout.rows, Math.max(...c.rows) + 1, c.name);
    }

    // Many records: rows keep their bars apart, in ascending start, and no bar
    // could have gone into an earlier row.
    const { model, widths } = randomModel(400, 7);
    for (const pixelsPerYear of [0.25, 1, 4]) {
        const layout = L.packedLayout(model, widths, pixelsPerYear);
        const gap = L.PACK_GAP / pixelsPerYear;
        const rows = [];
        for (const bar of model.startOrder) {
            const fits = (row) => row.every((other) => layout.extents[other] + gap <= model.first[bar]);
            let row = 0;
            while (row < rows.length && !fits(rows[row])) ++row;
            if (row === rows.length) rows.push([]);
            rows[row].push(bar);
            assert.equal(layout.barRow[bar], row, "bar " + bar + " at " + pixelsPerYear);
        }
        assert.equal(layout.rows, rows.length);
        for (let r = 0; r < layout.rows; ++r) {
            const bars = layout.rowBars.slice(layout.rowStart[r], layout.rowStart[r + 1]);
            assert.deepEqual([...bars], rows[r]);
        }
    }
});

test("packing in parts gives the rows of packing at once", () => {
    const { model, widths } = randomModel(300, 5);
    for (const pixelsPerYear of [0.5, 4]) {
        const whole = L.packedLayout(model, widths, pixelsPerYear);
        for (const slice of [1, 7, 299, 300, 1000]) {
            const packing = L.startPacking(model, widths, pixelsPerYear);
            let parts = 1;
            while (!L.packSome(packing, slice)) ++parts;
            assert.equal(parts, Math.ceil(300 / slice), `slice ${slice}`);
            assert.deepEqual(L.finishPacking(packing), whole, `slice ${slice} at ${pixelsPerYear}`);
        }
        // Finishing a packing under way places the bars left.
        const begun = L.startPacking(model, widths, pixelsPerYear);
        L.packSome(begun, 120);
        assert.deepEqual(L.finishPacking(begun), whole);
    }
});

test("unpacked, each record has its own row in the data's order", () => {
    const { model, widths } = randomModel(50, 3);
    const layout = L.unpackedLayout(model, widths, 1);
    assert.equal(layout.rows, 50);
    assert.deepEqual([...layout.barRow], [...Array(50).keys()]);
    assert.deepEqual([...layout.rowBars], [...Array(50).keys()]);
});

test("visible records are exactly those whose drawing meets the years in view", () => {
    const { model, widths } = randomModel(300, 11);
    for (const packed of [false, true]) {
        const layout = packed ? L.packedLayout(model, widths, 2) : L.unpackedLayout(model, widths, 2);
        for (const [from, to, firstRow, lastRow] of [[-100, 0, 0, 5], [50, 400, 2, 40], [-400, 400, 0, 999]]) {
            const seen = [];
            L.forVisible(model, layout, firstRow, lastRow, from, to, (bar, row) => seen.push([bar, row]));
            const expected = [];
            for (let row = Math.max(firstRow, 0); row <= Math.min(lastRow, layout.rows - 1); ++row) {
                for (let i = layout.rowStart[row]; i < layout.rowStart[row + 1]; ++i) {
                    const bar = layout.rowBars[i];
                    if (layout.extents[bar] > from && model.first[bar] < to) expected.push([bar, row]);
                }
            }
            assert.deepEqual(seen, expected, `packed ${packed} ${from} .. ${to}`);
        }
    }
});

test("a point hits the record whose bar, marker or name is under it", () => {
    // 1 pixel a year: a bar 0 .. 100 with its name inside, a bar 200 .. 210
    // with a 30 px name beside, and a one-year record drawn as a marker at 300.
    const m = L.buildModel(data("people", [
        ["Long", 0, 0, 99, 0, 1, 1],
        ["Short", 200, 0, 209, 0, 1, 1],
        ["Point", 300, 0, 300, 0, 1, 1],
    ]));
    const layout = L.packedLayout(m, Float32Array.from([20, 30, 10]), 1);
    assert.deepEqual([...layout.barRow], [0, 0, 0]);
    const cases = [
        [-1, 0, -1], [0, 0, 0], [99.5, 0, 0], [100.5, 0, -1],
        [205, 0, 1], [230, 0, 1], [246, 0, -1], [199, 0, -1],
        [297, 0, 2], [300.5, 0, 2], [310, 0, 2], [325, 0, -1],
        [50, 1, -1], [50, -1, -1],
    ];
    for (const [year, row, bar] of cases) {
        assert.equal(L.hitTest(m, layout, 1, year, row), bar, `year ${year} row ${row}`);
    }
    assert.equal(L.rowAtY(17.9), 0);
    assert.equal(L.rowAtY(18), 1);
});

test("find goes to the next name that holds the text, round to the start", () => {
    const names = ["Julius Caesar", "Augustus", "caesarion", "Nero"].map((n) => n.toLowerCase());
    const cases = [
        ["Caesar", -1, 0], ["CAESAR", 0, 2], ["caesar", 2, 0], ["nero", 3, 3],
        ["Cleopatra", -1, -1], ["", -1, -1],
    ];
    for (const [text, from, found] of cases) {
        assert.equal(L.findNext(names, text, from), found, `${text} after ${from}`);
    }
    assert.equal(L.findNext([], "a", -1), -1);
});

test("the tip tells years, qualifiers, categories and the description as text", () => {
    const lists = [["", "Roman", "Greek"], ["", "Rome", "Gaul", "  "]];
    const people = L.buildModel(data("people", [
        ["<b>Caesar</b>", -100, 0, -44, 2, 1, 9, "Crossed the Rubicon\nin 49 BC"],
    ], lists));
    assert.deepEqual(L.summaryLines(people, 0, "bc"), [
        "<b>Caesar</b>",
        "100 BC (Known) to 44 BC (Reign)",
        "Faction: Roman",
        "Occupation: ",
        "Crossed the Rubicon\nin 49 BC",
    ]);
    const events = L.buildModel(data("events", [
        ["Alesia", -52, 1, -53, 0, 2, 1, 2, " "],
        ["Treaty", 10, 0, 10, 0, 0, 3, 2, ""],
    ], lists));
    assert.deepEqual(L.summaryLines(events, 0, "bce"), [
        "Alesia",
        "52 BCE (Approx) to 53 BCE (Known) (Date 2 before Date 1)",
        "Group: Greek",
        "Nations: Rome, Gaul",
    ]);
    assert.equal(L.summaryLines(events, 1, "plain")[3], "Nations: Gaul");
});

test("the legend names the entries in use, then records without one", () => {
    const lists = [["", "Roman", "", "Greek"], Array(21).fill("")];
    const m = L.buildModel(data("people", [
        ["a", 1, 0, 2, 0, 3, 0], ["b", 1, 0, 2, 0, 2, 0], ["c", 1, 0, 2, 0, 0, 0],
        ["d", 1, 0, 2, 0, 25, 0], ["e", 1, 0, 2, 0, 3, 0],
    ], lists));
    assert.deepEqual(L.legendEntries(m, 0), [
        { index: 2, text: "(entry 2)" },
        { index: 3, text: "Greek" },
        { index: 0, text: "(none)" },
    ]);
    assert.equal(L.categoryColour(0), L.categoryColour(21));
    assert.notEqual(L.categoryColour(1), L.categoryColour(20));
    assert.equal(new Set(Array.from({ length: 20 }, (_, i) => L.categoryColour(i + 1))).size, 20);
});

test("a very long name is cut on the chart", () => {
    assert.equal(L.chartLabel("Ada"), "Ada");
    const long = "x".repeat(L.MAX_LABEL + 50);
    assert.equal(L.chartLabel(long), "x".repeat(L.MAX_LABEL) + "\u2026");
});

test("fit shows the whole span with room for the last names", () => {
    const m = L.buildModel(data("people", [["a", -500, 0, 1499, 0, 1, 1]]));
    const f = L.fit(m, 1000, 190);
    assert.equal(f.pixelsPerYear, 0.4);
    assert.equal(f.leftYear, -525);
    assert.equal(L.clampZoom(1e9), L.MAX_PIXELS_PER_YEAR);
    assert.equal(L.clampZoom(0), L.MIN_PIXELS_PER_YEAR);
});
