#include "DataFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <new>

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

    int LineNumber() const {
        return static_cast<int>(std::min<qsizetype>(m_line, std::numeric_limits<int>::max()));
    }
    qsizetype BytesLeft() const { return m_bytes.size() - m_pos; }

    // The bytes from the start of the next line to the end of the file, and
    // taking the next line as read when its end (just past its line break) is known.
    const char* Rest() const { return m_bytes.data() + m_pos; }
    const char* End() const { return m_bytes.data() + m_bytes.size(); }
    void Consume(const char* next) {
        m_pos = next - m_bytes.data();
        ++m_line;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    qsizetype m_line = 0;
};

// The text fields of a file are decoded into shared blocks of 32K characters
// rather than each into an allocation of its own: loading then costs one
// allocation per few hundred fields. Blocks stay small enough to come from the
// heap, which reuses the memory of the data set loaded before. A field's text
// ends with a zero, as every QString's text does. A field that is changed later
// gets a copy of its own (the block is shared); a block goes when the last
// field that uses it goes.
//
// The fields' references to a block are added in one step when the block is
// full or the reading ends, not one by one: the block's own reference keeps it
// alive until then, and no field is dropped while the file is being read.
class TextBlocks {
public:
    TextBlocks() = default;
    TextBlocks(const TextBlocks&) = delete;
    TextBlocks& operator=(const TextBlocks&) = delete;
    ~TextBlocks() { Settle(); }

    QString Field(QByteArrayView line) {
        const qsizetype n = line.size();
        if (n == 0) {
            return QString();
        }
        if (m_left < n + 1) {
            NewBlock(n + 1);
        }
        char16_t* text = m_next;
        DecodeCp1252Into(line, text);
        text[n] = 0;
        m_next += n + 1;
        m_left -= n + 1;
        ++m_fields;
        return QString(QStringPrivate(m_block.d, text, n));
    }

    // Reads the text line that starts at p into a field. Sets lineEnd to where
    // the line ends (its LF, or end); the field is the line without its line
    // break. Finding the end and decoding are one pass over the bytes.
    QString ScanField(const char* p, const char* end, const char*& lineEnd) {
#if defined(__SSE2__)
        constexpr qsizetype kScanRoom = 4096;
        if (m_left < kScanRoom) {
            NewBlock(kScanRoom);
        }
        char16_t* out = m_next;
        const qsizetype room = m_left - 1;  // a zero follows the text
        const qsizetype available = end - p;
        const __m128i zero = _mm_setzero_si128();
        const __m128i lf = _mm_set1_epi8('\n');
        int high = 0;
        qsizetype i = 0;
        qsizetype found = -1;
        while (available - i >= 16 && i + 16 <= room) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
            const int breaks = _mm_movemask_epi8(_mm_cmpeq_epi8(v, lf));
            const int highBytes = _mm_movemask_epi8(v);
            if (breaks != 0) {
                const int k = __builtin_ctz(static_cast<unsigned>(breaks));
                high |= highBytes & ((1 << k) - 1);
                found = i + k;
                break;
            }
            high |= highBytes;
            i += 16;
        }
        if (found < 0) {
            // The last bytes of the file, or what the block has room for.
            while (i < room && i < available && p[i] != '\n') {
                const auto b = static_cast<unsigned char>(p[i]);
                out[i] = b;
                high |= b & 0x80;
                ++i;
            }
            if (i == room && i < available && p[i] != '\n') {
                return LongField(p, end, lineEnd);
            }
            found = i;
        }
        lineEnd = p + found;
        qsizetype n = found;
        if (n > 0 && p[n - 1] == '\r') {
            --n;
        }
        if (n == 0) {
            return QString();
        }
        if (high != 0) {
            DecodeCp1252Into(QByteArrayView(p, n), out);
        }
        out[n] = 0;
        m_next += n + 1;
        m_left -= n + 1;
        ++m_fields;
        return QString(QStringPrivate(m_block.d, out, n));
#else
        return LongField(p, end, lineEnd);
#endif
    }

private:
    // A line looked for with memchr first and then decoded.
    QString LongField(const char* p, const char* end, const char*& lineEnd) {
        const auto* lf =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        lineEnd = lf ? lf : end;
        qsizetype n = lineEnd - p;
        if (n > 0 && p[n - 1] == '\r') {
            --n;
        }
        return Field(QByteArrayView(p, n));
    }

    void Settle() {
        if (m_fields > 0) {
            m_block.d->ref_.fetchAndAddRelaxed(static_cast<int>(m_fields));
            m_fields = 0;
        }
    }
    void NewBlock(qsizetype room) {
        constexpr qsizetype kBlock = 32 * 1024;
        const qsizetype size = std::max(kBlock, room);
        auto [header, data] = QTypedArrayData<char16_t>::allocate(size);
        if (!header) {
            throw std::bad_alloc();
        }
        Settle();
        m_block = QStringPrivate(header, data, 0);
        m_next = data;
        m_left = size;
    }

    QStringPrivate m_block;
    char16_t* m_next = nullptr;
    qsizetype m_left = 0;
    qsizetype m_fields = 0;  // fields of this block whose references are not yet added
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
    DataFileError OutOfMemory() const {
        return {m_lines.LineNumber(), QStringLiteral("not enough memory to load the file")};
    }

private:
    // Each step names what it expected ("%1" stands for the record or entry),
    // for the message when the line is missing or wrong.
    bool Line(QByteArrayView& out, const char* what);
    bool Skip(const char* what);
    bool Text(QString& out, const char* what);
    bool Numbers(int* values, int count, const char* what);
    bool WellFormedNumbers(int* values, int count);
    bool Count(qsizetype& out, const char* what);
    bool Fail(int line, const QString& message);
    QString What(const char* what) const;

    template <typename Record>
    bool RecordStart(Record& r);

    LineReader m_lines;
    TextBlocks m_text;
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
    if (m_lines.BytesLeft() == 0) {
        QByteArrayView none;
        return Line(none, what);  // says the file ends early
    }
    const char* const end = m_lines.End();
    const char* lineEnd = end;
    out = m_text.ScanField(m_lines.Rest(), end, lineEnd);
    m_lines.Consume(lineEnd < end ? lineEnd + 1 : end);
    return true;
}

// One number exactly as the program writes it: a blank or a minus sign, one
// to five digits and a blank, with 8 bytes readable after the sign. The digits
// are found and added up eight bytes at a time, without a branch per digit.
// Returns the position after the trailing blank, or nullptr for anything else.
inline const char* PrintFormNumber(const char* p, int& value) {
    const char sign = p[0];
    if (sign != ' ' && sign != '-') {
        return nullptr;
    }
    std::uint64_t bytes;
    std::memcpy(&bytes, p + 1, 8);
    if constexpr (std::endian::native != std::endian::little) {
        return nullptr;
    }
    const std::uint64_t x = bytes ^ 0x3030303030303030ULL;  // digits become 0 .. 9
    const std::uint64_t other = ((x + 0x7676767676767676ULL) | x) & 0x8080808080808080ULL;
    if (other == 0) {
        return nullptr;
    }
    const int n = std::countr_zero(other) >> 3;  // the digits before the first other byte
    if (n == 0 || n > 5 || ((bytes >> (8 * n)) & 0xFF) != ' ') {
        return nullptr;
    }
    std::uint64_t v = x << (64 - 8 * n);  // the digits, after leading zeros
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
        32;
    const int magnitude = static_cast<int>(v);
    value = sign == '-' ? -magnitude : magnitude;
    if (value < MinFileNumber || value > MaxFileNumber) {
        return nullptr;
    }
    return p + 2 + n;
}

// The common case of a number line, read straight from the bytes without
// looking for its end first: the numbers in the print form and the line break.
// Anything else is left to the full reading below, which says what is wrong.
bool Parser::WellFormedNumbers(int* values, int count) {
    const char* p = m_lines.Rest();
    const char* const end = m_lines.End();
    if (end - p >= 64) {
        const char* q = p;
        for (int k = 0; k < count && q; ++k) {
            q = PrintFormNumber(q, values[k]);
        }
        if (q && (q[0] == '\n' || (q[0] == '\r' && q[1] == '\n'))) {
            m_lines.Consume(q + (q[0] == '\n' ? 1 : 2));
            return true;
        }
    }
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (int k = 0; k < count; ++k) {
        while (p < end && blank(*p)) {
            ++p;
        }
        const bool negative = p < end && *p == '-';
        if (negative) {
            ++p;
        }
        int value = 0;
        int digits = 0;
        while (p < end && *p >= '0' && *p <= '9' && digits < 6) {
            value = value * 10 + (*p++ - '0');
            ++digits;
        }
        if (digits == 0 || (p < end && !blank(*p) && *p != '\r' && *p != '\n')) {
            return false;
        }
        values[k] = negative ? -value : value;
        if (values[k] < MinFileNumber || values[k] > MaxFileNumber) {
            return false;
        }
    }
    while (p < end && blank(*p)) {
        ++p;
    }
    if (p < end && *p == '\r') {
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
    if (m_lines.BytesLeft() > 0 && WellFormedNumbers(values, count)) {
        return true;
    }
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

// The character at position i, a surrogate pair taken whole.
QString CharacterAt(const QString& text, qsizetype i) {
    const bool pair =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    return text.mid(i, pair ? 2 : 1);
}

// Writes value in the print form at p (at most 13 characters); returns the end.
// Most numbers of a file are list indexes and years, so up to four digits are
// written by hand.
char* PrintNumber(char* p, int value) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    *p++ = value < 0 ? '-' : ' ';
    const auto v = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    if (v < 10) {
        *p++ = static_cast<char>('0' + v);
    } else if (v < 100) {
        std::memcpy(p, kPairs + 2 * v, 2);
        p += 2;
    } else if (v < 1000) {
        *p++ = static_cast<char>('0' + v / 100);
        std::memcpy(p, kPairs + 2 * (v % 100), 2);
        p += 2;
    } else if (v < 10000) {
        std::memcpy(p, kPairs + 2 * (v / 100), 2);
        std::memcpy(p + 2, kPairs + 2 * (v % 100), 2);
        p += 4;
    } else {
        p = std::to_chars(p, p + 11, v).ptr;
    }
    *p++ = ' ';
    return p;
}

// Copies text of printable ASCII characters (nearly every field) to out as
// bytes, in one pass the compiler vectorises. Returns false when the text holds
// anything else; out then holds garbage to be written over.
bool CopyPlainText(const char16_t* __restrict in, qsizetype n, char* __restrict out) {
    char16_t any = 0;
    char16_t control = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        out[i] = static_cast<char>(c);
        any |= c;
        control |= static_cast<char16_t>(c < 0x20);
    }
    return any < 0x80 && control == 0;
}

// The message for a field the file cannot hold, or nothing when it can.
template <typename Who>
std::optional<QString> Unencodable(const QString& text, const Who& who, const char* field) {
    const QString line = FoldLineBreaks(text);
    QByteArray scratch(line.size(), Qt::Uninitialized);
    const qsizetype bad = EncodeCp1252(line, scratch.data());
    if (bad < 0) {
        return std::nullopt;
    }
    const QString character = CharacterAt(line, bad);
    const QString code = QString::number(character.toUcs4().value(0), 16).toUpper();
    return QStringLiteral(
               "the %1 of %2 holds the character \"%3\" (U+%4), which a data file cannot "
               "hold; nothing was saved")
        .arg(QLatin1StringView(field), who(), character, code.rightJustified(4, QLatin1Char('0')));
}

// Who a record is, for the messages.
auto RecordName(const char* kind, qsizetype index, const QString& name) {
    return [kind, index, &name] {
        return QStringLiteral("%1 %2 (\"%3\")")
            .arg(QLatin1StringView(kind))
            .arg(index + 1)
            .arg(FoldLineBreaks(name));
    };
}
auto EntryName(size_t list, size_t entry) {
    return [=] {
        return QStringLiteral("entry %1 of the %2 list")
            .arg(entry)
            .arg(QLatin1StringView(kListNames[list]));
    };
}

// Where the bytes of a file go, a piece at a time; false when they could not
// be taken (a write error).
using ByteSink = std::function<bool(QByteArrayView)>;

// Builds the bytes of a file in a buffer of its own and hands them on a piece
// at a time, so even a large data set needs no buffer of the file's size.
// Before each record the caller makes room for everything the record can take,
// so the writes themselves need no checks.
class Writer {
public:
    explicit Writer(const ByteSink& sink) : m_sink(sink), m_buffer(kPiece, Qt::Uninitialized) {
        m_p = m_buffer.data();
        m_end = m_p + m_buffer.size();
    }

    // Room for at most `bytes` more; false when handing on the full buffer failed.
    bool Reserve(qsizetype bytes) {
        if (m_end - m_p >= bytes) {
            return true;
        }
        if (!Flush()) {
            return false;
        }
        if (m_buffer.size() < bytes) {
            m_buffer.resize(bytes);
        }
        m_p = m_buffer.data();
        m_end = m_p + m_buffer.size();
        return true;
    }
    // Hands on what was written.
    bool Flush() {
        const qsizetype used = m_p - m_buffer.data();
        m_p = m_buffer.data();
        return used == 0 || m_sink(QByteArrayView(m_buffer.constData(), used));
    }

    // The room a text line can take: its characters and the line end.
    static qsizetype Room(const QString& text) { return text.size() + 2; }

    // Writes one text line; false when a character cannot be held. The record
    // is named only then, so a good data set costs no text formatting.
    template <typename Who>
    bool Text(const QString& text, const Who& who, const char* field) {
        const qsizetype n = text.size();
        if (CopyPlainText(QStringView(text).utf16(), n, m_p)) {
            m_p += n;
        } else {
            const QString line = FoldLineBreaks(text);  // no longer than text
            if (EncodeCp1252(line, m_p) >= 0) {
                m_error = Unencodable(text, who, field).value_or(QString());
                return false;
            }
            m_p += line.size();
        }
        LineEnd();
        return true;
    }
    // A heading or the comment of a count line (at most 40 characters).
    void Ascii(const char* text) {
        const size_t n = std::strlen(text);
        std::memcpy(m_p, text, n);
        m_p += n;
        LineEnd();
    }
    // A count in plain decimal, then its comment (at most 60 characters in all).
    void Count(qsizetype count, const char* comment) {
        m_p = std::to_chars(m_p, m_p + 20, count).ptr;
        Ascii(comment);
    }
    // "-" and the index in plain decimal (at most 22 characters).
    void Index(qsizetype index) {
        *m_p++ = '-';
        m_p = std::to_chars(m_p, m_p + 19, index).ptr;
        LineEnd();
    }
    // One or two numbers in the print form, back to back (at most 15 or 28).
    void Numbers(int first) {
        m_p = PrintNumber(m_p, first);
        LineEnd();
    }
    void Numbers(int first, int second) {
        m_p = PrintNumber(PrintNumber(m_p, first), second);
        LineEnd();
    }
    const QString& Error() const { return m_error; }

private:
    static constexpr qsizetype kPiece = 256 * 1024;

    void LineEnd() {
        *m_p++ = '\r';
        *m_p++ = '\n';
    }

    const ByteSink& m_sink;
    QByteArray m_buffer;
    char* m_p;
    char* m_end;
    QString m_error;
};

// The most a record takes beside its three text lines: the index line, two
// date lines and up to three number lines, with their line ends.
constexpr qsizetype kRecordRoom = 22 + 2 * 28 + 3 * 15;

template <typename Record>
bool WriteRecordStart(Writer& w, const Record& r, qsizetype i, const char* kind) {
    const auto who = RecordName(kind, i, r.Name);
    if (!w.Reserve(kRecordRoom + Writer::Room(r.Name) + Writer::Room(r.DescriptionFirst) +
                   Writer::Room(r.DescriptionRest))) {
        return false;
    }
    w.Index(i);
    if (!w.Text(r.Name, who, "name")) {
        return false;
    }
    w.Numbers(r.Year1, r.Qualifier1);
    w.Numbers(r.Year2, r.Qualifier2);
    return w.Text(r.DescriptionFirst, who, "description") &&
           w.Text(r.DescriptionRest, who, "description");
}

constexpr const char* kHeadings[] = {"=== FACTIONS", "=== OCCUPATIONS", "=== GROUPS",
                                     "=== NATIONS"};

const CategoryList* ListAt(const TimelineDatabase& db, size_t l) {
    const CategoryList* const lists[] = {&db.Factions, &db.Occupations, &db.Groups, &db.Nations};
    return lists[l];
}

// Writes the data set in the file's format to sink. Returns false when a field
// cannot be held (error then names it) or the sink failed (error stays empty).
bool Encode(const TimelineDatabase& db, const ByteSink& sink, QString& error) {
    Writer w(sink);
    auto failed = [&] {
        error = w.Error();
        return false;
    };
    w.Reserve(160);
    w.Count(db.PeopleCount(), " -- Number of people in file");
    w.Count(db.EventCount(), " -- Number of events in file");
    w.Ascii("==== PEOPLE");
    for (size_t i = 0; i < db.People.size(); ++i) {
        const PersonRecord& p = db.People[i];
        if (!WriteRecordStart(w, p, static_cast<qsizetype>(i), "person")) {
            return failed();
        }
        w.Numbers(p.Faction);
        w.Numbers(p.Occupation);
    }
    if (!w.Reserve(16)) {
        return failed();
    }
    w.Ascii("=== EVENTS");
    for (size_t i = 0; i < db.Events.size(); ++i) {
        const EventRecord& e = db.Events[i];
        if (!WriteRecordStart(w, e, static_cast<qsizetype>(i), "event")) {
            return failed();
        }
        w.Numbers(e.Group);
        w.Numbers(e.Nation1);
        w.Numbers(e.Nation2);
    }
    for (size_t l = 0; l < 4; ++l) {
        if (!w.Reserve(24)) {
            return failed();
        }
        w.Ascii(kHeadings[l]);
        for (size_t k = 1; k <= kListEntries; ++k) {
            const QString& name = ListAt(db, l)->Names[k];
            if (!w.Reserve(22 + Writer::Room(name) + 15)) {
                return failed();
            }
            w.Index(static_cast<qsizetype>(k));
            if (!w.Text(name, EntryName(l, k), "name")) {
                return failed();
            }
            w.Numbers(ListAt(db, l)->Values[k]);
        }
    }
    return w.Flush() || failed();
}

}  // namespace

std::optional<DataFileError> ParseDataFile(QByteArrayView bytes, TimelineDatabase& db) {
    Parser parser(bytes);
    try {
        return parser.Run(db);
    } catch (const std::bad_alloc&) {
        return parser.OutOfMemory();
    }
}

EncodedDataFile EncodeDataFile(const TimelineDatabase& db) {
    EncodedDataFile result;
    qsizetype room = 8192;
    auto add = [&room](const auto& records) {
        for (const auto& r : records) {
            room += kRecordRoom + r.Name.size() + r.DescriptionFirst.size() +
                    r.DescriptionRest.size() + 6;
        }
    };
    add(db.People);
    add(db.Events);
    result.Bytes.reserve(room);
    const ByteSink append = [&result](QByteArrayView piece) {
        result.Bytes.append(piece);
        return true;
    };
    if (!Encode(db, append, result.Error)) {
        result.Bytes.clear();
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
    // The new file is written beside the old one and takes its place only when
    // it is complete: a failed save, or a field the code page cannot hold,
    // leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ui.ShowMessage(QStringLiteral("%1: %2").arg(shownPath, file.errorString()));
        return false;
    }
    const ByteSink write = [&file](QByteArrayView piece) {
        return file.write(piece.data(), piece.size()) == piece.size();
    };
    QString error;
    if (!Encode(db, write, error)) {
        const QString why = error.isEmpty() ? file.errorString() : error;
        file.cancelWriting();
        ui.ShowMessage(QStringLiteral("%1: %2").arg(shownPath, why));
        return false;
    }
    // The file takes its place once the box is closed.
    if (options.ShowSavingMessage) {
        ui.ShowMessage(SavingMessage(db, path));
    }
    if (!file.commit()) {
        ui.ShowMessage(QStringLiteral("%1: %2").arg(shownPath, file.errorString()));
        return false;
    }
    return true;
}
