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
    Collect(m_root, span, out);
}

void SpanIndex::Collect(int node, YearSpan span, std::vector<Contemporary>& out) const {
    const auto emit = [&out, span](const Span& s) {
        out.push_back({s.Record, {std::max(s.From, span.From), std::min(s.To, span.To)}});
    };
    while (node >= 0) {
        const Node& n = m_nodes[static_cast<size_t>(node)];
        const auto from = m_byFrom.begin() + n.Begin;
        const auto fromEnd = m_byFrom.begin() + n.End;
        if (span.To < n.Center) {
            // Every span here reaches past the question's end: those that start
            // by then overlap it.
            for (auto s = from; s != fromEnd && s->From <= span.To; ++s) {
                emit(*s);
            }
            node = n.Before;
        } else if (span.From > n.Center) {
            const auto to = m_byTo.begin() + n.Begin;
            const auto toEnd = m_byTo.begin() + n.End;
            for (auto s = to; s != toEnd && s->To >= span.From; ++s) {
                emit(*s);
            }
            node = n.After;
        } else {
            // The centre is one of the question's years: all of these overlap.
            std::for_each(from, fromEnd, emit);
            Collect(n.Before, span, out);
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
// arrays being kept in Date 1 order) in the arrays: walking the records from
// the first to the last of the answer, each placed after those of its major
// value already placed, takes three passes.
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
    // Where each record stands in the list (n: not in it), and where the
    // entries of each major value start.
    std::vector<std::uint32_t> at(records, static_cast<std::uint32_t>(n));
    std::vector<size_t> start(majors + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        at[static_cast<size_t>(list[i].Record - recordFrom)] = static_cast<std::uint32_t>(i);
        ++start[static_cast<size_t>(major(list[i]) - majorFrom) + 1];
    }
    for (size_t m = 1; m < start.size(); ++m) {
        start[m] += start[m - 1];
    }
    std::vector<Contemporary> sorted(n);
    for (const std::uint32_t i : at) {
        if (i != n) {
            const Contemporary& c = list[i];
            sorted[start[static_cast<size_t>(major(c) - majorFrom)]++] = c;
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
