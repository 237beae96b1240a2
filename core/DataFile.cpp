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

class Parser {
public:
    explicit Parser(QByteArrayView bytes) : m_lines(bytes) {}

    std::optional<DataFileError> Run(TimelineDatabase& db);

private:
    // Each step names what it expected, for the message when the line is wrong.
    bool Line(QByteArrayView& out, const QString& what);
    bool Skip(const QString& what);
    bool Text(QString& out, const QString& what);
    bool Numbers(int* values, int count, const QString& what);
    bool Count(qsizetype& out, const QString& what);
    bool Fail(int line, const QString& message);

    template <typename Record>
    bool RecordStart(Record& r, const QString& who);

    LineReader m_lines;
    DataFileError m_error;
};

bool Parser::Fail(int line, const QString& message) {
    m_error.Line = line;
    m_error.Message = message;
    return false;
}

bool Parser::Line(QByteArrayView& out, const QString& what) {
    auto line = m_lines.Next();
    if (!line) {
        return Fail(m_lines.LineNumber() + 1,
                    QStringLiteral("the file ends early; expected %1").arg(what));
    }
    out = *line;
    return true;
}

bool Parser::Skip(const QString& what) {
    QByteArrayView ignored;
    return Line(ignored, what);
}

bool Parser::Text(QString& out, const QString& what) {
    QByteArrayView line;
    if (!Line(line, what)) {
        return false;
    }
    out = DecodeCp1252(line);
    return true;
}

// A number line: count numbers in the print form, each ending at a blank or a
// comma, separated by any run of blanks or one comma.
bool Parser::Numbers(int* values, int count, const QString& what) {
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
            return Fail(lineNo, QStringLiteral("expected %1, found %2").arg(what, Shown(line)));
        }
        if (negative) {
            value = -value;
        }
        if (value < MinFileNumber || value > MaxFileNumber) {
            return Fail(lineNo, QStringLiteral("%1: the number %2 is outside %3 .. %4")
                                    .arg(what, DecodeCp1252(line.sliced(digitsStart, i - digitsStart)).prepend(negative ? QStringLiteral("-") : QString()))
                                    .arg(MinFileNumber)
                                    .arg(MaxFileNumber));
        }
        values[k] = static_cast<int>(value);
    }
    while (i < n && (IsBlank(line[i]) || line[i] == ',')) {
        ++i;
    }
    if (i != n) {
        return Fail(lineNo,
                    QStringLiteral("expected %1, found more on the line: %2").arg(what, Shown(line)));
    }
    return true;
}

// A count line: a whole number at the start, the rest of the line is a comment.
bool Parser::Count(qsizetype& out, const QString& what) {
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
        return Fail(lineNo, QStringLiteral("expected %1, found %2").arg(what, Shown(line)));
    }
    if (i + 1 < line.size() && line[i] == '.' && line[i + 1] >= '0' && line[i + 1] <= '9') {
        return Fail(lineNo, QStringLiteral("%1 must be a whole number, found %2").arg(what, Shown(line)));
    }
    if (negative && value != 0) {
        return Fail(lineNo, QStringLiteral("%1 cannot be negative, found %2").arg(what, Shown(line)));
    }
    if (value > std::numeric_limits<int>::max()) {
        return Fail(lineNo, QStringLiteral("%1 is too large, found %2").arg(what, Shown(line)));
    }
    out = static_cast<qsizetype>(value);
    return true;
}

template <typename Record>
bool Parser::RecordStart(Record& r, const QString& who) {
    int date[2];
    if (!Skip(QStringLiteral("the index line of %1").arg(who)) ||
        !Text(r.Name, QStringLiteral("the name of %1").arg(who)) ||
        !Numbers(date, 2, QStringLiteral("Date 1 and its qualifier of %1 (two numbers)").arg(who))) {
        return false;
    }
    r.Year1 = date[0];
    r.Qualifier1 = date[1];
    if (!Numbers(date, 2, QStringLiteral("Date 2 and its qualifier of %1 (two numbers)").arg(who))) {
        return false;
    }
    r.Year2 = date[0];
    r.Qualifier2 = date[1];
    return Text(r.DescriptionFirst, QStringLiteral("the first description line of %1").arg(who)) &&
           Text(r.DescriptionRest, QStringLiteral("the rest of the description of %1").arg(who));
}

std::optional<DataFileError> Parser::Run(TimelineDatabase& db) {
    qsizetype people = 0;
    qsizetype events = 0;
    if (!Count(people, QStringLiteral("the number of people")) ||
        !Count(events, QStringLiteral("the number of events")) ||
        !Skip(QStringLiteral("the people heading"))) {
        return m_error;
    }
    // Each record takes at least 16 bytes, so a count the file cannot hold
    // never reserves more than the file could fill; it fails at the end of file.
    const qsizetype room = m_lines.BytesLeft() / 16 + 1;
    db.People.clear();
    db.Events.clear();
    db.People.reserve(static_cast<size_t>(std::min(people, room)));
    db.Events.reserve(static_cast<size_t>(std::min(events, room)));

    for (qsizetype i = 0; i < people; ++i) {
        const QString who = QStringLiteral("person %1").arg(i + 1);
        PersonRecord& p = db.People.emplace_back();
        int number = 0;
        if (!RecordStart(p, who) ||
            !Numbers(&number, 1, QStringLiteral("the faction of %1 (a number)").arg(who))) {
            return m_error;
        }
        p.Faction = number;
        if (!Numbers(&number, 1, QStringLiteral("the occupation of %1 (a number)").arg(who))) {
            return m_error;
        }
        p.Occupation = number;
    }
    if (!Skip(QStringLiteral("the events heading"))) {
        return m_error;
    }
    for (qsizetype i = 0; i < events; ++i) {
        const QString who = QStringLiteral("event %1").arg(i + 1);
        EventRecord& e = db.Events.emplace_back();
        int number[3];
        if (!RecordStart(e, who) ||
            !Numbers(&number[0], 1, QStringLiteral("the group of %1 (a number)").arg(who)) ||
            !Numbers(&number[1], 1, QStringLiteral("nation 1 of %1 (a number)").arg(who)) ||
            !Numbers(&number[2], 1, QStringLiteral("nation 2 of %1 (a number)").arg(who))) {
            return m_error;
        }
        e.Group = number[0];
        e.Nation1 = number[1];
        e.Nation2 = number[2];
    }

    const std::pair<CategoryList*, const char*> lists[] = {{&db.Factions, "factions"},
                                                           {&db.Occupations, "occupations"},
                                                           {&db.Groups, "groups"},
                                                           {&db.Nations, "nations"}};
    for (const auto& [list, name] : lists) {
        const QString listName = QString::fromLatin1(name);
        if (!Skip(QStringLiteral("the %1 heading").arg(listName))) {
            return m_error;
        }
        for (int k = 1; k <= kListEntries; ++k) {
            const QString who = QStringLiteral("entry %1 of the %2 list").arg(k).arg(listName);
            if (!Skip(QStringLiteral("the index line of %1").arg(who)) ||
                !Text(list->Names[k], QStringLiteral("the name of %1").arg(who)) ||
                !Numbers(&list->Values[k], 1, QStringLiteral("the value of %1 (a number)").arg(who))) {
                return m_error;
            }
            list->Included[k] = true;
        }
    }
    return std::nullopt;
}

// Folds every CR, LF or CR LF of a field into one blank.
QString OneLine(const QString& text) {
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) {
        return text;
    }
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

class Writer {
public:
    explicit Writer(QByteArray& out) : m_out(out) {}

    // Appends one text line; false when a character cannot be held.
    bool Text(const QString& text, const QString& who, const char* field) {
        const QString line = OneLine(text);
        const qsizetype bad = AppendCp1252(m_out, line);
        if (bad >= 0) {
            m_error = QStringLiteral(
                          "Cannot save: the %1 of %2 holds the character \"%3\" (U+%4), which a "
                          "data file cannot hold. Change it and save again.")
                          .arg(QString::fromLatin1(field), who, line.mid(bad, 1))
                          .arg(line[bad].unicode(), 4, 16, QLatin1Char('0'));
            return false;
        }
        m_out.append("\r\n", 2);
        return true;
    }
    void Ascii(const QString& text) {
        m_out.append(text.toLatin1());
        m_out.append("\r\n", 2);
    }
    void Numbers(std::initializer_list<int> values) {
        for (int v : values) {
            char buffer[16];
            buffer[0] = v < 0 ? '-' : ' ';
            auto r = std::to_chars(buffer + 1, buffer + sizeof buffer,
                                   v < 0 ? -static_cast<long long>(v) : v);
            *r.ptr++ = ' ';
            m_out.append(buffer, r.ptr - buffer);
        }
        m_out.append("\r\n", 2);
    }
    const QString& Error() const { return m_error; }

private:
    QByteArray& m_out;
    QString m_error;
};

QString Who(const char* kind, qsizetype index, const QString& name) {
    return QStringLiteral("%1 %2 (%3)").arg(QString::fromLatin1(kind)).arg(index + 1).arg(name);
}

template <typename Record>
bool WriteRecordStart(Writer& w, const Record& r, qsizetype i, const QString& who) {
    w.Ascii(QStringLiteral("-%1").arg(i));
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
    out.reserve(4096 + 120 * (static_cast<qsizetype>(db.People.size()) +
                              static_cast<qsizetype>(db.Events.size())));
    Writer w(out);
    w.Ascii(QStringLiteral("%1 -- Number of people in file").arg(db.PeopleCount()));
    w.Ascii(QStringLiteral("%1 -- Number of events in file").arg(db.EventCount()));
    w.Ascii(QStringLiteral("==== PEOPLE"));
    for (size_t i = 0; i < db.People.size(); ++i) {
        const PersonRecord& p = db.People[i];
        if (!WriteRecordStart(w, p, static_cast<qsizetype>(i), Who("person", i, p.Name))) {
            return {{}, w.Error()};
        }
        w.Numbers({p.Faction});
        w.Numbers({p.Occupation});
    }
    w.Ascii(QStringLiteral("=== EVENTS"));
    for (size_t i = 0; i < db.Events.size(); ++i) {
        const EventRecord& e = db.Events[i];
        if (!WriteRecordStart(w, e, static_cast<qsizetype>(i), Who("event", i, e.Name))) {
            return {{}, w.Error()};
        }
        w.Numbers({e.Group});
        w.Numbers({e.Nation1});
        w.Numbers({e.Nation2});
    }
    const std::pair<const CategoryList*, const char*> lists[] = {{&db.Factions, "FACTIONS"},
                                                                 {&db.Occupations, "OCCUPATIONS"},
                                                                 {&db.Groups, "GROUPS"},
                                                                 {&db.Nations, "NATIONS"}};
    for (const auto& [list, heading] : lists) {
        w.Ascii(QStringLiteral("=== ") + QString::fromLatin1(heading));
        for (int k = 1; k <= kListEntries; ++k) {
            w.Ascii(QStringLiteral("-%1").arg(k));
            const QString who = QStringLiteral("entry %1 of the %2 list")
                                    .arg(k)
                                    .arg(QString::fromLatin1(heading).toLower());
            if (!w.Text(list->Names[k], who, "name")) {
                return {{}, w.Error()};
            }
            w.Numbers({list->Values[k]});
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
        ui.ShowMessage(QStringLiteral("%1: line %2: %3").arg(shownPath).arg(error->Line).arg(error->Message));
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
    const EncodedDataFile encoded = EncodeDataFile(db);
    if (!encoded.Error.isEmpty()) {
        ui.ShowMessage(encoded.Error);
        return false;
    }
    const QString shownPath = QDir::toNativeSeparators(path);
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
