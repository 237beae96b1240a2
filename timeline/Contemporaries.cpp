#include "Contemporaries.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

YearSpan SpanOf(const TimelineRecord& record) {
    return {std::min(record.Year1, record.Year2), std::max(record.Year1, record.Year2)};
}

namespace {

// Puts the entries forEach gives (it calls take(record, shared) for each, some
// count of them, no record twice) into out in order. An answer runs to
// thousands of entries, and ordering them by comparisons would cost more than
// finding them. Contemporaries are near each other in years, and so (the
// arrays being kept in Date 1 order) in the arrays: each entry is marked in a
// bitmap of the records the answer spans, with the years it shares beside it,
// and the marks are read back in array order, each entry placed after those
// of its length already placed.
template <typename ForEach>
void PlaceInOrder(ForEach forEach, size_t count, AnswerOrder order,
                  std::vector<Contemporary>& out) {
    const bool longestFirst = order == AnswerOrder::LongestFirst;
    const auto major = [longestFirst](YearSpan shared) {
        return longestFirst ? -shared.Years() : 0;
    };
    const auto sortAll = [&out, &forEach, &major] {
        forEach([&out](int record, YearSpan shared) { out.push_back({record, shared}); });
        std::sort(out.begin(), out.end(), [&major](const Contemporary& a, const Contemporary& b) {
            return major(a.Shared) != major(b.Shared) ? major(a.Shared) < major(b.Shared)
                                                      : a.Record < b.Record;
        });
    };
    out.clear();
    out.reserve(count);
    if (count < 64) {
        sortAll();
        return;
    }
    size_t n = 0;
    int majorFrom = std::numeric_limits<int>::max();
    int majorTo = std::numeric_limits<int>::min();
    int recordFrom = std::numeric_limits<int>::max();
    int recordTo = std::numeric_limits<int>::min();
    forEach([&](int record, YearSpan shared) {
        ++n;
        majorFrom = std::min(majorFrom, major(shared));
        majorTo = std::max(majorTo, major(shared));
        recordFrom = std::min(recordFrom, record);
        recordTo = std::max(recordTo, record);
    });
    if (n == 0) {
        return;
    }
    const auto records = static_cast<size_t>(std::int64_t{recordTo} - recordFrom + 1);
    const auto majors = static_cast<size_t>(std::int64_t{majorTo} - majorFrom + 1);
    if (records > 8 * n + 4096 || majors > 8 * n + 4096) {
        // Scattered far and wide (an array out of Date 1 order).
        sortAll();
        return;
    }
    std::vector<std::uint64_t> marked((records + 63) / 64, 0);
    // Read only where marked, so left as it comes.
    const auto shares = std::make_unique_for_overwrite<std::uint64_t[]>(records);
    std::vector<std::uint32_t> start(majors + 1, 0);
    forEach([&](int record, YearSpan shared) {
        const auto r = static_cast<size_t>(record - recordFrom);
        marked[r / 64] |= std::uint64_t{1} << (r % 64);
        shares[r] = std::uint64_t{static_cast<std::uint32_t>(shared.From)} << 32 |
                    static_cast<std::uint32_t>(shared.To);
        ++start[static_cast<size_t>(major(shared) - majorFrom) + 1];
    });
    for (size_t m = 1; m < majors; ++m) {
        start[m] += start[m - 1];
    }
    out.resize(n);
    for (size_t w = 0; w < marked.size(); ++w) {
        for (std::uint64_t bits = marked[w]; bits != 0; bits &= bits - 1) {
            const size_t r = w * 64 + static_cast<size_t>(std::countr_zero(bits));
            const YearSpan shared{static_cast<int>(static_cast<std::uint32_t>(shares[r] >> 32)),
                                  static_cast<int>(static_cast<std::uint32_t>(shares[r]))};
            out[start[static_cast<size_t>(major(shared) - majorFrom)]++] = {
                recordFrom + static_cast<int>(r), shared};
        }
    }
}

}  // namespace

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

void SpanIndex::Overlapping(YearSpan span, int except, AnswerOrder order,
                            std::vector<Contemporary>& out) const {
    // The answer is a few runs of spans, one or two per level of the tree;
    // they are found first, so that the answer is ordered straight from them.
    // Each run ends at the first span that does not overlap: found by walking
    // rather than by a binary search, as the walk reads what the answer reads
    // anyway, in the order memory is read fastest.
    std::vector<Run> runs;
    runs.reserve(64);
    Runs(m_root, span, runs);
    size_t count = 0;
    for (const Run& run : runs) {
        count += static_cast<size_t>(run.End - run.Begin);
    }
    PlaceInOrder(
        [&runs, span, except](auto&& take) {
            for (const Run& run : runs) {
                for (const Span* s = run.Begin; s != run.End; ++s) {
                    if (s->Record != except) {
                        take(s->Record,
                             YearSpan{std::max(s->From, span.From), std::min(s->To, span.To)});
                    }
                }
            }
        },
        count, order, out);
}

void SpanIndex::Runs(int node, YearSpan span, std::vector<Run>& runs) const {
    while (node >= 0) {
        const Node& n = m_nodes[static_cast<size_t>(node)];
        const Span* from = m_byFrom.data() + n.Begin;
        const Span* fromEnd = m_byFrom.data() + n.End;
        if (span.To < n.Center) {
            // Every span here reaches past the question's end: those that start
            // by then overlap it.
            runs.push_back({from, std::find_if_not(from, fromEnd, [&span](const Span& s) {
                                return s.From <= span.To;
                            })});
            node = n.Before;
        } else if (span.From > n.Center) {
            const Span* to = m_byTo.data() + n.Begin;
            const Span* toEnd = m_byTo.data() + n.End;
            runs.push_back({to, std::find_if_not(to, toEnd, [&span](const Span& s) {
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

void SortLongestFirst(std::vector<Contemporary>& list) {
    std::vector<Contemporary> sorted;
    PlaceInOrder(
        [&list](auto&& take) {
            for (const Contemporary& c : list) {
                take(c.Record, c.Shared);
            }
        },
        list.size(), AnswerOrder::LongestFirst, sorted);
    list.swap(sorted);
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
    const bool person = kind == RecordKind::People;
    ContemporaryList list;
    m_people.Overlapping(span, person ? except : -1, AnswerOrder::LongestFirst, list.People);
    m_events.Overlapping(span, person ? -1 : except, AnswerOrder::LongestFirst, list.Events);
    return list;
}

ContemporaryList ContemporariesIndex::InYear(int year) const {
    ContemporaryList list;
    m_people.Overlapping({year, year}, -1, AnswerOrder::ArrayOrder, list.People);
    m_events.Overlapping({year, year}, -1, AnswerOrder::ArrayOrder, list.Events);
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
