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

// Sorts by major, then minor, two whole numbers that together tell every
// entry apart. An answer runs to thousands of entries, and ordering them cost
// more than finding them: a radix sort takes two or three passes over them
// where a comparison sort takes a dozen. Both numbers are taken from their
// least value in the answer, and as contemporaries are near each other in
// years, and so in the arrays, the key has few bits.
template <typename Major, typename Minor>
void SortBy(std::vector<Contemporary>& list, Major major, Minor minor) {
    if (list.size() < 64) {
        std::sort(list.begin(), list.end(), [&](const Contemporary& a, const Contemporary& b) {
            return major(a) != major(b) ? major(a) < major(b) : minor(a) < minor(b);
        });
        return;
    }
    std::int64_t majorFrom = major(list.front());
    std::int64_t majorTo = majorFrom;
    std::int64_t minorFrom = minor(list.front());
    std::int64_t minorTo = minorFrom;
    for (const Contemporary& c : list) {
        majorFrom = std::min<std::int64_t>(majorFrom, major(c));
        majorTo = std::max<std::int64_t>(majorTo, major(c));
        minorFrom = std::min<std::int64_t>(minorFrom, minor(c));
        minorTo = std::max<std::int64_t>(minorTo, minor(c));
    }
    const auto minors = static_cast<std::uint64_t>(minorTo - minorFrom + 1);
    const auto keyOf = [&](const Contemporary& c) {
        return static_cast<std::uint64_t>(major(c) - majorFrom) * minors +
               static_cast<std::uint64_t>(minor(c) - minorFrom);
    };
    const auto bits = static_cast<int>(
        std::bit_width(static_cast<std::uint64_t>(majorTo - majorFrom) * minors + minors - 1));
    if (bits == 0) {
        return;  // one entry in all
    }
    const int passes = (bits + 10) / 11;
    const int width = (bits + passes - 1) / passes;
    const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
    const size_t digits = size_t{1} << width;

    // Where each digit's entries start, for every pass at once.
    std::vector<size_t> start(static_cast<size_t>(passes) * digits);
    for (const Contemporary& c : list) {
        const std::uint64_t key = keyOf(c);
        for (int p = 0; p < passes; ++p) {
            ++start[static_cast<size_t>(p) * digits + ((key >> (p * width)) & mask)];
        }
    }
    std::vector<Contemporary> sorted(list.size());
    for (int p = 0; p < passes; ++p) {
        size_t* first = start.data() + static_cast<size_t>(p) * digits;
        size_t at = 0;
        for (size_t d = 0; d < digits; ++d) {
            at += std::exchange(first[d], at);
        }
        // Each pass keeps the order of the last among equal digits.
        for (const Contemporary& c : list) {
            sorted[first[(keyOf(c) >> (p * width)) & mask]++] = c;
        }
        list.swap(sorted);
    }
}

void InArrayOrder(std::vector<Contemporary>& list) {
    SortBy(
        list, [](const Contemporary&) { return 0; },
        [](const Contemporary& c) { return c.Record; });
}

void Leave(std::vector<Contemporary>& list, int record) {
    std::erase_if(list, [record](const Contemporary& c) { return c.Record == record; });
}

}  // namespace

void SortLongestFirst(std::vector<Contemporary>& list) {
    SortBy(
        list, [](const Contemporary& c) { return -c.Shared.Years(); },
        [](const Contemporary& c) { return c.Record; });
}

ContemporaryList ContemporariesIndex::Of(const TimelineDatabase& db, TimelineKind kind,
                                         int index) const {
    const bool person = kind == TimelineKind::People;
    const qsizetype count = person ? db.PeopleCount() : db.EventCount();
    ContemporaryList list;
    if (index < 0 || index >= count) {
        return list;
    }
    const size_t at = static_cast<size_t>(index);
    const YearSpan span = SpanOf(person ? static_cast<const TimelineRecord&>(db.People[at])
                                        : static_cast<const TimelineRecord&>(db.Events[at]));
    m_people.Overlapping(span, list.People);
    m_events.Overlapping(span, list.Events);
    Leave(person ? list.People : list.Events, index);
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

std::vector<int> RecordsNamed(const TimelineDatabase& db, TimelineKind kind, const QString& name) {
    const QString wanted = name.trimmed();
    std::vector<int> found;
    const auto look = [&](const auto& records) {
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].Name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
                found.push_back(static_cast<int>(i));
            }
        }
    };
    if (kind == TimelineKind::People) {
        look(db.People);
    } else {
        look(db.Events);
    }
    return found;
}
