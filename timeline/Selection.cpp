/*
 * Turns a selection choice into each record's Selected flag. CurrentChoice reads the choice from
 * the data set's lists and filter fields, and PersonMatches and EventMatches test one record
 * against it. SelectPeople and SelectEvents write the flags and counts. ApplyChoice stores a new
 * choice, selects again and then recomputes the date range, in that order because the range reads
 * Selected. For the command line, ParseSelection checks only the form of the words, and
 * ResolveSelection then matches them against the data set's lists.
 */
#include "Selection.h"

#include "timeline/DateRange.h"

namespace {

using ChoiceMember = Inclusion SelectionChoice::*;

// The choice's inclusions of each list, in the order of AllCategoryKinds.
constexpr ChoiceMember kInChoice[] = {&SelectionChoice::Factions, &SelectionChoice::Occupations,
                                      &SelectionChoice::Groups, &SelectionChoice::Nations};

// Indexes kInChoice by the enum's value, so the table must follow the order of CategoryKind.
constexpr ChoiceMember InChoice(CategoryKind list) {
    return kInChoice[static_cast<int>(list)];
}

// An index outside the list counts as not included, so a record with an out-of-range category is
// never selected.
bool IsIncluded(const Inclusion& included, int index) {
    return CategoryList::InRange(index) && included[static_cast<size_t>(index)];
}

// Entry 0 stands for records without a category; a list whose records never
// keep one (a faction below 1 counts as 1) never includes it.
void Store(CategoryList& list, const Inclusion& included, bool noneCounts = true) {
    list.Included = included;
    if (!noneCounts) {
        list.Included[0] = false;
    }
}

// Rewrites Selected on every record and replaces the count rather than adjusting it.
template <typename Record, typename Matches>
void Select(std::vector<Record>& records, int& selectedCount, Matches matches) {
    int count = 0;
    for (Record& r : records) {
        r.Selected = matches(r);
        count += r.Selected ? 1 : 0;
    }
    selectedCount = count;
}

QString Quoted(const QString& word) {
    return QLatin1Char('\'') + word + QLatin1Char('\'');
}

// Entry numbers named by one word of a list's ENTRIES, or the error.
Parsed<QList<int>> EntriesOf(const CategoryList& list, const QString& listText,
                             const QString& word) {
    bool isNumber = false;
    const int number = word.toInt(&isNumber);
    // A number in range is taken as that entry at once, even if some entry's name is also that
    // number.
    if (isNumber && number >= 1 && number < CategoryCapacity) {
        return {QList<int>{number}, {}};
    }
    QList<int> named;
    // Entry 0 is never matched by name. A word that names several entries returns all of them.
    for (int i = 1; i < CategoryCapacity; ++i) {
        if (list.Names[static_cast<size_t>(i)].trimmed().compare(word, Qt::CaseInsensitive) == 0) {
            named.append(i);
        }
    }
    if (!named.isEmpty()) {
        return {named, {}};
    }
    // A number that is out of range and matches no name is reported as a bad number, not as an
    // unknown name.
    if (isNumber) {
        return {std::nullopt, QStringLiteral("no entry %1 in %2: entries are numbered 1 to 20")
                                  .arg(Quoted(word), listText)};
    }
    return {std::nullopt, QStringLiteral("no entry named %1 in %2").arg(Quoted(word), listText)};
}

// For example, "groups = 1, 3" gives the list word "groups" and the words "1" and "3". "groups=1,"
// fails on the empty last entry, and "groups" alone fails for giving no entries.
Parsed<ListEntries> ParseListEntries(const QString& value, bool include) {
    const QString option = include ? QStringLiteral("--include") : QStringLiteral("--exclude");
    const QString where = option + QLatin1Char(' ') + value + QStringLiteral(": ");
    const qsizetype equals = value.indexOf(QLatin1Char('='));
    const QString listWord = (equals < 0 ? value : value.left(equals)).trimmed();
    ListEntries entries;
    entries.Include = include;
    entries.Given = value;
    const std::optional<CategoryKind> list = CategoryNamed(listWord);
    if (list) {
        entries.List = *list;
    } else {
        return {std::nullopt,
                where + QStringLiteral("unknown list %1 (factions, occupations, groups or nations)")
                            .arg(Quoted(listWord))};
    }
    const QString words = equals < 0 ? QString() : value.mid(equals + 1);
    if (words.trimmed().isEmpty()) {
        return {std::nullopt,
                where + QStringLiteral("no entries given: write LIST=ENTRIES, such as %1=1,3")
                            .arg(listWord.toLower())};
    }
    for (const QString& word : words.split(QLatin1Char(','))) {
        if (word.trimmed().isEmpty()) {
            return {std::nullopt, where + QStringLiteral("an empty entry between commas")};
        }
        entries.Words.append(word.trimmed());
    }
    return {entries, {}};
}

Parsed<int> ParseYear(const QString& option, const QString& value) {
    bool ok = false;
    const int year = value.trimmed().toInt(&ok);
    // Rejects words that are not whole numbers and years outside MinFileNumber .. MaxFileNumber.
    // Blanks around the number are allowed.
    if (!ok || year < MinFileNumber || year > MaxFileNumber) {
        return {std::nullopt, option + QLatin1Char(' ') + Quoted(value) +
                                  QStringLiteral(": not a whole year from -32768 to 32767")};
    }
    return {year, {}};
}

}  // namespace

// Both ends are inclusive. For 1900 .. 1950 against a filter of 1920 .. 2000, AnyTimeWithin passes
// (1900 <= 2000 and 1950 >= 1920) while WhollyWithin fails (1900 < 1920).
bool SpanMatches(int year1, int year2, int from, int to, SpanRule rule) {
    if (rule == SpanRule::AnyTimeWithin) {
        return year1 <= to && year2 >= from;
    }
    return year1 >= from && year2 <= to;
}

SelectionChoice CurrentChoice(const TimelineDatabase& db) {
    SelectionChoice choice;
    for (CategoryKind list : AllCategoryKinds) {
        choice.*InChoice(list) = ListOf(db, list).Included;
    }
    choice.FilterStart = db.FilterStart;
    choice.FilterEnd = db.FilterEnd;
    choice.Rule = db.FilterRule;
    return choice;
}

bool PersonMatches(const PersonRecord& person, const SelectionChoice& choice) {
    // Clamps a copy only; SelectPeople writes the same clamp back into the record.
    const int faction = person.Faction < 1 ? 1 : person.Faction;
    return IsIncluded(choice.Factions, faction) &&
           IsIncluded(choice.Occupations, person.Occupation) &&
           SpanMatches(person.Year1, person.Year2, choice.FilterStart, choice.FilterEnd,
                       choice.Rule);
}

bool EventMatches(const EventRecord& event, const SelectionChoice& choice) {
    return IsIncluded(choice.Groups, event.Group) &&
           (IsIncluded(choice.Nations, event.Nation1) ||
            IsIncluded(choice.Nations, event.Nation2)) &&
           SpanMatches(event.Year1, event.Year2, choice.FilterStart, choice.FilterEnd, choice.Rule);
}

// Uses the same match functions as selection and leaves Selected alone, so the count equals what
// selecting would give.
int CountMatching(const TimelineDatabase& db, RecordKind kind, const SelectionChoice& choice) {
    int count = 0;
    if (kind == RecordKind::People) {
        for (const PersonRecord& p : db.People) {
            count += PersonMatches(p, choice) ? 1 : 0;
        }
    } else {
        for (const EventRecord& e : db.Events) {
            count += EventMatches(e, choice) ? 1 : 0;
        }
    }
    return count;
}

void SelectPeople(TimelineDatabase& db) {
    const SelectionChoice choice = CurrentChoice(db);
    // The lambda takes the record by non-const reference because it clamps Faction before
    // matching.
    Select(db.People, db.SelectedPeopleCount, [&choice](PersonRecord& p) {
        // The correction stays in the record and is saved with it.
        if (p.Faction < 1) {
            p.Faction = 1;
        }
        return PersonMatches(p, choice);
    });
}

void SelectEvents(TimelineDatabase& db) {
    const SelectionChoice choice = CurrentChoice(db);
    Select(db.Events, db.SelectedEventCount,
           [&choice](const EventRecord& e) { return EventMatches(e, choice); });
}

namespace {

void StoreFilter(TimelineDatabase& db, const SelectionChoice& choice) {
    db.FilterStart = choice.FilterStart;
    db.FilterEnd = choice.FilterEnd;
    db.FilterRule = choice.Rule;
}

}  // namespace

// The filter years and rule are stored for both kinds, but only records of kind are selected
// again. The other kind keeps its Selected flags until it is selected anew.
void ApplyChoice(TimelineDatabase& db, const SelectionChoice& choice, RecordKind kind) {
    StoreFilter(db, choice);
    if (kind == RecordKind::People) {
        Store(db.Factions, choice.Factions, false);
        Store(db.Occupations, choice.Occupations);
        SelectPeople(db);
    } else {
        Store(db.Groups, choice.Groups);
        Store(db.Nations, choice.Nations);
        SelectEvents(db);
    }
    ComputeDateRange(db);
}

void ApplyChoice(TimelineDatabase& db, const SelectionChoice& choice) {
    StoreFilter(db, choice);
    for (CategoryKind list : AllCategoryKinds) {
        // Only factions drop entry 0, because a faction below 1 has already been counted as 1.
        Store(ListOf(db, list), choice.*InChoice(list), list != CategoryKind::Factions);
    }
    SelectPeople(db);
    SelectEvents(db);
    ComputeDateRange(db);
}

Parsed<SelectionRequest> ParseSelection(const SelectionArguments& arguments) {
    SelectionRequest request;
    // All --include values are parsed before all --exclude values, and the first bad one ends the
    // parse with its message.
    for (bool include : {true, false}) {
        for (const QString& value : include ? arguments.Includes : arguments.Excludes) {
            Parsed<ListEntries> entries = ParseListEntries(value, include);
            if (!entries.Value) {
                return {std::nullopt, entries.Error};
            }
            request.Lists.append(*entries.Value);
        }
    }
    // An absent option leaves year untouched and returns an empty message.
    auto readYear = [](const QString& option, const std::optional<QString>& value,
                       std::optional<int>& year) {
        if (!value) {
            return QString();
        }
        const Parsed<int> parsed = ParseYear(option, *value);
        year = parsed.Value;
        return parsed.Error;
    };
    // Both years are parsed before either message is checked, and an error in the start year is
    // reported first.
    for (const QString& error :
         {readYear(QStringLiteral("--filter-start"), arguments.FilterStart, request.FilterStart),
          readYear(QStringLiteral("--filter-end"), arguments.FilterEnd, request.FilterEnd)}) {
        if (!error.isEmpty()) {
            return {std::nullopt, error};
        }
    }
    // The rule always comes from the Overlapping flag, so leaving the flag out asks for
    // WhollyWithin whatever rule the data set held.
    request.Rule = arguments.Overlapping ? SpanRule::AnyTimeWithin : SpanRule::WhollyWithin;
    return {request, {}};
}

Parsed<SelectionChoice> ResolveSelection(const TimelineDatabase& db,
                                         const SelectionRequest& request) {
    // Starting from the present choice means a list with no --include keeps its entries.
    SelectionChoice choice = CurrentChoice(db);
    std::array<bool, AllCategoryKinds.size()> cleared{};
    // Every --include comes before every --exclude, whatever the order given.
    for (bool include : {true, false}) {
        for (const ListEntries& entries : request.Lists) {
            if (entries.Include != include) {
                continue;
            }
            Inclusion& included = choice.*InChoice(entries.List);
            const size_t list = static_cast<size_t>(entries.List);
            // A list is cleared only at its first --include, so several --include values for one
            // list add up. For example, --include groups=1,2 with --exclude groups=2 clears
            // groups, sets 1 and 2, then clears 2, leaving only 1.
            if (include && !cleared[list]) {
                included.fill(false);
                cleared[list] = true;
            }
            for (const QString& word : entries.Words) {
                const Parsed<QList<int>> numbers =
                    EntriesOf(ListOf(db, entries.List), CategoryName(entries.List), word);
                if (!numbers.Value) {
                    return {std::nullopt, (include ? QStringLiteral("--include ")
                                                   : QStringLiteral("--exclude ")) +
                                              entries.Given + QStringLiteral(": ") + numbers.Error};
                }
                for (int number : *numbers.Value) {
                    // EntriesOf returns numbers from 1 to CategoryCapacity - 1, so this index
                    // stays inside the array.
                    included[static_cast<size_t>(number)] = include;
                }
            }
        }
    }
    // The filter years change only when given, but the rule is always replaced by the request's.
    if (request.FilterStart) {
        choice.FilterStart = *request.FilterStart;
    }
    if (request.FilterEnd) {
        choice.FilterEnd = *request.FilterEnd;
    }
    choice.Rule = request.Rule;
    return {choice, {}};
}
