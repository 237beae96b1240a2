#pragma once

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

// Keeping the people and events arrays in Date 1 order, as templates over the
// record type, for storing (Storage.cpp) and for the changes that take storing
// and importing back (DataSetChanges.cpp).

// How putting one record into order moved the records: it was taken from From
// to the end, then the backward pass swapped neighbours at the places in
// SwapRuns, each run (first, last) being the swaps at first, first - 1, ...,
// last. On an array in order that is one run.
struct Reordering {
    int From = -1;  // -1: nothing was moved
    std::vector<std::pair<int, int>> SwapRuns;

    std::size_t HeldBytes() const { return SwapRuns.capacity() * sizeof(SwapRuns[0]); }
};

template <typename Record>
bool InDateOrder(const std::vector<Record>& records) {
    return std::is_sorted(records.begin(), records.end(),
                          [](const Record& a, const Record& b) { return a.Year1 < b.Year1; });
}

// The record at index goes to the end, the later ones moving down one place,
// then one backward pass of swaps on greater takes it to its place. Returns
// the index it ends at; log, when given, receives the moves.
template <typename Record>
int MoveIntoOrder(std::vector<Record>& records, int index, Reordering* log = nullptr) {
    const int count = static_cast<int>(records.size());
    if (log) {
        *log = Reordering{};
    }
    if (index < 0 || index >= count) {
        return index;
    }
    std::rotate(records.begin() + index, records.begin() + index + 1, records.end());
    if (log) {
        log->From = index;
    }
    int moved = count - 1;
    for (int k = count - 2; k >= 0; --k) {
        const auto at = static_cast<size_t>(k);
        if (records[at].Year1 > records[at + 1].Year1) {
            std::swap(records[at], records[at + 1]);
            if (moved == k + 1) {
                moved = k;
            }
            if (log) {
                if (!log->SwapRuns.empty() && log->SwapRuns.back().second == k + 1) {
                    log->SwapRuns.back().second = k;
                } else {
                    log->SwapRuns.emplace_back(k, k);
                }
            }
        }
    }
    return moved;
}

// Takes back what MoveIntoOrder logged: the record returns to log.From.
template <typename Record>
void UndoMoveIntoOrder(std::vector<Record>& records, const Reordering& log) {
    if (log.From < 0) {
        return;
    }
    for (auto run = log.SwapRuns.rbegin(); run != log.SwapRuns.rend(); ++run) {
        for (int k = run->second; k <= run->first; ++k) {
            std::swap(records[static_cast<size_t>(k)], records[static_cast<size_t>(k) + 1]);
        }
    }
    std::rotate(records.begin() + log.From, records.end() - 1, records.end());
}

// Appends a copy of the record, selected, and raises the selected count.
template <typename Record>
int AppendSelected(std::vector<Record>& records, int& selectedCount, Record record) {
    record.Selected = true;
    records.push_back(std::move(record));
    ++selectedCount;
    return static_cast<int>(records.size()) - 1;
}

// Appending a record and passing backwards once puts it after every record of
// a year not above its own. On an array in order that is an upper-bound
// insertion, so the whole import is a stable merge of the existing records with
// the stably sorted new ones. The new ones are sorted by their places, not
// moved about, so that no second array of records is needed.
template <typename Record>
void MergeInOrder(std::vector<Record>& records, std::vector<Record> added, int& selectedCount) {
    std::vector<size_t> order(added.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (!InDateOrder(added)) {
        std::stable_sort(order.begin(), order.end(),
                         [&added](size_t a, size_t b) { return added[a].Year1 < added[b].Year1; });
    }
    if (records.empty()) {
        // Into an empty array: the new records are put in order where they
        // stand, following each cycle of the order, and take the array's place.
        for (size_t start = 0; start < order.size(); ++start) {
            if (order[start] == start) {
                continue;
            }
            Record first = std::move(added[start]);
            size_t k = start;
            while (order[k] != start) {
                const size_t next = order[k];
                added[k] = std::move(added[next]);
                order[k] = k;
                k = next;
            }
            added[k] = std::move(first);
            order[k] = k;
        }
        for (Record& r : added) {
            r.Selected = true;
        }
        selectedCount += static_cast<int>(added.size());
        records.swap(added);
        return;
    }
    const auto existing = static_cast<std::ptrdiff_t>(records.size());
    records.reserve(records.size() + added.size());
    for (const size_t i : order) {
        Record& r = added[i];
        r.Selected = true;
        records.push_back(std::move(r));
        ++selectedCount;
    }
    std::inplace_merge(records.begin(), records.begin() + existing, records.end(),
                       [](const Record& a, const Record& b) { return a.Year1 < b.Year1; });
}

// The one-by-one way: append, then one backward pass per record.
template <typename Record>
void AppendOneByOne(std::vector<Record>& records, const std::vector<Record>& added,
                    int& selectedCount) {
    for (const Record& r : added) {
        MoveIntoOrder(records, AppendSelected(records, selectedCount, r));
    }
}

// Appends the records, each into Date 1 order as a stored record is. When the
// array is already in order, a stable merge gives the same array as appending
// each record and making one backward pass per record, in far less time.
template <typename Record>
void AppendInOrder(std::vector<Record>& records, std::vector<Record> added, int& selectedCount) {
    if (InDateOrder(records)) {
        MergeInOrder(records, std::move(added), selectedCount);
    } else {
        AppendOneByOne(records, added, selectedCount);
    }
}
