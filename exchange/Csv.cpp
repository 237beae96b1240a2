#include "Csv.h"

#include <csv.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <vector>

#include "ImportText.h"
#include "core/Codepage1252.h"
#include "core/DataFileReader.h"
#include "core/TextColumns.h"
#include "core/TimelineDatabase.h"

namespace {

// The columns of both kinds; a kind uses the first two or all three category pairs.
enum Column : int {
    ColName,
    ColYear1,
    ColQualifier1,
    ColYear2,
    ColQualifier2,
    ColDescription,
    ColCategory1,
    ColCategory1No,
    ColCategory2,
    ColCategory2No,
    ColCategory3,
    ColCategory3No,
    ColumnCount
};

struct KindColumns {
    std::vector<QString> Names;  // by Column
    int Categories;
};

const KindColumns& ColumnsOf(RecordKind kind) {
    static const KindColumns people{
        {QStringLiteral("name"), QStringLiteral("year1"), QStringLiteral("qualifier1"),
         QStringLiteral("year2"), QStringLiteral("qualifier2"), QStringLiteral("description"),
         QStringLiteral("faction"), QStringLiteral("faction_no"), QStringLiteral("occupation"),
         QStringLiteral("occupation_no")},
        2};
    static const KindColumns events{
        {QStringLiteral("name"), QStringLiteral("year1"), QStringLiteral("qualifier1"),
         QStringLiteral("year2"), QStringLiteral("qualifier2"), QStringLiteral("description"),
         QStringLiteral("group"), QStringLiteral("group_no"), QStringLiteral("nation1"),
         QStringLiteral("nation1_no"), QStringLiteral("nation2"), QStringLiteral("nation2_no")},
        3};
    return kind == RecordKind::People ? people : events;
}

char16_t Code(QChar c) {
    return c.unicode();
}
char16_t Code(char c) {
    return static_cast<unsigned char>(c);
}

// A text a spreadsheet would take for a formula or a command: it starts,
// after any apostrophes, with =, +, -, @, a tab or a carriage return. Such a
// text field is written with one more apostrophe in front, which spreadsheets
// show as the start of plain text, and the import takes one off again; the
// apostrophes already there count, so that every text comes back as it went.
template <typename Text>
bool StartsLikeFormula(const Text& text) {
    qsizetype at = 0;
    while (at < text.size() && Code(text[at]) == u'\'') {
        ++at;
    }
    if (at == text.size()) {
        return false;
    }
    const char16_t c = Code(text[at]);
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// The bytes of a text field as its writer meant them: without the apostrophe
// the export put in front of a text that starts like a formula.
QByteArrayView Unguarded(QByteArrayView bytes) {
    return !bytes.isEmpty() && bytes[0] == '\'' && StartsLikeFormula(bytes) ? bytes.sliced(1)
                                                                            : bytes;
}

// ---- Writing ----

// Appends fields to one CSV text, encoding straight into its buffer.
class CsvWriter {
public:
    explicit CsvWriter(qsizetype expected) { m_out.reserve(expected); }

    void Text(QStringView text) {
        Separate();
        if (AppendPlain(text)) {
            return;
        }
        bool quote = !text.isEmpty() && (IsBlank(text.front()) || IsBlank(text.back()));
        for (QChar c : text) {
            if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
                quote = true;
                break;
            }
        }
        if (!quote) {
            Encode(text);
            return;
        }
        m_out += '"';
        qsizetype from = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'"') {
                Encode(text.sliced(from, i + 1 - from));
                m_out += '"';
                from = i + 1;
            }
        }
        Encode(text.sliced(from));
        m_out += '"';
    }
    // A name, a description or a category name: guarded when it starts like
    // a formula. Numbers, qualifiers and header words are written as they are.
    void TextField(QStringView text) {
        if (StartsLikeFormula(text)) {
            Text(QString(QLatin1Char('\'') + text));
        } else {
            Text(text);
        }
    }
    void Number(long long value) {
        Separate();
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_out.append(digits, end - digits);
    }
    void EndRow() {
        m_out += "\r\n";
        m_first = true;
    }
    QByteArray Take() { return std::move(m_out); }

private:
    static bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
    // The usual field, ASCII that needs no quotes, copied in one pass. False,
    // with nothing written, for any other.
    bool AppendPlain(QStringView text) {
        if (!text.isEmpty() && (IsBlank(text.front()) || IsBlank(text.back()))) {
            return false;
        }
        const qsizetype at = m_out.size();
        m_out.resize(at + text.size());
        char* out = m_out.data() + at;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= 0x80 || u == u',' || u == u'"' || u == u'\r' || u == u'\n') {
                m_out.truncate(at);
                return false;
            }
            *out++ = static_cast<char>(u);
        }
        return true;
    }
    void Separate() {
        if (!m_first) {
            m_out += ',';
        }
        m_first = false;
    }
    void Encode(QStringView text) {
        // Most names and descriptions are plain ASCII: copied as they are.
        qsizetype ascii = 0;
        while (ascii < text.size() && text[ascii].unicode() < 0x80) {
            ++ascii;
        }
        const qsizetype at = m_out.size();
        const qsizetype rest = text.size() - ascii;
        m_out.resize(at + ascii + (rest > 0 ? m_encoder.requiredSpace(rest) : 0));
        char* out = m_out.data() + at;
        for (qsizetype i = 0; i < ascii; ++i) {
            *out++ = static_cast<char>(text[i].unicode());
        }
        if (rest > 0) {
            out = m_encoder.appendToBuffer(out, text.sliced(ascii));
        }
        m_out.truncate(out - m_out.constData());
    }

    QByteArray m_out;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    bool m_first = true;
};

template <typename Record>
void WriteCommon(CsvWriter& w, const Record& r) {
    w.TextField(r.Name);
    w.Number(r.Year1);
    w.Text(QualifierText(r.Qualifier1));
    w.Number(r.Year2);
    w.Text(QualifierText(r.Qualifier2));
    if (r.DescriptionRest == u" ") {
        w.TextField(r.DescriptionFirst);
    } else {
        w.TextField(QString(r.DescriptionFirst + QStringLiteral("\r\n") + r.DescriptionRest));
    }
}

void WriteCategory(CsvWriter& w, const CategoryList& list, int index) {
    w.TextField(CategoryList::InRange(index) ? QStringView(list.Names[static_cast<size_t>(index)])
                                             : QStringView());
    w.Number(index);
}

// ---- Reading ----

}  // namespace

qsizetype RecordsToExpect(qsizetype bytes, qsizetype lines) {
    return std::min(lines, bytes / 32);
}

namespace {

// Where a field's bytes stand in the row buffer, and the line it started on.
struct Field {
    qsizetype Start = 0;
    qsizetype Size = 0;
    int Line = 0;
};

std::optional<long long> WholeNumberBytes(QByteArrayView bytes);

std::optional<int> QualifierValue(QByteArrayView bytes) {
    const QByteArrayView t = bytes.trimmed();
    if (t.isEmpty() || t.compare("known", Qt::CaseInsensitive) == 0) {
        return Known;
    }
    if (t.compare("approx", Qt::CaseInsensitive) == 0) {
        return Approx;
    }
    if (t.compare("reign", Qt::CaseInsensitive) == 0) {
        return Reign;
    }
    const auto number = WholeNumberBytes(t);
    if (number && *number >= MinFileNumber && *number <= MaxFileNumber) {
        return static_cast<int>(*number);
    }
    return std::nullopt;
}

// A whole number written in ASCII digits with an optional sign and blanks around.
std::optional<long long> WholeNumberBytes(QByteArrayView bytes) {
    const QByteArrayView t = bytes.trimmed();
    qsizetype i = 0;
    const bool negative = !t.isEmpty() && t[0] == '-';
    if (!t.isEmpty() && (t[0] == '-' || t[0] == '+')) {
        ++i;
    }
    if (i == t.size() || t.size() - i > 12) {
        return std::nullopt;
    }
    long long value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (t[i] - '0');
    }
    return negative ? -value : value;
}

}  // namespace

// Reads the text of a CSV file, fed in one piece or many.
class CsvReader {
public:
    CsvReader(const TimelineDatabase& db, RecordKind kind, bool utf8)
        : m_kind(kind), m_columns(ColumnsOf(kind)), m_utf8(utf8), m_batch(StartBatch(db)) {
        m_index.fill(-1);
        if (csv_init(&m_parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
            FailLine(1, QStringLiteral("out of memory"));
        }
        // Blanks belong to the field, as in RFC 4180; they are trimmed only
        // where a number or a category name is read.
        csv_set_space_func(&m_parser, [](unsigned char) { return 0; });
        if (kind == RecordKind::People) {
            m_lists.emplace_back(m_batch.Factions, FactionsInUse(db));
            m_lists.emplace_back(m_batch.Occupations, OccupationsInUse(db));
            m_listData = {&m_batch.Factions, &m_batch.Occupations};
            m_listNames = {QStringLiteral("Factions"), QStringLiteral("Occupations")};
        } else {
            m_lists.emplace_back(m_batch.Groups, GroupsInUse(db));
            m_lists.emplace_back(m_batch.Nations, NationsInUse(db));
            m_listData = {&m_batch.Groups, &m_batch.Nations};
            m_listNames = {QStringLiteral("Groups"), QStringLiteral("Nations")};
        }
    }

    ~CsvReader() { csv_free(&m_parser); }
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // Makes room for about this many records at once.
    void Expect(qsizetype records);
    // The next piece of the text (without a byte-order mark); last says that
    // no piece follows. False once an error has ended the reading.
    bool Add(QByteArrayView piece, bool last);
    ImportOutcome Finish();

private:
    static void OnField(void* data, size_t length, void* self) {
        auto* reader = static_cast<CsvReader*>(self);
        const auto size = static_cast<qsizetype>(length);
        if (!reader->m_error.isEmpty()) {
            return;
        }
        if (size > MaxDataFileSize &&
            reader->CharactersIn(QByteArrayView(static_cast<const char*>(data), size)) >
                MaxDataFileSize) {
            reader->Fail(reader->m_fieldLine, static_cast<int>(reader->m_row.size()) + 1,
                         QStringLiteral("the field holds more than the %1 MiB of text a data "
                                        "file can have")
                             .arg(QString::number(MaxDataFileSize / (1024 * 1024))));
            return;
        }
        reader->m_row.push_back({reader->m_rowBytes.size(), size, reader->m_fieldLine});
        reader->m_rowBytes.append(static_cast<const char*>(data), size);
        reader->m_fieldLine = reader->m_line;
    }
    static void OnRowEnd(int, void* self) {
        auto* reader = static_cast<CsvReader*>(self);
        reader->EndRow();
        reader->m_betweenRecords = true;
    }

    void EndRow();
    bool ReadHeader();
    bool ReadRecord();
    void Fail(int line, int column, const QString& what) {
        if (m_error.isEmpty()) {
            m_error = QStringLiteral("line %1: column %2: %3")
                          .arg(QString::number(line), QString::number(column), what);
        }
    }
    void FailLine(int line, const QString& what) {
        if (m_error.isEmpty()) {
            m_error = QStringLiteral("line %1: %2").arg(QString::number(line), what);
        }
    }

    QByteArrayView FieldBytes(size_t at) const {
        const Field& f = m_row[at];
        return QByteArrayView(m_rowBytes).sliced(f.Start, f.Size);
    }
    QByteArrayView Bytes(int column) const {
        const int at = m_index[static_cast<size_t>(column)];
        if (at < 0 || at >= static_cast<int>(m_row.size())) {
            return {};
        }
        return FieldBytes(static_cast<size_t>(at));
    }
    QString Decode(QByteArrayView bytes) const {
        return m_utf8 ? QString::fromUtf8(bytes) : DecodeCp1252(bytes);
    }
    QString Text(int column) const { return Decode(Bytes(column)); }
    // A name, a description or a category name, without the export's guard.
    QString TextField(int column) const { return Decode(Unguarded(Bytes(column))); }
    DescriptionParts Description() const { return SplitDescription(TextField(ColDescription)); }
    int LineOf(int column) const {
        const int at = m_index[static_cast<size_t>(column)];
        if (at < 0 || at >= static_cast<int>(m_row.size())) {
            return m_recordLine;
        }
        return m_row[static_cast<size_t>(at)].Line;
    }
    // 1-based position in the row of a column, or the position after the last
    // one for a column the file does not have.
    int Position(int column) const {
        const int at = m_index[static_cast<size_t>(column)];
        return at < 0 ? static_cast<int>(m_header) + 1 : at + 1;
    }
    QString NameOf(int column) const { return m_columns.Names[static_cast<size_t>(column)]; }
    // The number of characters the bytes decode to.
    qsizetype CharactersIn(QByteArrayView bytes) const {
        if (!m_utf8) {
            return bytes.size();
        }
        qsizetype count = 0;
        for (const char c : bytes) {
            count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        return count;
    }

    bool Storable(int column, const QString& text) {
        if (const auto bad = FirstUnstorable(text)) {
            Fail(LineOf(column), Position(column),
                 *bad + QStringLiteral(" cannot be stored in the data file"));
            return false;
        }
        return true;
    }
    // The trimmed names of a list as the file would write them; slot is the
    // category's place among the record's categories.
    const std::array<QByteArray, CategoryCapacity>& EncodedNames(size_t slot,
                                                                 const CategoryList& list) {
        auto& names = m_encodedNames[slot];
        if (!names) {
            names.emplace();
            for (size_t k = 1; k < CategoryCapacity; ++k) {
                const QString name = list.Names[k].trimmed();
                if (m_utf8) {
                    (*names)[k] = name.toUtf8();
                } else if (AppendCp1252((*names)[k], name) >= 0) {
                    (*names)[k].clear();
                }
            }
        }
        return *names;
    }
    std::optional<int> Year(int column);
    std::optional<int> Qualifier(int column);
    std::optional<int> Category(int nameColumn);
    void Line(QByteArrayView part, bool ends);
    void Feed(QByteArrayView piece);
    bool SettleNewNames();

    csv_parser m_parser{};
    RecordKind m_kind;
    const KindColumns& m_columns;
    bool m_utf8;
    ImportBatch m_batch;
    // The two lists of the kind (a person's faction and occupation; an
    // event's group, and the nations of both its nation columns).
    std::vector<ListFiller> m_lists;
    std::array<const CategoryList*, 2> m_listData{};
    QStringList m_listNames;
    qint64 m_leastSize = 0;  // the fewest bytes the records so far add to the data file
    qint64 m_headerBytes = 0;
    std::array<int, ColumnCount> m_index{};  // field position of each column, -1 when absent
    size_t m_header = 0;                     // number of columns in the header row
    bool m_haveHeader = false;
    std::vector<Field> m_row;
    QByteArray m_rowBytes;
    std::array<std::optional<std::array<QByteArray, CategoryCapacity>>, 3> m_encodedNames;
    int m_line = 1;
    int m_recordLine = 1;
    int m_fieldLine = 1;
    bool m_betweenRecords = true;
    bool m_midLine = false;  // the last piece ended inside a line
    bool m_heldCr = false;   // the last piece ended with a CR, maybe half of CR LF
    QString m_error;
};

void CsvReader::Expect(qsizetype records) {
    if (m_kind == RecordKind::People) {
        m_batch.People.reserve(static_cast<size_t>(records));
    } else {
        m_batch.Events.reserve(static_cast<size_t>(records));
    }
}

// The text is fed a line at a time, so that every field knows the line it
// started on. A line ends with CR LF, LF or CR alone; a line cut between two
// pieces goes in as two parts.
void CsvReader::Line(QByteArrayView part, bool ends) {
    if (!m_midLine && m_betweenRecords && part != "\n" && part != "\r\n" && part != "\r") {
        m_betweenRecords = false;
        m_recordLine = m_line;
        m_fieldLine = m_line;
    }
    Feed(part);
    m_midLine = !ends;
    if (ends) {
        ++m_line;
    }
}

bool CsvReader::Add(QByteArrayView bytes, bool last) {
    qsizetype pos = 0;
    if (m_heldCr && m_error.isEmpty()) {
        m_heldCr = false;
        const bool lf = !bytes.isEmpty() && bytes[0] == '\n';
        Line(lf ? QByteArrayView("\r\n") : QByteArrayView("\r"), true);
        pos = lf ? 1 : 0;
    }
    qsizetype nextCr = -2;  // -2: not looked for yet; -1: none left
    qsizetype nextLf = -2;
    while (pos < bytes.size() && m_error.isEmpty()) {
        if (nextCr != -1 && nextCr < pos) {
            nextCr = bytes.indexOf('\r', pos);
        }
        if (nextLf != -1 && nextLf < pos) {
            nextLf = bytes.indexOf('\n', pos);
        }
        if (nextCr < 0 && nextLf < 0) {
            Line(bytes.sliced(pos), last);  // the rest of the line comes in the next piece
            break;
        }
        if (nextCr >= 0 && (nextLf < 0 || nextCr < nextLf)) {
            if (nextCr + 1 == bytes.size() && !last) {
                // CR alone or the first half of CR LF: the next piece tells.
                if (nextCr > pos) {
                    Line(bytes.sliced(pos, nextCr - pos), false);
                }
                m_heldCr = true;
                break;
            }
            const qsizetype end = nextCr + (nextLf == nextCr + 1 ? 2 : 1);
            Line(bytes.sliced(pos, end - pos), true);
            pos = end;
        } else {
            Line(bytes.sliced(pos, nextLf + 1 - pos), true);
            pos = nextLf + 1;
        }
    }
    return m_error.isEmpty();
}

ImportOutcome CsvReader::Finish() {
    if (m_heldCr && m_error.isEmpty()) {
        m_heldCr = false;
        Line("\r", true);
    }
    if (m_error.isEmpty() && csv_fini(&m_parser, OnField, OnRowEnd, this) != 0) {
        Fail(m_recordLine, static_cast<int>(m_row.size()) + 1,
             QStringLiteral("a quoted field is not closed before the end of the file"));
    }
    if (m_error.isEmpty() && !m_haveHeader) {
        FailLine(1, QStringLiteral("the file is empty: the first row must name the columns"));
    }
    if (m_error.isEmpty()) {
        SettleNewNames();
    }
    if (!m_error.isEmpty()) {
        return {std::nullopt, m_error};
    }
    return {std::move(m_batch), {}};
}

// A long line goes in pieces, so that a file that does not start with a row of
// column names is told as soon as its first row has run too long.
void CsvReader::Feed(QByteArrayView line) {
    constexpr qsizetype kPiece = 64 * 1024;
    // Far more than any header row of the columns above.
    constexpr qint64 kLongestHeader = 64 * 1024;
    for (qsizetype at = 0; at < line.size() && m_error.isEmpty(); at += kPiece) {
        const QByteArrayView piece = line.sliced(at, std::min(kPiece, line.size() - at));
        if (!m_haveHeader) {
            m_headerBytes += piece.size();
            if (m_headerBytes > kLongestHeader) {
                FailLine(m_recordLine,
                         QStringLiteral("the first row runs past %1 bytes: a CSV file starts "
                                        "with a row of column names")
                             .arg(QString::number(kLongestHeader)));
                return;
            }
        }
        const size_t used = csv_parse(&m_parser, piece.data(), static_cast<size_t>(piece.size()),
                                      OnField, OnRowEnd, this);
        if (used != static_cast<size_t>(piece.size())) {
            Fail(m_line, static_cast<int>(m_row.size()) + 1,
                 csv_error(&m_parser) == CSV_EPARSE
                     ? QStringLiteral("a quote stands where it cannot (a field with a quote "
                                      "must be quoted whole, and its quotes doubled)")
                     : QStringLiteral("out of memory"));
        }
    }
}

void CsvReader::EndRow() {
    if (m_error.isEmpty()) {
        if (!m_haveHeader) {
            ReadHeader();
        } else {
            ReadRecord();
        }
    }
    m_row.clear();
    m_rowBytes.clear();
}

bool CsvReader::ReadHeader() {
    m_haveHeader = true;
    m_header = m_row.size();
    for (size_t i = 0; i < m_row.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        const QString name = Decode(FieldBytes(i)).trimmed().toLower();
        int column = -1;
        for (size_t c = 0; c < m_columns.Names.size(); ++c) {
            if (m_columns.Names[c] == name) {
                column = static_cast<int>(c);
            }
        }
        if (column < 0) {
            Fail(m_row[i].Line, position,
                 QStringLiteral("unknown column %1 (the columns are: %2)")
                     .arg(Quoted(name), QStringList(m_columns.Names.begin(), m_columns.Names.end())
                                            .join(QStringLiteral(", "))));
            return false;
        }
        if (m_index[static_cast<size_t>(column)] >= 0) {
            Fail(m_row[i].Line, position, QStringLiteral("the column %1 appears twice").arg(name));
            return false;
        }
        m_index[static_cast<size_t>(column)] = static_cast<int>(i);
    }
    for (int required : {ColName, ColYear1}) {
        if (m_index[static_cast<size_t>(required)] < 0) {
            FailLine(m_recordLine,
                     QStringLiteral("the header row has no %1 column").arg(NameOf(required)));
            return false;
        }
    }
    return true;
}

std::optional<int> CsvReader::Year(int column) {
    const QByteArrayView bytes = Bytes(column);
    if (bytes.trimmed().isEmpty()) {
        Fail(LineOf(column), Position(column), QStringLiteral("%1 is empty").arg(NameOf(column)));
        return std::nullopt;
    }
    const auto number = WholeNumberBytes(bytes);
    if (!number) {
        Fail(LineOf(column), Position(column),
             QStringLiteral("%1 %2 is not a whole number")
                 .arg(NameOf(column), Quoted(Text(column))));
        return std::nullopt;
    }
    if (*number < LowestYear || *number > HighestYear) {
        Fail(LineOf(column), Position(column),
             QStringLiteral("%1 %2 is outside %3 .. %4")
                 .arg(NameOf(column), QString::number(*number), QString::number(LowestYear),
                      QString::number(HighestYear)));
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

std::optional<int> CsvReader::Qualifier(int column) {
    const auto value = QualifierValue(Bytes(column));
    if (!value) {
        Fail(LineOf(column), Position(column),
             QStringLiteral("%1 %2 is not known, approx, reign or a number")
                 .arg(NameOf(column), Quoted(Text(column))));
    }
    return value;
}

std::optional<int> CsvReader::Category(int nameColumn) {
    const auto slot = static_cast<size_t>((nameColumn - ColCategory1) / 2);
    ListFiller& filler = m_lists[std::min<size_t>(slot, 1)];
    const CategoryList& list = *m_listData[std::min<size_t>(slot, 1)];
    const int numberColumn = nameColumn + 1;
    const QByteArrayView numberBytes = Bytes(numberColumn);
    std::optional<int> number;
    if (!numberBytes.trimmed().isEmpty()) {
        const auto n = WholeNumberBytes(numberBytes);
        if (!n || *n < 0 || *n >= CategoryCapacity) {
            Fail(LineOf(numberColumn), Position(numberColumn),
                 QStringLiteral("%1 %2 is not a number from 0 to %3")
                     .arg(NameOf(numberColumn), Quoted(Text(numberColumn)),
                          QString::number(CategoryCapacity - 1)));
            return std::nullopt;
        }
        number = static_cast<int>(*n);
    }
    // The record takes the entry of its number.
    auto byNumber = [&filler, &number] {
        filler.Use(number.value_or(0));
        return number.value_or(0);
    };

    const QByteArrayView nameBytes = Unguarded(Bytes(nameColumn)).trimmed();
    if (nameBytes.isEmpty()) {
        return byNumber();
    }
    // The usual case, a file this program wrote: the number's entry has the
    // name exactly, byte for byte.
    if (number && *number > 0 &&
        nameBytes == EncodedNames(slot, list)[static_cast<size_t>(*number)]) {
        return byNumber();
    }
    const QString name = TextField(nameColumn).trimmed();
    if (name.isEmpty()) {
        return byNumber();
    }
    // A number naming the same entry keeps it, so that two entries of the same
    // name come back as they went out.
    if (number && *number > 0 &&
        list.Names[static_cast<size_t>(*number)].trimmed().compare(name, Qt::CaseInsensitive) ==
            0) {
        return byNumber();
    }
    if (!Storable(nameColumn, name)) {
        return std::nullopt;
    }
    const auto found = filler.Find(name, LineOf(nameColumn), Position(nameColumn));
    if (!found) {
        Fail(LineOf(nameColumn), Position(nameColumn),
             NoFreeEntry(m_listNames[static_cast<qsizetype>(std::min<size_t>(slot, 1))],
                         Quoted(name)));
    }
    return found;
}

bool CsvReader::SettleNewNames() {
    bool named = false;
    for (size_t l = 0; l < m_lists.size(); ++l) {
        const ListFiller::NewName* left = m_lists[l].Settle();
        if (left == nullptr) {
            continue;
        }
        if (left->Column == 0) {
            FailLine(left->Line, NoEntryForUnknown());
        } else {
            Fail(left->Line, left->Column,
                 NoFreeEntry(m_listNames[static_cast<qsizetype>(l)], Quoted(left->Name)));
        }
        return false;
    }
    for (const ListFiller& filler : m_lists) {
        named = named || filler.HasNewNames();
    }
    if (!named) {
        return true;
    }
    const ListFiller& first = m_lists[0];
    const ListFiller& second = m_lists[1];
    for (PersonRecord& p : m_batch.People) {
        p.Faction = first.EntryOf(p.Faction);
        p.Occupation = second.EntryOf(p.Occupation);
    }
    for (EventRecord& e : m_batch.Events) {
        e.Group = first.EntryOf(e.Group);
        e.Nation1 = second.EntryOf(e.Nation1);
        e.Nation2 = second.EntryOf(e.Nation2);
    }
    return true;
}

bool CsvReader::ReadRecord() {
    bool anything = false;
    for (const Field& f : m_row) {
        anything = anything || f.Size > 0;
    }
    if (!anything) {
        return true;  // a row of empty fields, as spreadsheets leave at the end
    }
    if (m_row.size() > m_header) {
        Fail(m_row[m_header].Line, static_cast<int>(m_header) + 1,
             QStringLiteral("the row has more fields than the header row has columns (%1)")
                 .arg(QString::number(m_header)));
        return false;
    }

    const QString name = FoldLineBreaks(TextField(ColName));
    if (!Storable(ColName, name)) {
        return false;
    }
    const auto year1 = Year(ColYear1);
    if (!year1) {
        return false;
    }
    std::optional<int> year2 = year1;
    if (!Bytes(ColYear2).trimmed().isEmpty()) {
        year2 = Year(ColYear2);
        if (!year2) {
            return false;
        }
    }
    const auto qualifier1 = Qualifier(ColQualifier1);
    const auto qualifier2 = Qualifier(ColQualifier2);
    if (!qualifier1 || !qualifier2) {
        return false;
    }
    const DescriptionParts description = Description();
    if (!Storable(ColDescription, description.First) ||
        !Storable(ColDescription, description.Rest)) {
        return false;
    }

    // What people and events share.
    TimelineRecord common;
    common.Name = name;
    common.Year1 = *year1;
    common.Year2 = *year2;
    common.Qualifier1 = *qualifier1;
    common.Qualifier2 = *qualifier2;
    common.DescriptionFirst = description.First;
    common.DescriptionRest = description.Rest;

    if (m_kind == RecordKind::People) {
        PersonRecord p;
        static_cast<TimelineRecord&>(p) = std::move(common);
        const auto faction = Category(ColCategory1);
        if (!faction) {
            return false;
        }
        auto occupation = Category(ColCategory2);
        if (!occupation) {
            return false;
        }
        // Without an occupation a person would never be selected.
        if (*occupation == 0) {
            occupation = m_lists[1].Find(QString::fromUtf16(UnknownOccupation), m_recordLine, 0);
            if (!occupation) {
                FailLine(m_recordLine, NoEntryForUnknown());
                return false;
            }
        }
        // A person without a faction is in the first, as on loading.
        if (*faction == 0) {
            m_lists[0].Use(1);
        }
        p.Faction = *faction == 0 ? 1 : *faction;
        p.Occupation = *occupation;
        m_leastSize += LeastSavedSize(p, PersonLines);
        m_batch.People.push_back(std::move(p));
    } else {
        EventRecord e;
        static_cast<TimelineRecord&>(e) = std::move(common);
        const auto group = Category(ColCategory1);
        if (!group) {
            return false;
        }
        const auto nation1 = Category(ColCategory2);
        if (!nation1) {
            return false;
        }
        const auto nation2 = Category(ColCategory3);
        if (!nation2) {
            return false;
        }
        e.Group = *group;
        e.Nation1 = *nation1;
        e.Nation2 = *nation2;
        m_leastSize += LeastSavedSize(e, EventLines);
        m_batch.Events.push_back(std::move(e));
    }
    // The records alone would make a data file too large to save: stop before
    // the rest of the file takes its share of memory too.
    if (m_leastSize > MaxDataFileSize) {
        FailLine(m_recordLine, QStringLiteral("the records up to this line would make a data file "
                                              "larger than the %1 MiB a data file can have")
                                   .arg(QString::number(MaxDataFileSize / (1024 * 1024))));
        return false;
    }
    return true;
}

QString QualifierText(int qualifier) {
    switch (qualifier) {
        case Known:
            return QStringLiteral("known");
        case Approx:
            return QStringLiteral("approx");
        case Reign:
            return QStringLiteral("reign");
        default:
            return QString::number(qualifier);
    }
}

QByteArray ExportCsv(const TimelineDatabase& db, RecordKind kind) {
    const bool people = kind == RecordKind::People;
    CsvWriter w(128 + (people ? db.PeopleCount() : db.EventCount()) * 112);
    for (const QString& name : ColumnsOf(kind).Names) {
        w.Text(name);
    }
    w.EndRow();
    if (people) {
        for (const PersonRecord& p : db.People) {
            WriteCommon(w, p);
            WriteCategory(w, db.Factions, p.Faction);
            WriteCategory(w, db.Occupations, p.Occupation);
            w.EndRow();
        }
    } else {
        for (const EventRecord& e : db.Events) {
            WriteCommon(w, e);
            WriteCategory(w, db.Groups, e.Group);
            WriteCategory(w, db.Nations, e.Nation1);
            WriteCategory(w, db.Nations, e.Nation2);
            w.EndRow();
        }
    }
    return w.Take();
}

QByteArray ContemporariesCsv(const TimelineDatabase& db, const ContemporaryList& answer) {
    CsvWriter w(64 + static_cast<qsizetype>(answer.People.size() + answer.Events.size()) * 48);
    for (const char16_t* name :
         {u"kind", u"name", u"year1", u"year2", u"overlap_from", u"overlap_to", u"overlap_years"}) {
        w.Text(QStringView(name));
    }
    w.EndRow();
    const auto rows = [&w](const auto& records, const std::vector<Contemporary>& list,
                           QStringView kind) {
        for (const Contemporary& c : list) {
            const auto& r = records[static_cast<size_t>(c.Record)];
            w.Text(kind);
            w.TextField(r.Name);
            w.Number(r.Year1);
            w.Number(r.Year2);
            w.Number(c.Shared.From);
            w.Number(c.Shared.To);
            w.Number(c.Shared.Years());
            w.EndRow();
        }
    };
    rows(db.People, answer.People, u"person");
    rows(db.Events, answer.Events, u"event");
    return w.Take();
}

ImportOutcome ReadCsv(QByteArrayView bytes, const TimelineDatabase& db, RecordKind kind) {
    const QByteArrayView body = WithoutUtf8Bom(bytes);
    CsvReader reader(db, kind, IsValidUtf8(body));
    reader.Expect(RecordsToExpect(body.size(), std::max(body.count('\n'), body.count('\r'))));
    reader.Add(body, true);
    return reader.Finish();
}

CsvPieceReader::CsvPieceReader(const TimelineDatabase& db, RecordKind kind, bool utf8,
                               qsizetype records)
    : m_reader(std::make_unique<CsvReader>(db, kind, utf8)) {
    m_reader->Expect(records);
}

CsvPieceReader::~CsvPieceReader() = default;

bool CsvPieceReader::Add(QByteArrayView piece) {
    return m_reader->Add(piece, false);
}

ImportOutcome CsvPieceReader::Finish() {
    return m_reader->Finish();
}
