/*
 * Holds the list editor's rules: how many records use each entry, the wording of those counts, the
 * default entry, checks on a proposed name or value, and copying or applying all four lists.
 * Factions and occupations are counted over people, groups and nations over events. A name is
 * checked by encoding it in the data file's code page. Applying edited lists is handed on to
 * ReplaceListEntries.
 */
#include "CategoryLists.h"

#include <QByteArray>
#include <QList>

#include "Codepage1252.h"
#include "DataSetChanges.h"

namespace {

bool IsPeopleList(CategoryKind kind) {
    return kind == CategoryKind::Factions || kind == CategoryKind::Occupations;
}

}  // namespace

std::array<int, CategoryCapacity> CountUses(const TimelineDatabase& db, CategoryKind kind) {
    std::array<int, CategoryCapacity> counts{};
    auto count = [&counts](int entry) {
        // Entry numbers outside CategoryList::InRange are skipped, so counts only ever grows at
        // positions inside the array.
        if (CategoryList::InRange(entry)) {
            ++counts[static_cast<size_t>(entry)];
        }
    };
    switch (kind) {
        case CategoryKind::Factions:
            for (const PersonRecord& p : db.People) {
                count(p.Faction);
            }
            break;
        case CategoryKind::Occupations:
            for (const PersonRecord& p : db.People) {
                count(p.Occupation);
            }
            break;
        case CategoryKind::Groups:
            for (const EventRecord& e : db.Events) {
                count(e.Group);
            }
            break;
        case CategoryKind::Nations:
            for (const EventRecord& e : db.Events) {
                count(e.Nation1);
                // An event whose two nations are both entry 4 adds one to counts[4], not two.
                if (e.Nation2 != e.Nation1) {
                    count(e.Nation2);
                }
            }
            break;
    }
    return counts;
}

QString UsesText(CategoryKind kind, int count, int entry, const QString& name) {
    const bool people = IsPeopleList(kind);
    const QString records =
        count == 1 ? (people ? QStringLiteral("person uses") : QStringLiteral("event uses"))
                   : (people ? QStringLiteral("people use") : QStringLiteral("events use"));
    // With Occupations, count 1, entry 7 and an empty name, this gives "1 person uses entry 7".
    const QString entryName = name.isEmpty() ? QStringLiteral("entry %1").arg(entry) : name;
    return QStringLiteral("%1 %2 %3").arg(QString::number(count), records, entryName);
}

int DefaultEntry(const CategoryList& list) {
    // Entry 0 is never chosen, and a name of spaces alone counts as no name.
    for (int j = 1; j < CategoryCapacity; ++j) {
        if (!list.Names[static_cast<size_t>(j)].trimmed().isEmpty()) {
            return j;
        }
    }
    return 1;
}

std::optional<QString> CheckEntryName(const QString& name) {
    if (name.contains(u'\r') || name.contains(u'\n')) {
        return QStringLiteral("A name must be one line.");
    }
    QByteArray encoded;
    // The returned position is where the first character the code page cannot hold starts; taking
    // it as UCS-4 keeps a surrogate pair whole. Its code point is shown as four or more upper-case
    // hex digits, e.g. 3a9 as "03A9".
    const qsizetype bad = AppendCp1252(encoded, name);
    if (bad >= 0) {
        const char32_t c = QStringView(name).mid(bad).toUcs4().value(0);
        return QStringLiteral(
                   "The character \u201c%1\u201d (U+%2) cannot be kept in the data "
                   "file: it is not in the Windows-1252 code page.")
            .arg(QString::fromUcs4(&c, 1),
                 QStringLiteral("%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper());
    }
    return std::nullopt;
}

std::optional<QString> CheckEntryValue(const QString& text, int* value) {
    bool ok = false;
    // Surrounding spaces are trimmed first; empty or non-numeric text fails toInt and gets the
    // same message as a number out of range.
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < MinFileNumber || number > MaxFileNumber) {
        return QStringLiteral("A value must be a whole number from %1 to %2.")
            .arg(MinFileNumber)
            .arg(MaxFileNumber);
    }
    // value may be null when only the check is wanted.
    if (value) {
        *value = number;
    }
    return std::nullopt;
}

CategoryLists ListsOf(const TimelineDatabase& db) {
    CategoryLists lists;
    // Each list is copied in AllCategoryKinds order, matching the order the CategoryLists type
    // keeps.
    for (size_t i = 0; i < AllCategoryKinds.size(); ++i) {
        lists[i] = ListOf(db, AllCategoryKinds[i]);
    }
    return lists;
}

std::unique_ptr<DataSetChange> ApplyCategoryLists(TimelineDatabase& db,
                                                  const CategoryLists& edited) {
    return ReplaceListEntries(db, edited);
}
