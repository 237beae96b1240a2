#include "Contemporaries.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

YearSpan SpanOf(const TimelineRecord& record) {
    return {std::min(record.Year1, record.Year2), std::max(record.Year1, record.Year2)};
}

void SpanIndex::Build(std::vector<Span> spans) {
    m_nodes.clear();
    m_byFrom.clear();
    m_byTo.clear();
    m_byFrom.reserve(spans.size());
    m_byTo.reserve(spans.size());
    std::vector<int> ends;
    ends.reserve(2 * spans.size());
    m_root = BuildNode(spans, 0, spans.size(), ends);
}

int SpanIndex::BuildNode(std::vector<Span>& spans, size_t begin, size_t end,
                         std::vector<int>& ends) {
    if (begin == end) {
        return -1;
    }
    // The centre is the median of the ends, itself an end: every node holds at
    // least one span, and either side gets at most half of them, which keeps
    // the tree shallow whatever the spans.
    ends.clear();
    for (size_t i = begin; i < end; ++i) {
        ends.push_back(spans[i].From);
        ends.push_back(spans[i].To);
    }
    const auto middle = ends.begin() + static_cast<std::ptrdiff_t>(ends.size() / 2);
    std::nth_element(ends.begin(), middle, ends.end());
    const int center = *middle;

    const auto first = spans.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = spans.begin() + static_cast<std::ptrdiff_t>(end);
    const auto beforeEnd =
        std::partition(first, last, [center](const Span& s) { return s.To < center; });
    const auto holdingEnd =
        std::partition(beforeEnd, last, [center](const Span& s) { return s.From <= center; });

    Node node;
    node.Center = center;
    node.Begin = static_cast<int>(m_byFrom.size());
    m_byFrom.insert(m_byFrom.end(), beforeEnd, holdingEnd);
    m_byTo.insert(m_byTo.end(), beforeEnd, holdingEnd);
    node.End = static_cast<int>(m_byFrom.size());
    // Stable, so that equal starts (ends) keep array order: the answers do not
    // depend on it, but the same data set then always gives the same index.
    std::stable_sort(m_byFrom.begin() + node.Begin, m_byFrom.end(),
                     [](const Span& a, const Span& b) { return a.From < b.From; });
    std::stable_sort(m_byTo.begin() + node.Begin, m_byTo.end(),
                     [](const Span& a, const Span& b) { return a.To > b.To; });

    const int at = static_cast<int>(m_nodes.size());
    m_nodes.push_back(node);
    const size_t beforeCount = static_cast<size_t>(beforeEnd - first);
    const size_t holdingCount = static_cast<size_t>(holdingEnd - beforeEnd);
    const int before = BuildNode(spans, begin, begin + beforeCount, ends);
    const int after = BuildNode(spans, begin + beforeCount + holdingCount, end, ends);
    m_nodes[static_cast<size_t>(at)].Before = before;
    m_nodes[static_cast<size_t>(at)].After = after;
    return at;
}

void SpanIndex::Overlapping(YearSpan span, std::vector<Contemporary>& out) const {
    // The answer is a few runs of spans, one or two per level of the tree,
    // each found by a binary search: they are found first, so that the answer
    // is written once into a list of the right size.
    std::vector<Run> runs;
    runs.reserve(64);
    Runs(m_root, span, runs);
    size_t count = out.size();
    for (const Run& run : runs) {
        count += static_cast<size_t>(run.End - run.Begin);
    }
    out.reserve(count);
    for (const Run& run : runs) {
        for (const Span* s = run.Begin; s != run.End; ++s) {
            out.push_back({s->Record, {std::max(s->From, span.From), std::min(s->To, span.To)}});
        }
    }
}

void SpanIndex::Runs(int node, YearSpan span, std::vector<Run>& runs) const {
    while (node >= 0) {
        const Node& n = m_nodes[static_cast<size_t>(node)];
        const Span* from = m_byFrom.data() + n.Begin;
        const Span* fromEnd = m_byFrom.data() + n.End;
        if (span.To < n.Center) {
            // Every span here reaches past the question's end: those that start
            // by then overlap it.
            runs.push_back({from, std::partition_point(from, fromEnd, [&span](const Span& s) {
                                return s.From <= span.To;
                            })});
            node = n.Before;
        } else if (span.From > n.Center) {
            const Span* to = m_byTo.data() + n.Begin;
            const Span* toEnd = m_byTo.data() + n.End;
            runs.push_back({to, std::partition_point(to, toEnd, [&span](const Span& s) {
                                return s.To >= span.From;
                            })});
            node = n.After;
        } else {
            // The centre is one of the question's years: all of these overlap.
            runs.push_back({from, fromEnd});
            Runs(n.Before, span, runs);
            node = n.After;
        }
    }
}

ContemporariesIndex::ContemporariesIndex(const TimelineDatabase& db)
    : m_people(SpanIndex::OfSelected(db.People)), m_events(SpanIndex::OfSelected(db.Events)) {}

namespace {

// Sorts by major, then by record; no record is there twice. An answer runs to
// thousands of entries, and ordering them by comparisons would cost more than
// finding them. Contemporaries are near each other in years, and so (the
// arrays being kept in Date 1 order) in the arrays: marking the records of
// the answer in a table of the range they span and reading the marks back in
// order, each entry placed after those of its major value already placed,
// takes two passes over the answer.
template <typename Major>
void SortBy(std::vector<Contemporary>& list, Major major) {
    const auto before = [&major](const Contemporary& a, const Contemporary& b) {
        return major(a) != major(b) ? major(a) < major(b) : a.Record < b.Record;
    };
    const size_t n = list.size();
    if (n < 64) {
        std::sort(list.begin(), list.end(), before);
        return;
    }
    int majorFrom = major(list.front());
    int majorTo = majorFrom;
    int recordFrom = list.front().Record;
    int recordTo = recordFrom;
    for (const Contemporary& c : list) {
        majorFrom = std::min(majorFrom, major(c));
        majorTo = std::max(majorTo, major(c));
        recordFrom = std::min(recordFrom, c.Record);
        recordTo = std::max(recordTo, c.Record);
    }
    const auto records = static_cast<size_t>(std::int64_t{recordTo} - recordFrom + 1);
    const auto majors = static_cast<size_t>(std::int64_t{majorTo} - majorFrom + 1);
    if (records > 8 * n + 4096 || majors > 8 * n + 4096) {
        // Scattered far and wide (an array out of Date 1 order).
        std::sort(list.begin(), list.end(), before);
        return;
    }
    // Which records of the range are in the list (a bit each), where each
    // stands in the list with its major value counted from the least (major
    // above, place below), and where the entries of each major value start.
    std::vector<std::uint64_t> in((records + 63) / 64, 0);
    std::vector<std::uint64_t> at(records);
    std::vector<std::uint32_t> start(majors + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        const auto m = static_cast<std::uint32_t>(major(list[i]) - majorFrom);
        const auto r = static_cast<size_t>(list[i].Record - recordFrom);
        in[r / 64] |= std::uint64_t{1} << (r % 64);
        at[r] = std::uint64_t{m} << 32 | i;
        ++start[m + 1];
    }
    for (size_t m = 1; m < majors; ++m) {
        start[m] += start[m - 1];
    }
    // In array order, each entry after those of its major value already
    // placed.
    std::vector<Contemporary> sorted(n);
    for (size_t w = 0; w < in.size(); ++w) {
        for (std::uint64_t bits = in[w]; bits != 0; bits &= bits - 1) {
            const std::uint64_t a = at[w * 64 + static_cast<size_t>(std::countr_zero(bits))];
            sorted[start[a >> 32]++] = list[static_cast<std::uint32_t>(a)];
        }
    }
    list.swap(sorted);
}

void InArrayOrder(std::vector<Contemporary>& list) {
    SortBy(list, [](const Contemporary&) { return 0; });
}

void Leave(std::vector<Contemporary>& list, int record) {
    std::erase_if(list, [record](const Contemporary& c) { return c.Record == record; });
}

}  // namespace

void SortLongestFirst(std::vector<Contemporary>& list) {
    SortBy(list, [](const Contemporary& c) { return -c.Shared.Years(); });
}

ContemporaryList ContemporariesIndex::Of(const TimelineDatabase& db, RecordKind kind,
                                         int index) const {
    const bool person = kind == RecordKind::People;
    const qsizetype count = person ? db.PeopleCount() : db.EventCount();
    ContemporaryList list;
    if (index < 0 || index >= count) {
        return list;
    }
    const size_t at = static_cast<size_t>(index);
    return Around(SpanOf(person ? static_cast<const TimelineRecord&>(db.People[at])
                                : static_cast<const TimelineRecord&>(db.Events[at])),
                  kind, index);
}

ContemporaryList ContemporariesIndex::Around(YearSpan span, RecordKind kind, int except) const {
    ContemporaryList list;
    m_people.Overlapping(span, list.People);
    m_events.Overlapping(span, list.Events);
    Leave(kind == RecordKind::People ? list.People : list.Events, except);
    SortLongestFirst(list.People);
    SortLongestFirst(list.Events);
    return list;
}

ContemporaryList ContemporariesIndex::InYear(int year) const {
    ContemporaryList list;
    m_people.Overlapping({year, year}, list.People);
    m_events.Overlapping({year, year}, list.Events);
    InArrayOrder(list.People);
    InArrayOrder(list.Events);
    return list;
}

std::vector<int> RecordsNamed(const TimelineDatabase& db, RecordKind kind, const QString& name) {
    const QString wanted = name.trimmed();
    std::vector<int> found;
    const auto look = [&](const auto& records) {
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].Name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
                found.push_back(static_cast<int>(i));
            }
        }
    };
    if (kind == RecordKind::People) {
        look(db.People);
    } else {
        look(db.Events);
    }
    return found;
}
