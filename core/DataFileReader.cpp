#include "DataFileReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>

#include "Codepage1252.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        const auto* lf =
            static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(left)));
        qsizetype length = lf ? lf - begin : left;
        m_pos += lf ? length + 1 : length;
        if (length > 0 && begin[length - 1] == '\r') {
            --length;
        }
        ++m_line;
        return QByteArrayView(begin, length);
    }

    // The next line as Next gives it, and whether it holds none of the bytes
    // 0x80 .. 0x9F, the only ones where Windows-1252 is not Latin-1: one pass
    // finds both, for the texts of every record (sixteen bytes at a time where
    // the processor has the instructions for it).
    std::optional<QByteArrayView> NextText(bool& latin1) {
        if (m_pos >= m_bytes.size()) {
            return std::nullopt;
        }
        const char* const begin = m_bytes.data() + m_pos;
        const char* const end = m_bytes.data() + m_bytes.size();
        const char* p = begin;
        bool special = false;
        const char* lf = nullptr;
#if defined(__SSE2__)
        const __m128i breaks = _mm_set1_epi8('\n');
        const __m128i top3 = _mm_set1_epi8(static_cast<char>(0xE0));
        const __m128i c1 = _mm_set1_epi8(static_cast<char>(0x80));
        for (; end - p >= 16; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const auto atBreak =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, breaks)));
            const auto atC1 = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(bytes, top3), c1)));
            if (atBreak != 0) {
                // Only the bytes before the line break are the line's.
                const int at = std::countr_zero(atBreak);
                special = special || (atC1 & ((1u << at) - 1)) != 0;
                lf = p + at;
                break;
            }
            special = special || atC1 != 0;
        }
#endif
        if (!lf) {
            for (; p < end && *p != '\n'; ++p) {
                special = special || (static_cast<unsigned char>(*p) & 0xE0) == 0x80;
            }
            lf = p < end ? p : nullptr;
        }
        qsizetype length = lf ? lf - begin : end - begin;
        m_pos += lf ? length + 1 : length;
        if (length > 0 && begin[length - 1] == '\r') {
            --length;
        }
        ++m_line;
        latin1 = !special;
        return QByteArrayView(begin, length);
    }

    int LineNumber() const {
        return static_cast<int>(std::min<qsizetype>(m_line, std::numeric_limits<int>::max()));
    }
    qsizetype BytesLeft() const {
        return m_bytes.size() - m_pos;
    }

    // The bytes from the start of the next line to the end of the file, and
    // taking the next line as read when its end (just past its line break) is known.
    const char* Rest() const {
        return m_bytes.data() + m_pos;
    }
    const char* End() const {
        return m_bytes.data() + m_bytes.size();
    }
    void Consume(const char* next) {
        m_pos = next - m_bytes.data();
        ++m_line;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    qsizetype m_line = 0;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A whole number at p: an optional sign, then digits. Sets digits to where they
// start; leaves p after them. Returns nullopt when there are no digits, and
// the largest long long (or its negative) when the digits do not fit 32 bits.
// Every number line of a file comes through here, so the digits are read by a
// plain loop rather than a general-purpose parser.
inline std::optional<long long> ReadNumber(const char*& p, const char* end, const char*& digits,
                                           bool& negative) {
    negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) {
        ++p;
    }
    digits = p;
    constexpr long long kTooLarge = std::numeric_limits<unsigned>::max();
    long long magnitude = 0;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
        // Past 32 bits the value no longer matters, only that it is too large.
        if (magnitude <= kTooLarge) {
            magnitude = magnitude * 10 + (*p - '0');
        }
        ++p;
    }
    if (p == digits) {
        return std::nullopt;
    }
    if (magnitude > kTooLarge) {
        return negative ? -std::numeric_limits<long long>::max()
                        : std::numeric_limits<long long>::max();
    }
    return negative ? -magnitude : magnitude;
}

void SkipBlanks(const char*& p, const char* end) {
    while (p < end && IsBlank(*p)) {
        ++p;
    }
}

// The k-th number (from 0) of a number line at p: blanks, then for every number
// but the first one optional comma and more blanks, then the number itself.
inline std::optional<long long> NextNumber(const char*& p, const char* end, int k,
                                           const char*& digits, bool& negative) {
    SkipBlanks(p, end);
    if (k > 0 && p < end && *p == ',') {
        ++p;
        SkipBlanks(p, end);
    }
    return ReadNumber(p, end, digits, negative);
}

// What may follow the last number of a line: blanks and commas.
void SkipTrailing(const char*& p, const char* end) {
    while (p < end && (IsBlank(*p) || *p == ',')) {
        ++p;
    }
}

QString Shown(QByteArrayView line, Cp1252Decoder& decode) {
    constexpr qsizetype kMax = 40;
    QString text = decode(line.first(std::min(line.size(), kMax)));
    if (line.size() > kMax) {
        text += QStringLiteral("...");
    }
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Which record or list entry the parser is in, for the messages. Messages are
// built only when something is wrong, so a good file costs no text formatting.
enum class Part { Counts, Person, Event, List };

class Parser {
public:
    explicit Parser(QByteArrayView bytes) : m_lines(bytes) {}

    std::optional<DataFileError> Run(TimelineDatabase& db);
    DataFileError Failure(const QString& message) const {
        return {std::max(m_lines.LineNumber(), 1), message};
    }
    // The line where text other than blank lines starts after the last list
    // entry, or 0.
    int IgnoredFrom();

private:
    // Each step names what it expected ("%1" stands for the record or entry),
    // for the message when the line is missing or wrong.
    bool Line(QByteArrayView& out, const char* what);
    bool Skip(const char* what);
    bool Text(QString& out, const char* what);
    bool Numbers(int* values, int count, const char* what);
    bool OtherNumbers(int* values, int count, const char* what);
    bool PrintFormNumbers(int* values, int count);
    bool WellFormedNumbers(int* values, int count);
    bool Count(qsizetype& out, const char* what);
    bool Fail(int line, const QString& message);
    bool EndsEarly(const char* what);
    QString What(const char* what) const;

    template <typename Record>
    bool RecordStart(Record& r);

    LineReader m_lines;
    Cp1252Decoder m_decode;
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
                      .arg(CategoryName(AllCategoryKinds[static_cast<size_t>(m_list)]));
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

// The line after the last one was wanted.
bool Parser::EndsEarly(const char* what) {
    return Fail(m_lines.LineNumber() + 1,
                QStringLiteral("the file ends early; expected %1").arg(What(what)));
}

bool Parser::Line(QByteArrayView& out, const char* what) {
    auto line = m_lines.Next();
    if (!line) {
        return EndsEarly(what);
    }
    out = *line;
    return true;
}

bool Parser::Skip(const char* what) {
    // (The index lines are short: the text scan finds their ends soonest.)
    bool latin1 = false;
    if (!m_lines.NextText(latin1)) {
        return EndsEarly(what);
    }
    return true;
}

bool Parser::Text(QString& out, const char* what) {
    bool latin1 = false;
    const auto next = m_lines.NextText(latin1);
    if (!next) {
        return EndsEarly(what);
    }
    const QByteArrayView line = *next;
    if (line.size() == 1 && line[0] == ' ') {
        // Most descriptions take one line and leave the rest line a single
        // blank: those share one constant string instead of each having its own.
        out = QStringLiteral(" ");
        return true;
    }
    out = latin1 ? QString::fromLatin1(line) : m_decode(line);
    return true;
}

// A number line exactly as the program writes it: each number in the print
// form (a blank or a minus sign, up to five digits, one blank), then CR LF or
// LF. Nearly every number line of every file is one; the readings below take
// the rest.
bool Parser::PrintFormNumbers(int* values, int count) {
    const char* p = m_lines.Rest();
    // Room for the longest such line, so that no byte needs a bounds check.
    if (m_lines.End() - p < 8 * count + 2) {
        return false;
    }
    for (int k = 0; k < count; ++k) {
        const char sign = *p++;
        if (sign != ' ' && sign != '-') {
            return false;
        }
        const char* const digits = p;
        int magnitude = 0;
        while (static_cast<unsigned char>(*p - '0') < 10 && p - digits < 5) {
            magnitude = magnitude * 10 + (*p - '0');
            ++p;
        }
        const int value = sign == '-' ? -magnitude : magnitude;
        if (p == digits || *p != ' ' || value < MinFileNumber || value > MaxFileNumber) {
            return false;
        }
        ++p;
        values[k] = value;
    }
    if (*p == '\r') {
        ++p;
    }
    if (*p != '\n') {
        return false;
    }
    m_lines.Consume(p + 1);
    return true;
}

// A number line read straight from the bytes, its end found on the way: the
// common case of every file, numbers of up to six digits. Anything unusual
// (longer digits too) is left to the reading below, which says what is wrong.
bool Parser::WellFormedNumbers(int* values, int count) {
    const char* p = m_lines.Rest();
    const char* const end = m_lines.End();
    auto isDigit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
    for (int k = 0; k < count; ++k) {
        SkipBlanks(p, end);
        if (k > 0 && p < end && *p == ',') {
            ++p;
            SkipBlanks(p, end);
        }
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) {
            ++p;
        }
        const char* const digits = p;
        const char* const stop = end - p > 6 ? p + 6 : end;
        int magnitude = 0;
        while (p < stop && isDigit(*p)) {
            magnitude = magnitude * 10 + (*p - '0');
            ++p;
        }
        const int value = negative ? -magnitude : magnitude;
        if (p == digits || value < MinFileNumber || value > MaxFileNumber ||
            (p < end && !IsBlank(*p) && *p != ',' && *p != '\r' && *p != '\n')) {
            return false;
        }
        values[k] = value;
    }
    SkipTrailing(p, end);
    if (p < end && *p == '\r' && (p + 1 == end || p[1] == '\n')) {
        ++p;
    }
    if (p < end) {
        if (*p != '\n') {
            return false;
        }
        ++p;
    }
    m_lines.Consume(p);
    return true;
}

// A number line: count numbers in the print form, each ending at a blank or a
// comma, separated by any run of blanks or one comma. Each must fit 16 bits.
bool Parser::Numbers(int* values, int count, const char* what) {
    return PrintFormNumbers(values, count) || OtherNumbers(values, count, what);
}

// Kept apart from the print form's reading, whose every call it would otherwise
// slow down.
Q_NEVER_INLINE bool Parser::OtherNumbers(int* values, int count, const char* what) {
    if (m_lines.BytesLeft() > 0 && WellFormedNumbers(values, count)) {
        return true;
    }
    QByteArrayView line;
    if (!Line(line, what)) {
        return false;
    }
    const int lineNo = m_lines.LineNumber();
    const char* p = line.data();
    const char* const end = p + line.size();
    for (int k = 0; k < count; ++k) {
        const char* digits = nullptr;
        bool negative = false;
        const auto value = NextNumber(p, end, k, digits, negative);
        const bool ends = p == end || IsBlank(*p) || *p == ',';
        if (!value || !ends) {
            return Fail(
                lineNo,
                QStringLiteral("expected %1, found %2").arg(What(what), Shown(line, m_decode)));
        }
        if (*value < MinFileNumber || *value > MaxFileNumber) {
            const QString number = (negative ? QStringLiteral("-") : QString()) +
                                   QString::fromLatin1(QByteArrayView(digits, p));
            return Fail(lineNo, QStringLiteral("expected %1, found %2, which is outside %3 .. %4")
                                    .arg(What(what), number)
                                    .arg(MinFileNumber)
                                    .arg(MaxFileNumber));
        }
        values[k] = static_cast<int>(*value);
    }
    SkipTrailing(p, end);
    if (p != end) {
        return Fail(lineNo, QStringLiteral("expected %1, found more on the line: %2")
                                .arg(What(what), Shown(line, m_decode)));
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
    const char* p = line.data();
    const char* const end = p + line.size();
    SkipBlanks(p, end);
    const char* digits = nullptr;
    bool negative = false;
    const auto value = ReadNumber(p, end, digits, negative);
    if (!value) {
        return Fail(lineNo,
                    QStringLiteral("expected %1, found %2").arg(What(what), Shown(line, m_decode)));
    }
    if (end - p >= 2 && p[0] == '.' && p[1] >= '0' && p[1] <= '9') {
        return Fail(lineNo, QStringLiteral("%1 must be a whole number, found %2")
                                .arg(What(what), Shown(line, m_decode)));
    }
    if (*value < 0) {
        return Fail(lineNo, QStringLiteral("%1 cannot be negative, found %2")
                                .arg(What(what), Shown(line, m_decode)));
    }
    if (*value > std::numeric_limits<int>::max()) {
        return Fail(
            lineNo,
            QStringLiteral("%1 is too large, found %2").arg(What(what), Shown(line, m_decode)));
    }
    out = static_cast<qsizetype>(*value);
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

int Parser::IgnoredFrom() {
    while (const auto line = m_lines.Next()) {
        if (!std::all_of(line->begin(), line->end(), IsBlank)) {
            return m_lines.LineNumber();
        }
    }
    return 0;
}

}  // namespace

std::optional<DataFileError> ParseDataFile(QByteArrayView bytes, TimelineDatabase& db,
                                           int* ignoredFrom) {
    Parser parser(bytes);
    try {
        auto error = parser.Run(db);
        if (!error && ignoredFrom) {
            *ignoredFrom = parser.IgnoredFrom();
        }
        return error;
    } catch (const std::bad_alloc&) {
        return parser.Failure(QStringLiteral("not enough memory to load the file"));
    }
}
