#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The four lookup lists, in the order the data file holds them.
enum class CategoryKind { Factions, Occupations, Groups, Nations };
inline constexpr std::array<CategoryKind, 4> AllCategoryKinds{
    CategoryKind::Factions, CategoryKind::Occupations, CategoryKind::Groups, CategoryKind::Nations};

// "Factions": the list's caption in windows and titles.
QString CategoryCaption(CategoryKind kind);
// "factions": the list's name in messages and on the command line.
QString CategoryName(CategoryKind kind);
// The list a name stands for, case ignored; nullopt for any other word.
std::optional<CategoryKind> CategoryNamed(QStringView name);
