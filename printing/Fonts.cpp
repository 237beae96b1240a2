/*
 * Maps the font names the windows were designed with onto families a Linux desktop has.
 * FindMapping looks the name up in a fixed table, built on its first call, and MappedFont gives
 * the font that entry's families in order of preference, its style hint and, for typewriter
 * entries, fixed pitch. A name outside the table passes through as the family itself.
 * FixedPitchFont goes through the Courier entry.
 */
#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

struct Mapping {
    const char* design;
    QFont::StyleHint hint;
    QStringList families;
};

// Names match without regard to case, so "courier" finds the Courier entry; any name outside the
// table gives nullptr.
const Mapping* FindMapping(const QString& design) {
    static const Mapping mappings[] = {
        {"MS Sans Serif",
         QFont::SansSerif,
         {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
          QStringLiteral("DejaVu Sans")}},
        {"MS Serif",
         QFont::Serif,
         {QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman"),
          QStringLiteral("DejaVu Serif")}},
        {"Courier",
         QFont::TypeWriter,
         {QStringLiteral("Liberation Mono"), QStringLiteral("Nimbus Mono PS"),
          QStringLiteral("DejaVu Sans Mono")}},
        {"Fixedsys",
         QFont::TypeWriter,
         {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
          QStringLiteral("Nimbus Mono PS")}},
        {"Black Chancery",
         QFont::Decorative,
         {QStringLiteral("Z003"), QStringLiteral("URW Chancery L"), QStringLiteral("P052"),
          QStringLiteral("DejaVu Serif")}},
    };
    for (const Mapping& m : mappings) {
        if (design.compare(QLatin1StringView(m.design), Qt::CaseInsensitive) == 0) {
            return &m;
        }
    }
    return nullptr;
}

}  // namespace

QFont MappedFont(const QString& designName, double pointSize, bool bold) {
    QFont font;
    if (const Mapping* m = FindMapping(designName)) {
        font.setFamilies(m->families);
        font.setStyleHint(m->hint);
        // Courier and Fixedsys both take this branch, so both come out fixed-pitch.
        if (m->hint == QFont::TypeWriter) {
            font.setFixedPitch(true);
        }
    } else {
        // No style hint is set here, so an unknown name that isn't installed falls back to the
        // default font.
        font.setFamily(designName);
    }
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont FixedPitchFont(double pointSize, bool bold) {
    return MappedFont(QStringLiteral("Courier"), pointSize, bold);
}
