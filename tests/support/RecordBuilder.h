#pragma once

#include <QString>

#include <utility>
#include <vector>

#include "core/TimelineDatabase.h"

// One way for tests to make people and events. Every step returns a changed
// copy, so a test can keep a prototype (say, everyone selected in faction 1)
// and derive its records from it:
//
//     const PersonBuilder charted = APerson().Faction(1).Selected();
//     db.People = {charted.Named(u"Ann"_s).Years(1500, 1560), ...};
//
// A builder converts to its record wherever one is expected; Build() spells it
// out where deduction needs the record type (EXPECT_EQ and the like).
template <typename Record, typename Self>
class RecordBuilderBase {
public:
    Self Named(QString name) const {
        return With([&](Record& r) { r.Name = std::move(name); });
    }
    Self Years(int year1, int year2) const {
        return With([&](Record& r) {
            r.Year1 = year1;
            r.Year2 = year2;
        });
    }
    Self Qualifiers(int qualifier1, int qualifier2) const {
        return With([&](Record& r) {
            r.Qualifier1 = qualifier1;
            r.Qualifier2 = qualifier2;
        });
    }
    Self Description(QString first, QString rest = QStringLiteral(" ")) const {
        return With([&](Record& r) {
            r.DescriptionFirst = std::move(first);
            r.DescriptionRest = std::move(rest);
        });
    }
    Self Selected(bool selected = true) const {
        return With([&](Record& r) { r.Selected = selected; });
    }

    Record Build() const { return record; }
    operator Record() const { return record; }  // NOLINT(google-explicit-constructor)

    Record record;

protected:
    template <typename Change>
    Self With(Change change) const {
        Self copy = static_cast<const Self&>(*this);
        change(copy.record);
        return copy;
    }
};

class PersonBuilder : public RecordBuilderBase<PersonRecord, PersonBuilder> {
public:
    PersonBuilder Faction(int faction) const {
        return With([&](PersonRecord& r) { r.Faction = faction; });
    }
    PersonBuilder Occupation(int occupation) const {
        return With([&](PersonRecord& r) { r.Occupation = occupation; });
    }
};

class EventBuilder : public RecordBuilderBase<EventRecord, EventBuilder> {
public:
    EventBuilder Group(int group) const {
        return With([&](EventRecord& r) { r.Group = group; });
    }
    EventBuilder Nations(int nation1, int nation2) const {
        return With([&](EventRecord& r) {
            r.Nation1 = nation1;
            r.Nation2 = nation2;
        });
    }
};

inline PersonBuilder APerson(QString name = QString(), int year1 = 0, int year2 = 0) {
    return PersonBuilder().Named(std::move(name)).Years(year1, year2);
}
inline PersonBuilder APerson(const char* utf8Name, int year1 = 0, int year2 = 0) {
    return APerson(QString::fromUtf8(utf8Name), year1, year2);
}

inline EventBuilder AnEvent(QString name = QString(), int year1 = 0, int year2 = 0) {
    return EventBuilder().Named(std::move(name)).Years(year1, year2);
}
inline EventBuilder AnEvent(const char* utf8Name, int year1 = 0, int year2 = 0) {
    return AnEvent(QString::fromUtf8(utf8Name), year1, year2);
}

// Names list entries 1, 2, ... in order; the rest of the list is left as it is.
inline void NameEntries(CategoryList& list, const std::vector<QString>& names) {
    for (std::size_t i = 0; i < names.size() && i + 1 < list.Names.size(); ++i)
        list.Names[i + 1] = names[i];
}

// A data set holding these records and nothing else set.
inline TimelineDatabase DatabaseWith(std::vector<PersonRecord> people,
                                     std::vector<EventRecord> events = {}) {
    TimelineDatabase db;
    db.People = std::move(people);
    db.Events = std::move(events);
    return db;
}
