#include "DataFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "Codepage1252.h"
#include "TextColumns.h"
#include "UserInterface.h"
#include "timeline/DateRange.h"

namespace {

constexpr int kListEntries = CategoryCapacity - 1;

// Walks the lines of a file held in memory. A line ends at LF; a CR before it
// belongs to the line end.
class LineReader {
public:
    explicit LineReader(QByteArrayView bytes) : m_bytes(bytes) {}

    // The next line, or nullopt at the end of the file.
    std::optional<QByteArrayView> Next() {
        if (m_pos >= m_bytes.size()) {
            return std::nullopt;
        }
        const char* begin = m_bytes.data() + m_pos;
        const qsizetype left = m_bytes.size() - m_pos;
        const void* lf = std::memchr(begin, '\n', static_cast<size_t>(left));
        qsizetype length = lf ? static_cast<const char*>(lf) - begin : left;
        m_pos += lf ? length + 1 : length;
        if (length > 0 && begin[length - 1] == '\r') {
            --length;
        }
        ++m_line;
        return QByteArrayView(begin, length);
    }

    int LineNumber() const { return m_line; }
    qsizetype BytesLeft() const { return m_bytes.size() - m_pos; }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    int m_line = 0;
};

QString Shown(QByteArrayView line) {
    constexpr qsizetype kMax = 40;
    QString text = DecodeCp1252(line.first(std::min(line.size(), kMax)));
    if (line.size() > kMax) {
        text += QStringLiteral("...");
    }
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Which record or list entry the parser is in, for the messages. Messages are
// built only when something is wrong, so a good file costs no text formatting.
enum class Part { Counts, Person, Event, List };

constexpr const char* kListNames[] = {"factions", "occupations", "groups", "nations"};

class Parser {
public:
    explicit Parser(QByteArrayView bytes) : m_lines(bytes) {}

    std::optional<DataFileError> Run(TimelineDatabase& db);

private:
    // Each step names what it expected ("%1" stands for the record or entry),
    // for the message when the line is missing or wrong.
    bool Line(QByteArrayView& out, const char* what);
    bool Skip(const char* what);
    bool Text(QString& out, const char* what);
    bool Numbers(int* values, int count, const char* what);
    bool Count(qsizetype& out, const char* what);
    bool Fail(int line, const QString& message);
    QString What(const char* what) const;

    template <typename Record>
    bool RecordStart(Record& r);

    LineReader m_lines;
    DataFileError m_error;
    Part m_part = Part::Counts;
    qsizetype m_index = 0;  // the record (from 0) or the list entry (from 1)
    int m_list = 0;
};

QString Parser::What(const char* what) const {
    QString who;
    switch (m_part) {
        case Part::Counts:
            break;
        case Part::Person:
            who = QStringLiteral("person %1").arg(m_index + 1);
            break;
        case Part::Event:
            who = QStringLiteral("event %1").arg(m_index + 1);
            break;
        case Part::List:
            who = QStringLiteral("entry %1 of the %2 list")
                      .arg(m_index)
                      .arg(QLatin1StringView(kListNames[m_list]));
            break;
    }
    const QString text = QString::fromLatin1(what);
    return text.contains(QLatin1StringView("%1")) ? text.arg(who) : text;
}

bool Parser::Fail(int line, const QString& message) {
    m_error.Line = line;
    m_error.Message = message;
    return false;
}

bool Parser::Line(QByteArrayView& out, const char* what) {
    auto line = m_lines.Next();
    if (!line) {
        return Fail(m_lines.LineNumber() + 1,
                    QStringLiteral("the file ends early; expected %1").arg(What(what)));
    }
    out = *line;
    return true;
}

bool Parser::Skip(const char* what) {
    QByteArrayView ignored;
    return Line(ignored, what);
}

bool Parser::Text(QString& out, const char* what) {
    QByteArrayView line;
    if (!Line(line, what)) {
        return false;
    }
    // Most descriptions have one line: share one blank instead of allocating.
    static const QString kBlank = QStringLiteral(" ");
    out = line.size() == 1 && line[0] == ' ' ? kBlank : DecodeCp1252(line);
    return true;
}

// A number line: count numbers in the print form, each ending at a blank or a
// comma, separated by any run of blanks or one comma. Each must fit 16 bits.
bool Parser::Numbers(int* values, int count, const char* what) {
    QByteArrayView line;
    if (!Line(line, what)) {
        return false;
    }
    const int lineNo = m_lines.LineNumber();
    qsizetype i = 0;
    const qsizetype n = line.size();
    for (int k = 0; k < count; ++k) {
        while (i < n && IsBlank(line[i])) {
            ++i;
        }
        if (k > 0 && i < n && line[i] == ',') {
            ++i;
            while (i < n && IsBlank(line[i])) {
                ++i;
            }
        }
        bool negative = false;
        if (i < n && (line[i] == '-' || line[i] == '+')) {
            negative = line[i] == '-';
            ++i;
        }
        const qsizetype digitsStart = i;
        long long value = 0;
        while (i < n && line[i] >= '0' && line[i] <= '9') {
            if (value <= 100000) {
                value = value * 10 + (line[i] - '0');
            }
            ++i;
        }
        const bool ends = i == n || IsBlank(line[i]) || line[i] == ',';
        if (i == digitsStart || !ends) {
            return Fail(lineNo,
                        QStringLiteral("expected %1, found %2").arg(What(what), Shown(line)));
        }
        if (negative) {
            value = -value;
        }
        if (value < MinFileNumber || value > MaxFileNumber) {
            const QString number = (negative ? QStringLiteral("-") : QString()) +
                                   DecodeCp1252(line.sliced(digitsStart, i - digitsStart));
            return Fail(lineNo, QStringLiteral("expected %1, found %2, which is outside %3 .. %4")
                                    .arg(What(what), number)
                                    .arg(MinFileNumber)
                                    .arg(MaxFileNumber));
        }
        values[k] = static_cast<int>(value);
    }
    while (i < n && (IsBlank(line[i]) || line[i] == ',')) {
        ++i;
    }
    if (i != n) {
        return Fail(
            lineNo,
            QStringLiteral("expected %1, found more on the line: %2").arg(What(what), Shown(line)));
    }
    return true;
}

// A count line: a whole number at the start, the rest of the line is a comment.
bool Parser::Count(qsizetype& out, const char* what) {
    QByteArrayView line;
    if (!Line(line, what)) {
        return false;
    }
    const int lineNo = m_lines.LineNumber();
    qsizetype i = 0;
    while (i < line.size() && IsBlank(line[i])) {
        ++i;
    }
    const bool negative = i < line.size() && line[i] == '-';
    if (negative || (i < line.size() && line[i] == '+')) {
        ++i;
    }
    const qsizetype digitsStart = i;
    long long value = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        value = std::min<long long>(value * 10 + (line[i] - '0'), 1LL << 40);
        ++i;
    }
    if (i == digitsStart) {
        return Fail(lineNo, QStringLiteral("expected %1, found %2").arg(What(what), Shown(line)));
    }
    if (i + 1 < line.size() && line[i] == '.' && line[i + 1] >= '0' && line[i + 1] <= '9') {
        return Fail(
            lineNo,
            QStringLiteral("%1 must be a whole number, found %2").arg(What(what), Shown(line)));
    }
    if (negative && value != 0) {
        return Fail(lineNo,
                    QStringLiteral("%1 cannot be negative, found %2").arg(What(what), Shown(line)));
    }
    if (value > std::numeric_limits<int>::max()) {
        return Fail(lineNo,
                    QStringLiteral("%1 is too large, found %2").arg(What(what), Shown(line)));
    }
    out = static_cast<qsizetype>(value);
    return true;
}

template <typename Record>
bool Parser::RecordStart(Record& r) {
    int date1[2];
    int date2[2];
    if (!Skip("the index line of %1") || !Text(r.Name, "the name of %1") ||
        !Numbers(date1, 2, "Date 1 and its qualifier of %1 (two numbers)") ||
        !Numbers(date2, 2, "Date 2 and its qualifier of %1 (two numbers)") ||
        !Text(r.DescriptionFirst, "the first description line of %1") ||
        !Text(r.DescriptionRest, "the rest of the description of %1")) {
        return false;
    }
    r.Year1 = date1[0];
    r.Qualifier1 = date1[1];
    r.Year2 = date2[0];
    r.Qualifier2 = date2[1];
    return true;
}

std::optional<DataFileError> Parser::Run(TimelineDatabase& db) {
    qsizetype people = 0;
    qsizetype events = 0;
    if (!Count(people, "the number of people") || !Count(events, "the number of events") ||
        !Skip("the people heading")) {
        return m_error;
    }
    // A record takes at least 8 lines, so a count the file cannot hold never
    // reserves more than the file could fill; it fails at the end of the file.
    const qsizetype room = m_lines.BytesLeft() / 8 + 1;
    db.People.clear();
    db.Events.clear();
    db.People.reserve(static_cast<size_t>(std::min(people, room)));
    db.Events.reserve(static_cast<size_t>(std::min(events, room)));

    m_part = Part::Person;
    for (m_index = 0; m_index < people; ++m_index) {
        PersonRecord& p = db.People.emplace_back();
        if (!RecordStart(p) || !Numbers(&p.Faction, 1, "the faction of %1 (a number)") ||
            !Numbers(&p.Occupation, 1, "the occupation of %1 (a number)")) {
            return m_error;
        }
    }
    m_part = Part::Counts;
    if (!Skip("the events heading")) {
        return m_error;
    }
    m_part = Part::Event;
    for (m_index = 0; m_index < events; ++m_index) {
        EventRecord& e = db.Events.emplace_back();
        if (!RecordStart(e) || !Numbers(&e.Group, 1, "the group of %1 (a number)") ||
            !Numbers(&e.Nation1, 1, "nation 1 of %1 (a number)") ||
            !Numbers(&e.Nation2, 1, "nation 2 of %1 (a number)")) {
            return m_error;
        }
    }

    constexpr const char* kHeadings[] = {"the factions heading", "the occupations heading",
                                         "the groups heading", "the nations heading"};
    CategoryList* const lists[] = {&db.Factions, &db.Occupations, &db.Groups, &db.Nations};
    for (m_list = 0; m_list < 4; ++m_list) {
        CategoryList& list = *lists[m_list];
        m_part = Part::Counts;
        if (!Skip(kHeadings[m_list])) {
            return m_error;
        }
        m_part = Part::List;
        for (m_index = 1; m_index <= kListEntries; ++m_index) {
            const auto k = static_cast<size_t>(m_index);
            if (!Skip("the index line of %1") || !Text(list.Names[k], "the name of %1") ||
                !Numbers(&list.Values[k], 1, "the value of %1 (a number)")) {
                return m_error;
            }
            list.Included[k] = true;
        }
    }
    return std::nullopt;
}

// Folds every CR, LF or CR LF of a field into one blank.
QString OneLine(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char(' ');
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

bool HasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// The character at position i, a surrogate pair taken whole.
QString CharacterAt(const QString& text, qsizetype i) {
    const bool pair =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    return text.mid(i, pair ? 2 : 1);
}

class Writer {
public:
    explicit Writer(QByteArray& out) : m_out(out) {}

    // Appends one text line; false when a character cannot be held. The record
    // is named only then, so a good data set costs no text formatting.
    template <typename Who>
    bool Text(const QString& text, const Who& who, const char* field) {
        const QString folded = HasLineBreak(text) ? OneLine(text) : QString();
        const QString& line = folded.isNull() ? text : folded;
        const qsizetype bad = AppendCp1252(m_out, line);
        if (bad >= 0) {
            const QString character = CharacterAt(line, bad);
            const QString code = QString::number(character.toUcs4().value(0), 16).toUpper();
            m_error = QStringLiteral(
                          "the %1 of %2 holds the character \"%3\" (U+%4), which a data "
                          "file cannot hold; nothing was saved")
                          .arg(QLatin1StringView(field), who(), character,
                               code.rightJustified(4, QLatin1Char('0')));
            return false;
        }
        m_out.append("\r\n", 2);
        return true;
    }
    void Ascii(QLatin1StringView text) {
        m_out.append(text.data(), text.size());
        m_out.append("\r\n", 2);
    }
    // "-" and the index in plain decimal.
    void Index(qsizetype index) {
        char buffer[24];
        buffer[0] = '-';
        auto r = std::to_chars(buffer + 1, buffer + sizeof buffer, index);
        *r.ptr++ = '\r';
        *r.ptr++ = '\n';
        m_out.append(buffer, r.ptr - buffer);
    }
    // The numbers in the print form, back to back.
    void Numbers(std::initializer_list<int> values) {
        char buffer[64];
        char* p = buffer;
        for (int v : values) {
            *p++ = v < 0 ? '-' : ' ';
            p = std::to_chars(p, buffer + sizeof buffer, v < 0 ? -static_cast<long long>(v) : v)
                    .ptr;
            *p++ = ' ';
        }
        *p++ = '\r';
        *p++ = '\n';
        m_out.append(buffer, p - buffer);
    }
    const QString& Error() const { return m_error; }

private:
    QByteArray& m_out;
    QString m_error;
};

template <typename Record>
bool WriteRecordStart(Writer& w, const Record& r, qsizetype i, const char* kind) {
    auto who = [&] {
        return QStringLiteral("%1 %2 (\"%3\")")
            .arg(QLatin1StringView(kind))
            .arg(i + 1)
            .arg(OneLine(r.Name));
    };
    w.Index(i);
    if (!w.Text(r.Name, who, "name")) {
        return false;
    }
    w.Numbers({r.Year1, r.Qualifier1});
    w.Numbers({r.Year2, r.Qualifier2});
    return w.Text(r.DescriptionFirst, who, "description") &&
           w.Text(r.DescriptionRest, who, "description");
}

}  // namespace

std::optional<DataFileError> ParseDataFile(QByteArrayView bytes, TimelineDatabase& db) {
    return Parser(bytes).Run(db);
}

EncodedDataFile EncodeDataFile(const TimelineDatabase& db) {
    EncodedDataFile result;
    QByteArray& out = result.Bytes;
    // Room for typical records, so the buffer rarely grows while writing.
    out.reserve(8192 + 112 * static_cast<qsizetype>(db.People.size() + db.Events.size()));
    Writer w(out);
    out.append(QByteArray::number(db.PeopleCount()));
    w.Ascii(QLatin1StringView(" -- Number of people in file"));
    out.append(QByteArray::number(db.EventCount()));
    w.Ascii(QLatin1StringView(" -- Number of events in file"));
    w.Ascii(QLatin1StringView("==== PEOPLE"));
    for (size_t i = 0; i < db.People.size(); ++i) {
        const PersonRecord& p = db.People[i];
        if (!WriteRecordStart(w, p, static_cast<qsizetype>(i), "person")) {
            return {{}, w.Error()};
        }
        w.Numbers({p.Faction});
        w.Numbers({p.Occupation});
    }
    w.Ascii(QLatin1StringView("=== EVENTS"));
    for (size_t i = 0; i < db.Events.size(); ++i) {
        const EventRecord& e = db.Events[i];
        if (!WriteRecordStart(w, e, static_cast<qsizetype>(i), "event")) {
            return {{}, w.Error()};
        }
        w.Numbers({e.Group});
        w.Numbers({e.Nation1});
        w.Numbers({e.Nation2});
    }
    const CategoryList* const lists[] = {&db.Factions, &db.Occupations, &db.Groups, &db.Nations};
    constexpr const char* kHeadings[] = {"=== FACTIONS", "=== OCCUPATIONS", "=== GROUPS",
                                         "=== NATIONS"};
    for (size_t l = 0; l < 4; ++l) {
        w.Ascii(QLatin1StringView(kHeadings[l]));
        for (size_t k = 1; k <= kListEntries; ++k) {
            w.Index(static_cast<qsizetype>(k));
            auto who = [&] {
                return QStringLiteral("entry %1 of the %2 list")
                    .arg(k)
                    .arg(QLatin1StringView(kListNames[l]));
            };
            if (!w.Text(lists[l]->Names[k], who, "name")) {
                return {{}, w.Error()};
            }
            w.Numbers({lists[l]->Values[k]});
        }
    }
    return result;
}

void SelectPeople(TimelineDatabase& db) {
    int count = 0;
    for (PersonRecord& p : db.People) {
        if (p.Faction < 1) {
            p.Faction = 1;
        }
        p.Selected = db.Factions.IsIncluded(p.Faction) && db.Occupations.IsIncluded(p.Occupation) &&
                     p.Year1 >= db.FilterStart && p.Year2 <= db.FilterEnd;
        count += p.Selected ? 1 : 0;
    }
    db.SelectedPeopleCount = count;
}

void SelectEvents(TimelineDatabase& db) {
    int count = 0;
    for (EventRecord& e : db.Events) {
        e.Selected = db.Groups.IsIncluded(e.Group) &&
                     (db.Nations.IsIncluded(e.Nation1) || db.Nations.IsIncluded(e.Nation2)) &&
                     e.Year1 >= db.FilterStart && e.Year2 <= db.FilterEnd;
        count += e.Selected ? 1 : 0;
    }
    db.SelectedEventCount = count;
}

bool LoadDataFile(TimelineDatabase& db, const QString& path, UserInterface& ui) {
    const QString shownPath = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui.ShowMessage(QStringLiteral("%1: %2").arg(shownPath, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ui.ShowMessage(QStringLiteral("%1: %2").arg(shownPath, file.errorString()));
        return false;
    }
    file.close();

    TimelineDatabase fresh;
    if (auto error = ParseDataFile(bytes, fresh)) {
        ui.ShowMessage(QStringLiteral("%1: line %2: %3")
                           .arg(shownPath, QString::number(error->Line), error->Message));
        return false;
    }

    // The whole file was read: only now does the data set in memory change.
    db.People = std::move(fresh.People);
    db.Events = std::move(fresh.Events);
    db.Factions = fresh.Factions;
    db.Occupations = fresh.Occupations;
    db.Groups = fresh.Groups;
    db.Nations = fresh.Nations;

    int lowest = 9999;
    int highest = -32000;
    auto widen = [&](const auto& records) {
        for (const auto& r : records) {
            lowest = std::min(lowest, r.Year1);
            highest = std::max(highest, r.Year2);
        }
    };
    widen(db.People);
    widen(db.Events);
    db.FilterStart = lowest;
    db.FilterEnd = highest;
    db.RangeStart = lowest;
    db.RangeEnd = highest;
    SelectPeople(db);
    SelectEvents(db);
    db.DataLoaded = true;

    ui.ShowStatistics(db);

    for (CategoryList* list : {&db.Factions, &db.Occupations, &db.Groups, &db.Nations}) {
        list->Count = CategoryCapacity - 1;
    }
    db.CurrentPerson = 0;
    db.CurrentEvent = 0;
    ComputeDateRange(db);
    return true;
}

QString SavingMessage(const TimelineDatabase& db, const QString& path) {
    return QStringLiteral("Saving ") + QDir::toNativeSeparators(path) + SignForm(db.PeopleCount()) +
           QStringLiteral(" people, ") + PlainForm(db.EventCount()) + QStringLiteral(" events");
}

bool SaveDataFile(const TimelineDatabase& db, const QString& path, UserInterface& ui,
                  SaveOptions options) {
    const QString shownPath = QDir::toNativeSeparators(path);
    // Everything is encoded before the file is touched, so a record that cannot
    // be written leaves the file on disk as it was.
    const EncodedDataFile encoded = EncodeDataFile(db);
    if (!encoded.Error.isEmpty()) {
        ui.ShowMessage(QStringLiteral("%1: %2").arg(shownPath, encoded.Error));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ui.ShowMessage(QStringLiteral("%1: %2").arg(shownPath, file.errorString()));
        return false;
    }
    if (options.ShowSavingMessage) {
        ui.ShowMessage(SavingMessage(db, path));
    }
    if (file.write(encoded.Bytes) != encoded.Bytes.size() || !file.commit()) {
        ui.ShowMessage(QStringLiteral("%1: %2").arg(shownPath, file.errorString()));
        file.cancelWriting();
        return false;
    }
    return true;
}
