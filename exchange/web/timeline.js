// The arithmetic of the web page's timeline: records, rows, the axis, era
// labels, hit testing and find. Nothing here touches the page, so that Node's
// test runner checks it as it is; viewer.js draws with it.
const TimelineLogic = (function () {
    "use strict";

    // Sizes in CSS pixels, as the drawn chart uses them.
    const ROW_HEIGHT = 18;
    const BAR_HEIGHT = 13;
    const AXIS_HEIGHT = 30;
    const LABEL_PAD = 3; // a name inside its bar, from the bar's ends
    const LABEL_GAP = 4; // a name beside its bar
    const PACK_GAP = 6; // between neighbours of a packed row
    const MARKER_BELOW = 3; // a record narrower than this is drawn as a marker
    const MARKER_SIZE = 9; // the marker's width and height
    const MIN_PIXELS_PER_YEAR = 0.005;
    const MAX_PIXELS_PER_YEAR = 400;

    const KNOWN = 0;
    const APPROX = 1;
    const REIGN = 2;

    // Twenty light colours under dark text, the drawn chart's; entry 0 and
    // entries outside the list are grey.
    const PALETTE = [
        "#8dd3c7", "#ffed6f", "#bebada", "#fb8072", "#80b1d3", "#fdb462", "#b3de69",
        "#fccde5", "#bc80bd", "#ccebc5", "#a6cee3", "#b2df8a", "#fb9a99", "#fdbf6f",
        "#cab2d6", "#ffff99", "#66c2a5", "#fc8d62", "#8da0cb", "#e78ac3",
    ];
    const NO_ENTRY_COLOUR = "#c8c8c8";

    function categoryColour(index) {
        return index >= 1 && index <= 20 ? PALETTE[index - 1] : NO_ENTRY_COLOUR;
    }

    // A year as the reader expects it. A stored year below zero is that many
    // years before the common era (-500 is 500 BC); 0 has no era and stays 0.
    function eraLabel(year, era) {
        if (era === "plain" || year === 0) {
            return String(year);
        }
        if (era === "bce") {
            return year < 0 ? -year + " BCE" : year + " CE";
        }
        return year < 0 ? -year + " BC" : "AD " + year;
    }

    const QUALIFIER_WORDS = ["Known", "Approx", "Reign"];

    function yearWithQualifier(year, qualifier, era) {
        const word = QUALIFIER_WORDS[qualifier];
        return eraLabel(year, era) + (word === undefined ? "" : " (" + word + ")");
    }

    // The records of the page's data block in columns. The block holds the
    // names, the descriptions and, per record, year1, qualifier1, year2,
    // qualifier2 and one number per category list.
    function buildModel(data) {
        const stride = 4 + (data.kind === "events" ? 3 : 2);
        const n = data.names.length;
        const numbers = data.numbers;
        const m = {
            kind: data.kind,
            n: n,
            names: data.names,
            descriptions: data.descriptions,
            lists: data.lists,
            year1: new Int32Array(n),
            year2: new Int32Array(n),
            qualifier1: new Int32Array(n),
            qualifier2: new Int32Array(n),
            categories: [new Int32Array(n), new Int32Array(n), new Int32Array(n)],
            first: new Int32Array(n), // first year the bar covers
            end: new Int32Array(n), // one past its last year
            startOrder: null,
            firstYear: 0,
            endYear: 1,
        };
        let low = Infinity;
        let high = -Infinity;
        for (let i = 0; i < n; ++i) {
            const at = i * stride;
            const y1 = numbers[at];
            const y2 = numbers[at + 2];
            m.year1[i] = y1;
            m.qualifier1[i] = numbers[at + 1];
            m.year2[i] = y2;
            m.qualifier2[i] = numbers[at + 3];
            for (let c = 0; c < stride - 4; ++c) {
                m.categories[c][i] = numbers[at + 4 + c];
            }
            // Date 2 below Date 1 is drawn over the years between, marked as odd.
            const first = Math.min(y1, y2);
            const last = Math.max(y1, y2);
            m.first[i] = first;
            m.end[i] = last + 1;
            if (first < low) low = first;
            if (last + 1 > high) high = last + 1;
        }
        if (n > 0) {
            m.firstYear = low;
            m.endYear = high;
        }
        // Bars by start, records starting together in the data's order.
        const order = new Int32Array(n);
        for (let i = 0; i < n; ++i) order[i] = i;
        const first = m.first;
        m.startOrder = order.sort((a, b) => first[a] - first[b] || a - b);
        return m;
    }

    function isOdd(m, i) {
        return m.year2[i] < m.year1[i];
    }

    // Where a bar's drawing ends at this zoom, in years: a marker stands half
    // its size beyond the middle of a short record, and a name that does not
    // fit inside the bar stands after it.
    function extentEnd(first, end, labelWidth, pixelsPerYear) {
        const width = (end - first) * pixelsPerYear;
        const marker = width < MARKER_BELOW;
        const right = marker ? (first + end) / 2 + MARKER_SIZE / 2 / pixelsPerYear : end;
        if (labelWidth <= 0) {
            return right;
        }
        if (!marker && labelWidth + 2 * LABEL_PAD <= width) {
            return end;
        }
        return right + (LABEL_GAP + labelWidth) / pixelsPerYear;
    }

    function labelInside(first, end, labelWidth, pixelsPerYear) {
        const width = (end - first) * pixelsPerYear;
        return width >= MARKER_BELOW && labelWidth + 2 * LABEL_PAD <= width;
    }

    // A name longer than anyone reads on a chart is cut there; the tip shows it whole.
    const MAX_LABEL = 200;
    function chartLabel(name) {
        return name.length > MAX_LABEL ? name.slice(0, MAX_LABEL) + "\u2026" : name;
    }

    // Rows as runs of bars: the bars of row r are rowBars[rowStart[r] ..
    // rowStart[r + 1]), in ascending start; extents[bar] is where each ends.
    function makeLayout(n, barRow, rows, order, extents, packed) {
        const rowStart = new Int32Array(rows + 1);
        for (let i = 0; i < n; ++i) ++rowStart[barRow[i] + 1];
        for (let r = 0; r < rows; ++r) rowStart[r + 1] += rowStart[r];
        const fill = rowStart.slice(0, rows);
        const rowBars = new Int32Array(n);
        for (let k = 0; k < n; ++k) {
            const bar = order[k];
            rowBars[fill[barRow[bar]]++] = bar;
        }
        return { rows, rowStart, rowBars, barRow, extents, packed };
    }

    // One bar a row, in the data's order, as the text view lists them.
    function unpackedLayout(m, labelWidths, pixelsPerYear) {
        const barRow = new Int32Array(m.n);
        const order = new Int32Array(m.n);
        for (let i = 0; i < m.n; ++i) {
            barRow[i] = i;
            order[i] = i;
        }
        return makeLayout(m.n, barRow, m.n, order, extentsAt(m, labelWidths, pixelsPerYear), false);
    }

    // Where each bar's drawing ends at this zoom. Rows packed at a smaller zoom
    // keep apart at this one: names take fewer years when shown larger.
    // Fills `into` when given, so that a zoom step makes no new array.
    function extentsAt(m, labelWidths, pixelsPerYear, into) {
        const extents = into && into.length === m.n ? into : new Float64Array(m.n);
        for (let i = 0; i < m.n; ++i) {
            extents[i] = extentEnd(m.first[i], m.end[i], labelWidths[i], pixelsPerYear);
        }
        return extents;
    }

    // Each bar, by start, into the first row where it and its name overlap
    // nothing. The rows' ends sit in the leaves of a tree that keeps the least
    // end of every subtree, so the first free row is found in one descent; rows
    // not yet used end at minus infinity. The work can be done in parts
    // (startPacking, packSome, finishPacking), so that a page packs the zooms
    // it may show next between frames; packedLayout does it at once.
    function startPacking(m, labelWidths, pixelsPerYear) {
        let leaves = 1;
        while (leaves < Math.max(m.n, 1)) leaves *= 2;
        return {
            m,
            extents: extentsAt(m, labelWidths, pixelsPerYear),
            leaves,
            least: new Float64Array(2 * leaves).fill(-Infinity),
            gap: PACK_GAP / pixelsPerYear,
            barRow: new Int32Array(m.n),
            rows: 0,
            next: 0, // bars of startOrder placed so far
        };
    }

    // Places up to count more bars; true once every bar has its row.
    function packSome(packing, count) {
        const { m, extents, leaves, least, gap, barRow } = packing;
        const order = m.startOrder;
        const stop = Math.min(m.n, packing.next + count);
        let rows = packing.rows;
        for (let k = packing.next; k < stop; ++k) {
            const bar = order[k];
            const start = m.first[bar];
            let node = 1;
            while (node < leaves) {
                node = least[2 * node] <= start ? 2 * node : 2 * node + 1;
            }
            const row = node - leaves;
            if (row + 1 > rows) rows = row + 1;
            barRow[bar] = row;
            least[node] = extents[bar] + gap;
            for (node >>= 1; node >= 1; node >>= 1) {
                const a = least[2 * node];
                const b = least[2 * node + 1];
                least[node] = a < b ? a : b;
            }
        }
        packing.rows = rows;
        packing.next = stop;
        return stop === m.n;
    }

    function finishPacking(packing) {
        packSome(packing, packing.m.n);
        return makeLayout(packing.m.n, packing.barRow, packing.rows, packing.m.startOrder,
            packing.extents, true);
    }

    function packedLayout(m, labelWidths, pixelsPerYear) {
        return finishPacking(startPacking(m, labelWidths, pixelsPerYear));
    }

    // The zoom a packed chart is laid out at: the power of two at or below the
    // zoom shown, so that zooming repacks only when it crosses one.
    function packingScale(pixelsPerYear) {
        return Math.pow(2, Math.floor(Math.log2(pixelsPerYear)));
    }

    // The index into rowBars of the first bar of row whose extent ends after year.
    function firstEndingAfter(layout, row, year) {
        let lo = layout.rowStart[row];
        let hi = layout.rowStart[row + 1];
        const bars = layout.rowBars;
        const extents = layout.extents;
        while (lo < hi) {
            const mid = (lo + hi) >> 1;
            if (extents[bars[mid]] <= year) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo;
    }

    // Calls visit(bar, row) for the bars of rows [firstRow, lastRow] whose
    // extent meets the years [fromYear, toYear) (widened by the caller for
    // markers, which stand out beyond a short record's years).
    function forVisible(m, layout, firstRow, lastRow, fromYear, toYear, visit) {
        firstRow = Math.max(firstRow, 0);
        lastRow = Math.min(lastRow, layout.rows - 1);
        for (let row = firstRow; row <= lastRow; ++row) {
            const end = layout.rowStart[row + 1];
            for (let i = firstEndingAfter(layout, row, fromYear); i < end; ++i) {
                const bar = layout.rowBars[i];
                if (m.first[bar] >= toYear) break;
                visit(bar, row);
            }
        }
    }

    // The bar at year in row, its name and a marker's overhang included, or -1.
    function hitTest(m, layout, pixelsPerYear, year, row) {
        if (row < 0 || row >= layout.rows) {
            return -1;
        }
        const slack = MARKER_SIZE / 2 / pixelsPerYear;
        const end = layout.rowStart[row + 1];
        for (let i = firstEndingAfter(layout, row, year - slack); i < end; ++i) {
            const bar = layout.rowBars[i];
            if (m.first[bar] > year + slack) {
                break;
            }
            const short = (m.end[bar] - m.first[bar]) * pixelsPerYear < MARKER_BELOW;
            const from = short ? (m.first[bar] + m.end[bar]) / 2 - slack : m.first[bar];
            if (from <= year && year < layout.extents[bar]) {
                return bar;
            }
        }
        return -1;
    }

    function rowAtY(y) {
        return Math.floor(y / ROW_HEIGHT);
    }

    // The axis step: the smallest of 1, 5, 10, 50, 100, ... years whose labels
    // stand at least minSpacing pixels apart.
    function axisStep(pixelsPerYear, minSpacing) {
        let step = 1;
        for (;;) {
            for (const factor of [1, 5]) {
                const candidate = step * factor;
                if (candidate * pixelsPerYear >= minSpacing || candidate >= 1e8) {
                    return candidate;
                }
            }
            step *= 10;
        }
    }

    // The years of the ticks from fromYear to toYear.
    function axisTicks(fromYear, toYear, step) {
        const ticks = [];
        for (let year = Math.ceil(fromYear / step) * step; year <= toYear; year += step) {
            ticks.push(year === 0 ? 0 : year); // no -0
        }
        return ticks;
    }

    // The zoom and left year that show every record across width, with room
    // at the right for the last names.
    function fit(m, width, labelRoom) {
        const years = Math.max(m.endYear - m.firstYear, 1);
        const usable = Math.max(width - labelRoom - 10, 40);
        const pixelsPerYear = clampZoom(usable / years);
        return { pixelsPerYear, leftYear: m.firstYear - 10 / pixelsPerYear };
    }

    function clampZoom(pixelsPerYear) {
        return Math.min(Math.max(pixelsPerYear, MIN_PIXELS_PER_YEAR), MAX_PIXELS_PER_YEAR);
    }

    // The next record after `from` (in the data's order, round to the start)
    // whose name holds the text, case ignored; -1 when none does.
    function findNext(lowerNames, text, from) {
        const wanted = text.toLowerCase();
        const n = lowerNames.length;
        if (wanted === "" || n === 0) {
            return -1;
        }
        for (let step = 1; step <= n; ++step) {
            const i = (Math.max(from, -1) + step) % n;
            if (lowerNames[i].includes(wanted)) {
                return i;
            }
        }
        return -1;
    }

    const CAPTIONS = {
        people: ["Faction", "Occupation"],
        events: ["Group", "Nation"],
    };

    function entryName(m, list, index) {
        const names = m.lists[list];
        return index >= 0 && index < names.length ? names[index].trim() : "";
    }

    // What hovering or tapping a record tells, as lines of plain text: name,
    // years with qualifiers, categories and the description.
    function summaryLines(m, i, era) {
        let years =
            yearWithQualifier(m.year1[i], m.qualifier1[i], era) +
            " to " +
            yearWithQualifier(m.year2[i], m.qualifier2[i], era);
        if (isOdd(m, i)) {
            years += " (Date 2 before Date 1)";
        }
        const lines = [m.names[i], years];
        if (m.kind === "people") {
            lines.push("Faction: " + entryName(m, 0, m.categories[0][i]));
            lines.push("Occupation: " + entryName(m, 1, m.categories[1][i]));
        } else {
            const nations = [entryName(m, 1, m.categories[1][i]), entryName(m, 1, m.categories[2][i])]
                .filter((name) => name !== "")
                .join(", ");
            lines.push("Group: " + entryName(m, 0, m.categories[0][i]));
            lines.push("Nations: " + nations);
        }
        const description = m.descriptions[i];
        if (description.trim() !== "") {
            lines.push(description);
        }
        return lines;
    }

    // The legend's entries of a colouring: the list entries the records use,
    // then "(none)" for records with no entry or one outside the list.
    function legendEntries(m, list) {
        const used = new Uint8Array(21);
        const column = m.categories[list];
        for (let i = 0; i < m.n; ++i) {
            const c = column[i];
            used[c >= 1 && c <= 20 ? c : 0] = 1;
        }
        const entries = [];
        for (let c = 1; c <= 20; ++c) {
            if (used[c]) {
                const name = entryName(m, list, c);
                entries.push({ index: c, text: name === "" ? "(entry " + c + ")" : name });
            }
        }
        if (used[0]) {
            entries.push({ index: 0, text: "(none)" });
        }
        return entries;
    }

    return {
        ROW_HEIGHT, BAR_HEIGHT, AXIS_HEIGHT, LABEL_PAD, LABEL_GAP, PACK_GAP, MARKER_BELOW,
        MARKER_SIZE, MIN_PIXELS_PER_YEAR, MAX_PIXELS_PER_YEAR, KNOWN, APPROX, REIGN, CAPTIONS,
        categoryColour, eraLabel, yearWithQualifier, buildModel, isOdd, extentEnd, labelInside,
        extentsAt, unpackedLayout, packedLayout, startPacking, packSome, finishPacking, chartLabel, MAX_LABEL, packingScale, forVisible, hitTest, rowAtY, axisStep,
        axisTicks, fit, clampZoom, findNext, summaryLines, legendEntries,
    };
})();

if (typeof module === "object" && module.exports) {
    module.exports = TimelineLogic;
}
