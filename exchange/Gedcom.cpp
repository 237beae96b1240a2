/*
 * Turns GEDCOM text into an ImportBatch of people without changing the data set.
 * GedcomReader::Read splits the bytes into lines and parses each with SplitLine. Take then builds
 * the current Individual from its NAME, OCCU, BIRT, CHR, DEAT and BURI lines and their DATE and
 * PLAC lines, joining CONT and CONC continuations through m_valueAt. Each level-0 line and the end
 * of the text call Finish, which turns that individual into a PersonRecord or a skipped entry.
 * ReadGedcomYear reduces a date phrase to one year and an approximate flag. Occupation names are
 * settled through a ListFiller only once every line has been read.
 */
#include "Gedcom.h"

#include <QRegularExpression>
#include <QStringList>

#include <vector>

#include "ImportText.h"
#include "core/TextColumns.h"
#include "core/TimelineDatabase.h"

namespace {

// A run of digits, optionally followed by a slash and at least one more digit: "1749/50" passes,
// "1749/" and "/50" do not. isDigit also accepts digits of other scripts.
bool IsYearToken(QStringView token) {
    // 1749 or the dual form 1749/50.
    qsizetype digits = 0;
    while (digits < token.size() && token[digits].isDigit()) {
        ++digits;
    }
    if (digits == 0) {
        return false;
    }
    if (digits == token.size()) {
        return true;
    }
    if (token[digits] != QLatin1Char('/') || digits + 1 == token.size()) {
        return false;
    }
    for (qsizetype i = digits + 1; i < token.size(); ++i) {
        if (!token[i].isDigit()) {
            return false;
        }
    }
    return true;
}

// Upper case only; ReadGedcomYear upper-cases the whole date before tokens reach here.
bool IsMonth(QStringView token) {
    static const char16_t* const kMonths[] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                              u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
    for (const char16_t* month : kMonths) {
        if (token == QStringView(month)) {
            return true;
        }
    }
    return false;
}

// The year of one date (no prefix): [day] [month] year[/yy] [B.C.]. A day
// and a month without a year are no date.
std::optional<int> YearOfDate(const QList<QStringView>& tokens) {
    bool beforeChrist = false;
    bool haveYear = false;
    long long year = 0;
    // A later year token replaces an earlier one. In "5 MAY 1749" the 5 is first taken as a year,
    // MAY drops it, and 1749 is kept.
    for (const QStringView t : tokens) {
        if (t == u"B.C." || t == u"BC") {
            beforeChrist = true;
        } else if (IsMonth(t)) {
            haveYear = false;  // the number before a month is its day; the year comes after
        } else if (IsYearToken(t)) {
            const qsizetype slash = t.indexOf(QLatin1Char('/'));
            const QStringView digits = t.left(slash < 0 ? t.size() : slash);
            // More than six digits is no year, which keeps value far from overflowing long long.
            if (digits.size() > 6) {
                return std::nullopt;
            }
            // Digits of any script count, as IsYearToken took them; at most
            // six of them cannot overflow.
            long long value = 0;
            for (const QChar c : digits) {
                value = value * 10 + c.digitValue();
            }
            year = value;
            haveYear = true;
        }
    }
    if (!haveYear) {
        return std::nullopt;
    }
    long long value = year;
    if (beforeChrist) {
        // There is no year 0 B.C.; "44 B.C." becomes -44.
        if (value == 0) {
            return std::nullopt;
        }
        value = -value;
    }
    if (value < LowestYear || value > HighestYear) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace

std::optional<GedcomYear> ReadGedcomYear(const QString& date) {
    // Upper-casing lets the prefixes, month names and B.C. be matched in any case the file uses.
    QString text = date.toUpper();
    if (text.contains(QLatin1Char('('))) {
        // A phrase in brackets says nothing a year can hold.
        static const QRegularExpression phrase(QStringLiteral("\\([^)]*\\)?"));
        text.replace(phrase, QStringLiteral(" "));
    }
    if (text.contains(QLatin1Char('@'))) {
        // Calendar escapes: Gregorian and Julian years are kept; Hebrew,
        // French republican and others count years differently.
        static const QRegularExpression calendar(QStringLiteral("@#D([^@]*)@"));
        for (auto it = calendar.globalMatch(text); it.hasNext();) {
            const QString name = it.next().captured(1).trimmed();
            if (name != u"GREGORIAN" && name != u"JULIAN") {
                return std::nullopt;
            }
        }
        text.replace(calendar, QStringLiteral(" "));
    }

    QList<QStringView> tokens = QStringView(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (tokens.isEmpty()) {
        return std::nullopt;
    }
    bool approx = false;
    const QStringView first = tokens.front();
    // These prefixes mark a year that is only approximate: "ABT 1750" gives 1750, approximate. INT
    // is dropped without making the year approximate.
    if (first == u"ABT" || first == u"EST" || first == u"CAL" || first == u"BEF" ||
        first == u"AFT" || first == u"BET" || first == u"FROM" || first == u"TO") {
        approx = true;
        tokens.removeFirst();
    } else if (first == u"INT") {
        tokens.removeFirst();
    }
    // A range or period counts from its first date; "TO x" alone has only one.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == u"AND" || tokens[i] == u"TO") {
            tokens.resize(i);
            break;
        }
    }
    const auto year = YearOfDate(tokens);
    if (!year) {
        return std::nullopt;
    }
    return GedcomYear{*year, approx};
}

namespace {

// Tag and Value view the bytes of the line, so they are valid only while those bytes live.
struct GedcomLine {
    int Level = 0;
    QByteArrayView Tag;
    QByteArrayView Value;
};

// Splits "LEVEL [@XREF@] TAG [VALUE]". False when the line is not of that form.
bool SplitLine(QByteArrayView line, GedcomLine& out) {
    qsizetype i = 0;
    const qsizetype n = line.size();
    // Leading spaces and tabs are allowed, but the level must be followed by a space.
    while (i < n && (line[i] == ' ' || line[i] == '\t')) {
        ++i;
    }
    const qsizetype levelStart = i;
    out.Level = 0;
    // Levels have at most two digits; reading stops there, so a long run of
    // digits cannot overflow.
    while (i < n && i - levelStart < 3 && line[i] >= '0' && line[i] <= '9') {
        out.Level = out.Level * 10 + (line[i] - '0');
        ++i;
    }
    if (i == levelStart || i - levelStart > 2 || i == n || line[i] != ' ') {
        return false;
    }
    while (i < n && line[i] == ' ') {
        ++i;
    }
    // A cross-reference such as "@I1@" in "0 @I1@ INDI" is skipped; the tag read is INDI.
    if (i < n && line[i] == '@') {
        const qsizetype close = line.sliced(i + 1).indexOf('@');
        if (close < 0) {
            return false;
        }
        // close counts from the byte after the opening '@', so two more are added to step over
        // both '@' signs.
        i += close + 2;
        while (i < n && line[i] == ' ') {
            ++i;
        }
    }
    const qsizetype tagStart = i;
    while (i < n && line[i] != ' ') {
        ++i;
    }
    if (i == tagStart) {
        return false;
    }
    out.Tag = line.sliced(tagStart, i - tagStart);
    // One delimiter before the value; a value may itself start with blanks.
    out.Value = i < n ? line.sliced(i + 1) : QByteArrayView();
    return true;
}

// Tags are compared without regard to case, so "indi" also starts a person.
bool Is(QByteArrayView tag, QByteArrayView name) {
    return tag.compare(name, Qt::CaseInsensitive) == 0;
}

struct GedcomEvent {
    QString Date;
    QString Place;
    int Line = 0;
};

// The Have flags keep only a person's first NAME and first OCCU. Events of each kind are lists,
// since a person may have several births or deaths recorded.
struct Individual {
    int Line = 0;
    QString Name;
    bool HaveName = false;
    std::vector<GedcomEvent> Births, Christenings, Deaths, Burials;
    QString Occupation;
    int OccupationLine = 0;
    bool HaveOccupation = false;
};

// The first usable year of a list of events of one kind, with the place of
// the event it came from.
std::optional<GedcomYear> FirstYear(const std::vector<GedcomEvent>& events) {
    // An event whose date is empty or unreadable is passed over for the next one of the same kind.
    for (const GedcomEvent& e : events) {
        if (auto year = ReadGedcomYear(e.Date)) {
            return year;
        }
    }
    return std::nullopt;
}

QString FirstPlace(const std::vector<GedcomEvent>& a, const std::vector<GedcomEvent>& b) {
    // Every event of the first list is tried before the second, so a birth place wins even when
    // the year came from a christening.
    for (const auto* list : {&a, &b}) {
        for (const GedcomEvent& e : *list) {
            const QString place = FoldLineBreaks(e.Place).simplified();
            if (!place.isEmpty()) {
                return place;
            }
        }
    }
    return {};
}

QString TidyName(const QString& name) {
    QString out = FoldLineBreaks(name);
    // GEDCOM marks the surname with slashes: "John /Smith/" becomes "John Smith".
    out.remove(QLatin1Char('/'));
    return out.simplified();
}

class GedcomReader {
public:
    explicit GedcomReader(const TimelineDatabase& db)
        : m_batch(StartBatch(db)), m_occupations(m_batch.Occupations, OccupationsInUse(db)) {}
    ImportOutcome Read(QByteArrayView bytes);

private:
    bool Take(const GedcomLine& line, int lineNumber);
    bool Finish();
    // Returns false so that callers can end with return Fail(...).
    bool Fail(int line, const QString& what) {
        m_error = QStringLiteral("line %1: %2").arg(QString::number(line), what);
        return false;
    }

    ImportBatch m_batch;
    ListFiller m_occupations;
    QString m_error;
    // Set from an INDI line until the next level-0 line or the end of the text.
    std::optional<Individual> m_person;
    bool m_inHeader = false;
    // The value each level's line continues into (CONT, CONC), and the event
    // a level-2 DATE or PLAC belongs to.
    std::vector<QString*> m_valueAt;
    GedcomEvent* m_event = nullptr;
};

ImportOutcome GedcomReader::Read(QByteArrayView bytes) {
    // A UTF-16 byte-order mark, or a zero byte in either of the first two bytes, marks UTF-16
    // text.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
        (bytes.size() >= 2 && (bytes[0] == 0 || bytes[1] == 0))) {
        return {std::nullopt, QStringLiteral("line 1: the file is in UTF-16, which cannot be "
                                             "read; save it as UTF-8")};
    }
    const QByteArrayView body = WithoutUtf8Bom(bytes);
    // Checked whole first; only when that fails is each line decoded to tell which.
    const bool valid = IsValidUtf8(body);
    qsizetype pos = 0;
    int lineNumber = 0;
    while (pos < body.size()) {
        qsizetype end = pos;
        while (end < body.size() && body[end] != '\r' && body[end] != '\n') {
            ++end;
        }
        const QByteArrayView raw = body.sliced(pos, end - pos);
        ++lineNumber;
        pos = end;
        if (pos < body.size()) {
            // CR LF counts as one break, but CR or LF alone also ends a line, so line numbers
            // match what an editor shows.
            pos += body[pos] == '\r' && pos + 1 < body.size() && body[pos + 1] == '\n' ? 2 : 1;
        }
        // Blank lines are skipped, but they still count toward the line number.
        if (raw.trimmed().isEmpty()) {
            continue;
        }
        if (!valid && !IsValidUtf8(raw)) {
            return {std::nullopt,
                    QStringLiteral("line %1: the text is not valid UTF-8; save the file as UTF-8")
                        .arg(QString::number(lineNumber))};
        }
        GedcomLine line;
        if (!SplitLine(raw, line)) {
            return {std::nullopt,
                    QStringLiteral("line %1: %2 is not a GEDCOM line (level, tag, "
                                   "value)")
                        .arg(QString::number(lineNumber), Quoted(QString::fromUtf8(raw)))};
        }
        if (!Take(line, lineNumber)) {
            return {std::nullopt, m_error};
        }
    }
    // Finish here turns the last individual into a record, since no further level-0 line comes
    // after it.
    if (!Finish()) {
        return {std::nullopt, m_error};
    }
    // Every entry a new name may take is free still: a GEDCOM file names no
    // entry by number.
    if (const ListFiller::NewName* left = m_occupations.Settle()) {
        Fail(left->Line, left->Column == 0
                             ? NoEntryForUnknown()
                             : NoFreeEntry(QStringLiteral("Occupations"), Quoted(left->Name)));
        return {std::nullopt, m_error};
    }
    for (PersonRecord& person : m_batch.People) {
        // Each person's occupation, as Find returned it, is passed through EntryOf now that all
        // names are settled.
        person.Occupation = m_occupations.EntryOf(person.Occupation);
    }
    if (!m_batch.Skipped.isEmpty()) {
        m_batch.SkipReason = QStringLiteral("no usable birth, christening, death or burial date");
    }
    return {std::move(m_batch), {}};
}

bool GedcomReader::Take(const GedcomLine& line, int lineNumber) {
    const auto level = static_cast<size_t>(line.Level);
    if (Is(line.Tag, "CONT") || Is(line.Tag, "CONC")) {
        // CONT adds a line break before its text, and CONC joins it directly. A continuation whose
        // parent line was not kept is dropped. These lines do not touch m_valueAt, so several
        // continuations chain onto one value.
        if (level > 0 && level - 1 < m_valueAt.size() && m_valueAt[level - 1] != nullptr) {
            QString* target = m_valueAt[level - 1];
            if (Is(line.Tag, "CONT")) {
                *target += QLatin1Char('\n');
            }
            *target += QString::fromUtf8(line.Value);
        }
        return true;
    }
    // Clearing this level's target means continuations of a tag that is not kept go nowhere.
    m_valueAt.resize(level + 1);
    m_valueAt[level] = nullptr;

    if (level == 0) {
        // Any level-0 line ends the current record, whether it is a person, a family or something
        // else.
        if (!Finish()) {
            return false;
        }
        m_inHeader = Is(line.Tag, "HEAD");
        if (Is(line.Tag, "INDI")) {
            m_person.emplace();
            m_person->Line = lineNumber;
        }
        return true;
    }
    // CHAR counts only inside HEAD. A file without it is read as UTF-8.
    if (m_inHeader && level == 1 && Is(line.Tag, "CHAR")) {
        const QString set = QString::fromUtf8(line.Value).trimmed().toUpper();
        if (set == u"ANSEL") {
            return Fail(lineNumber, QStringLiteral("the file is in the ANSEL character set, which "
                                                   "cannot be read; save it as UTF-8"));
        }
        if (set == u"UNICODE" || set == u"UTF-16") {
            return Fail(lineNumber, QStringLiteral("the file is in UTF-16, which cannot be read; "
                                                   "save it as UTF-8"));
        }
        if (set != u"UTF-8" && set != u"UTF8" && set != u"ASCII") {
            return Fail(lineNumber, QStringLiteral("the character set %1 cannot be read; save the "
                                                   "file as UTF-8")
                                        .arg(Quoted(QString::fromUtf8(line.Value).trimmed())));
        }
        return true;
    }
    // Lines of records other than INDI, such as families and sources, are ignored.
    if (!m_person) {
        return true;
    }
    Individual& p = *m_person;
    if (level == 1) {
        // DATE and PLAC attach only to the level-1 event directly above them; any other level-1
        // line ends that event.
        m_event = nullptr;
        if (Is(line.Tag, "NAME") && !p.HaveName) {
            p.HaveName = true;
            p.Name = QString::fromUtf8(line.Value);
            m_valueAt[level] = &p.Name;
        } else if (Is(line.Tag, "OCCU") && !p.HaveOccupation) {
            p.HaveOccupation = true;
            p.Occupation = QString::fromUtf8(line.Value);
            p.OccupationLine = lineNumber;
            m_valueAt[level] = &p.Occupation;
        } else {
            std::vector<GedcomEvent>* events = nullptr;
            if (Is(line.Tag, "BIRT")) {
                events = &p.Births;
            } else if (Is(line.Tag, "CHR")) {
                events = &p.Christenings;
            } else if (Is(line.Tag, "DEAT")) {
                events = &p.Deaths;
            } else if (Is(line.Tag, "BURI")) {
                events = &p.Burials;
            }
            if (events != nullptr) {
                // The event is added even with no date, so a later event of the same kind can
                // still supply the year.
                events->push_back({{}, {}, lineNumber});
                m_event = &events->back();
            }
        }
    } else if (level == 2 && m_event != nullptr) {
        // The first date and place of an event count.
        if (Is(line.Tag, "DATE") && m_event->Date.isEmpty()) {
            m_event->Date = QString::fromUtf8(line.Value);
            m_valueAt[level] = &m_event->Date;
        } else if (Is(line.Tag, "PLAC") && m_event->Place.isEmpty()) {
            m_event->Place = QString::fromUtf8(line.Value);
            m_valueAt[level] = &m_event->Place;
        }
    }
    return true;
}

bool GedcomReader::Finish() {
    // Cleared even when no person is open, so no pointer outlives the record it pointed into.
    m_event = nullptr;
    m_valueAt.clear();
    if (!m_person) {
        return true;
    }
    // The individual is moved out and m_person cleared first, so a failure below still leaves no
    // half-read person.
    const Individual p = std::move(*m_person);
    m_person.reset();

    const QString name = TidyName(p.Name);
    // The start comes from a birth, else a christening; the end from a death, else a burial.
    auto start = FirstYear(p.Births);
    if (!start) {
        start = FirstYear(p.Christenings);
    }
    auto end = FirstYear(p.Deaths);
    if (!end) {
        end = FirstYear(p.Burials);
    }
    if (!start && !end) {
        m_batch.Skipped.append(
            QStringLiteral("line %1: %2")
                .arg(QString::number(p.Line), name.isEmpty() ? QStringLiteral("(no name)") : name));
        return true;
    }
    // A missing side copies the other year, marked approximate: a person with only a death in 1790
    // gets 1790 (approximate) to 1790 (known).
    if (!start) {
        start = GedcomYear{end->Year, true};
    }
    if (!end) {
        end = GedcomYear{start->Year, true};
    }

    PersonRecord person;
    person.Name = name;
    person.Year1 = start->Year;
    person.Qualifier1 = start->Approx ? Approx : Known;
    person.Year2 = end->Year;
    person.Qualifier2 = end->Approx ? Approx : Known;
    person.DescriptionFirst = FirstPlace(p.Births, p.Christenings);
    const QString deathPlace = FirstPlace(p.Deaths, p.Burials);
    person.DescriptionRest = deathPlace.isEmpty() ? QStringLiteral(" ") : deathPlace;
    person.Faction = 1;

    // Any text the data file cannot hold fails the whole import, naming the person's INDI line.
    for (const QString& text : {person.Name, person.DescriptionFirst, person.DescriptionRest}) {
        if (const auto bad = FirstUnstorable(text)) {
            return Fail(
                p.Line,
                QStringLiteral("%1: %2 cannot be stored in the data file").arg(Quoted(name), *bad));
        }
    }
    QString occupation = FoldLineBreaks(p.Occupation).simplified();
    const bool none = occupation.isEmpty();
    // A missing occupation is blamed on the INDI line, since the person has no OCCU line.
    const int occupationLine = none ? p.Line : p.OccupationLine;
    if (none) {
        occupation = QString::fromUtf16(UnknownOccupation);
    }
    if (const auto bad = FirstUnstorable(occupation)) {
        return Fail(occupationLine,
                    QStringLiteral("occupation %1: %2 cannot be stored in the data file")
                        .arg(Quoted(occupation), *bad));
    }
    // The last argument is 0 for the unknown occupation and 1 for a named one; Settle's Column
    // check above relies on the same values.
    const auto found = m_occupations.Find(occupation, occupationLine, none ? 0 : 1);
    if (!found) {
        return Fail(occupationLine,
                    none ? NoEntryForUnknown()
                         : NoFreeEntry(QStringLiteral("Occupations"), Quoted(occupation)));
    }
    person.Occupation = *found;
    m_batch.People.push_back(std::move(person));
    return true;
}

}  // namespace

ImportOutcome ReadGedcom(QByteArrayView bytes, const TimelineDatabase& db) {
    // A new reader is made for each call, because its state belongs to a single pass over the
    // text.
    GedcomReader reader(db);
    return reader.Read(bytes);
}
