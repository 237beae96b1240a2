/*
 * Maps each of the four list kinds to its caption, its lower-case name and the list it picks out
 * of a data set. The name lookup goes back through the same captions, so caption, name and lookup
 * stay in step. Nations is the fallback in both switches.
 */
#include "CategoryKind.h"

#include "TimelineDatabase.h"

// Nations breaks out of the switch so the return after it also covers a value outside the enum,
// and every path returns.
QString CategoryCaption(CategoryKind kind) {
    switch (kind) {
        case CategoryKind::Factions:
            return QStringLiteral("Factions");
        case CategoryKind::Occupations:
            return QStringLiteral("Occupations");
        case CategoryKind::Groups:
            return QStringLiteral("Groups");
        case CategoryKind::Nations:
            break;
    }
    return QStringLiteral("Nations");
}

QString CategoryName(CategoryKind kind) {
    return CategoryCaption(kind).toLower();
}

// Each lower-case name is compared with case ignored, so "FACTIONS" and "Factions" both give
// Factions; an empty or unknown word gives nullopt.
std::optional<CategoryKind> CategoryNamed(QStringView name) {
    for (CategoryKind kind : AllCategoryKinds) {
        if (name.compare(CategoryName(kind), Qt::CaseInsensitive) == 0) {
            return kind;
        }
    }
    return std::nullopt;
}

CategoryList& ListOf(TimelineDatabase& db, CategoryKind kind) {
    switch (kind) {
        case CategoryKind::Factions:
            return db.Factions;
        case CategoryKind::Occupations:
            return db.Occupations;
        case CategoryKind::Groups:
            return db.Groups;
        case CategoryKind::Nations:
            break;
    }
    return db.Nations;
}

// The const overload reuses the other one: the cast only serves to pick the member, and the
// reference comes back const.
const CategoryList& ListOf(const TimelineDatabase& db, CategoryKind kind) {
    return ListOf(const_cast<TimelineDatabase&>(db), kind);
}
