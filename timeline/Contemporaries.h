#pragma once

#include <QString>

#include <vector>

#include "core/TimelineDatabase.h"
#include "timeline/TimelineText.h"

// Who lived at the same time: the selected people and events whose spans share
// a year with a record's span, or that hold a given year.

// The years a record spans for this purpose, ends included: from the earlier of
// its two years to the later, whichever way round the record has them.
struct YearSpan {
    int From = 0;
    int To = 0;

    int Years() const { return To - From + 1; }
    bool operator==(const YearSpan&) const = default;
};

YearSpan SpanOf(const TimelineRecord& record);

// A record that overlaps the one asked about: its index in its array and the
// years the two share.
struct Contemporary {
    int Record = 0;
    YearSpan Shared;

    bool operator==(const Contemporary&) const = default;
};

// The answer to one question: people and events, each in the order the
// question asks for.
struct ContemporaryList {
    std::vector<Contemporary> People;
    std::vector<Contemporary> Events;
};

// The orders of an answer: longest overlap first, ties in array order; or
// array order alone.
enum class AnswerOrder { LongestFirst, ArrayOrder };

// Puts an answer in the order Of gives: longest overlap first, ties in array
// order.
void SortLongestFirst(std::vector<Contemporary>& list);

// The spans of one kind of record, answering which of them overlap a span of
// years in time that grows with the answer rather than with the records: a
// centred interval tree in flat arrays.
class SpanIndex {
public:
    SpanIndex() = default;

    // Indexes the selected records of the array (their indices as given).
    template <typename Record>
    static SpanIndex OfSelected(const std::vector<Record>& records) {
        SpanIndex index;
        index.Build(records.size(),
                    [&records](size_t i) { return records[i].Selected ? &records[i] : nullptr; });
        return index;
    }

    // Every indexed record other than except that shares a year with span,
    // with the years shared, in order, into out.
    void Overlapping(YearSpan span, int except, AnswerOrder order,
                     std::vector<Contemporary>& out) const;
    qsizetype Size() const { return static_cast<qsizetype>(m_byFrom.size()); }

private:
    struct Span {
        int From;
        int To;
        int Record;
    };
    // The spans that hold Center, stored at Begin .. End of both arrays; those
    // wholly before it under Before, those wholly after under After.
    struct Node {
        int Center = 0;
        int Before = -1;
        int After = -1;
        int Begin = 0;
        int End = 0;
    };

    template <typename RecordAt>
    void Build(size_t count, RecordAt recordAt) {
        std::vector<Span> spans;
        spans.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            if (const TimelineRecord* r = recordAt(i)) {
                const YearSpan s = SpanOf(*r);
                spans.push_back({s.From, s.To, static_cast<int>(i)});
            }
        }
        Build(std::move(spans));
    }
    void Build(std::vector<Span> spans);
    int BuildNode(std::vector<Span>& spans, size_t begin, size_t end, std::vector<int>& ends);
    struct Run {
        const Span* Begin;
        const Span* End;
    };
    // Appends the runs of spans under node that overlap span.
    void Runs(int node, YearSpan span, std::vector<Run>& runs) const;

    std::vector<Node> m_nodes;
    std::vector<Span> m_byFrom;  // each node's spans, earliest start first
    std::vector<Span> m_byTo;    // the same spans, latest end first
    int m_root = -1;
};

// Both kinds of record indexed by their Selected flags, which is the selection
// the timelines show. Built once for a state of the data set: any change to
// the records or the selection needs a new one.
class ContemporariesIndex {
public:
    ContemporariesIndex() = default;
    explicit ContemporariesIndex(const TimelineDatabase& db);

    // The contemporaries of the record at index of kind in db (the data set
    // the index was built from; the record itself need not be selected):
    // every selected person and event other than the record that shares a
    // year with it, longest overlap first, ties in array order. Nothing for
    // an index outside the array.
    ContemporaryList Of(const TimelineDatabase& db, RecordKind kind, int index) const;
    // The same for any span of years, leaving out the record at except of
    // kind (none when except is -1).
    ContemporaryList Around(YearSpan span, RecordKind kind, int except) const;
    // Every selected person and event whose span holds year, in array order;
    // each shares just that year.
    ContemporaryList InYear(int year) const;

    const SpanIndex& People() const { return m_people; }
    const SpanIndex& Events() const { return m_events; }

private:
    SpanIndex m_people;
    SpanIndex m_events;
};

// The records of kind whose name is name, whole, ignoring case and blanks
// around it, in array order.
std::vector<int> RecordsNamed(const TimelineDatabase& db, RecordKind kind, const QString& name);
