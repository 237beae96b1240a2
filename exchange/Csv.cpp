#include "Csv.h"

#include <csv.h>

#include <QStringDecoder>

#include <array>
#include <vector>

#include "ImportText.h"
#include "core/Codepage1252.h"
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

// ---- Writing ----

void AppendField(QByteArray& out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    bool quote = !bytes.isEmpty() && (bytes.front() == ' ' || bytes.front() == '\t' ||
                                      bytes.back() == ' ' || bytes.back() == '\t');
    for (char c : bytes) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        out += bytes;
        return;
    }
    out += '"';
    for (char c : bytes) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

void AppendRow(QByteArray& out, const std::vector<QString>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendField(out, fields[i]);
    }
    out += "\r\n";
}

QString DescriptionText(const QString& first, const QString& rest) {
    if (rest == QStringLiteral(" ")) {
        return first;
    }
    return first + QStringLiteral("\r\n") + rest;
}

template <typename Record>
std::vector<QString> CommonFields(const Record& r) {
    return {r.Name,
            QString::number(r.Year1),
            QualifierText(r.Qualifier1),
            QString::number(r.Year2),
            QualifierText(r.Qualifier2),
            DescriptionText(r.DescriptionFirst, r.DescriptionRest)};
}

void AddCategory(std::vector<QString>& fields, const CategoryList& list, int index) {
    fields.push_back(list.Name(index));
    fields.push_back(QString::number(index));
}

// ---- Reading ----

std::optional<int> QualifierValue(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.isEmpty()) {
        return Known;
    }
    if (t.compare(u"known", Qt::CaseInsensitive) == 0) {
        return Known;
    }
    if (t.compare(u"approx", Qt::CaseInsensitive) == 0) {
        return Approx;
    }
    if (t.compare(u"reign", Qt::CaseInsensitive) == 0) {
        return Reign;
    }
    const auto number = WholeNumber(t);
    if (number && *number >= MinFileNumber && *number <= MaxFileNumber) {
        return static_cast<int>(*number);
    }
    return std::nullopt;
}

struct Field {
    QByteArray Bytes;
    int Line = 0;
};

class CsvReader {
public:
    CsvReader(const TimelineDatabase& db, RecordKind kind, bool utf8)
        : m_kind(kind), m_columns(ColumnsOf(kind)), m_utf8(utf8), m_batch(StartBatch(db)) {
        m_index.fill(-1);
    }

    ImportOutcome Read(QByteArrayView bytes);

private:
    static void OnField(void* data, size_t length, void* self) {
        auto* reader = static_cast<CsvReader*>(self);
        reader->m_row.push_back(
            {QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(length)),
             reader->m_fieldLine});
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

    QString Text(int column) const {
        const int at = m_index[static_cast<size_t>(column)];
        if (at < 0 || at >= static_cast<int>(m_row.size())) {
            return {};
        }
        const QByteArray& bytes = m_row[static_cast<size_t>(at)].Bytes;
        return m_utf8 ? QString::fromUtf8(bytes) : DecodeCp1252(bytes);
    }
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

    bool Storable(int column, const QString& text) {
        if (const auto bad = FirstUnstorable(text)) {
            Fail(LineOf(column), Position(column),
                 QStringLiteral("the character %1 (U+%2) cannot be stored in the data file")
                     .arg(QString(*bad), QStringLiteral("%1")
                                             .arg(bad->unicode(), 4, 16, QLatin1Char('0'))
                                             .toUpper()));
            return false;
        }
        return true;
    }
    std::optional<int> Year(int column);
    std::optional<int> Qualifier(int column);
    std::optional<int> Category(CategoryList& list, const QString& listName, int nameColumn);

    RecordKind m_kind;
    const KindColumns& m_columns;
    bool m_utf8;
    ImportBatch m_batch;
    std::array<int, ColumnCount> m_index{};  // field position of each column, -1 when absent
    size_t m_header = 0;                     // number of columns in the header row
    bool m_haveHeader = false;
    std::vector<Field> m_row;
    int m_line = 1;
    int m_recordLine = 1;
    int m_fieldLine = 1;
    bool m_betweenRecords = true;
    QString m_error;
};

ImportOutcome CsvReader::Read(QByteArrayView bytes) {
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        return {std::nullopt, QStringLiteral("out of memory")};
    }
    // Blanks belong to the field, as in RFC 4180; they are trimmed only where
    // a number or a category name is read.
    csv_set_space_func(&parser, [](unsigned char) { return 0; });

    // Fed a line at a time, so that every field knows the line it started on.
    qsizetype pos = 0;
    while (pos < bytes.size() && m_error.isEmpty()) {
        qsizetype end = bytes.indexOf('\n', pos);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArrayView chunk = bytes.sliced(pos, end - pos);
        if (m_betweenRecords && chunk != "\n" && chunk != "\r\n") {
            m_betweenRecords = false;
            m_recordLine = m_line;
            m_fieldLine = m_line;
        }
        const size_t used = csv_parse(&parser, chunk.data(), static_cast<size_t>(chunk.size()),
                                      OnField, OnRowEnd, this);
        if (used != static_cast<size_t>(chunk.size())) {
            Fail(m_line, static_cast<int>(m_row.size()) + 1,
                 csv_error(&parser) == CSV_EPARSE
                     ? QStringLiteral("a quote stands where it cannot (a field with a quote "
                                      "must be quoted whole, and its quotes doubled)")
                     : QStringLiteral("out of memory"));
        }
        pos = end;
        ++m_line;
    }
    if (m_error.isEmpty() && csv_fini(&parser, OnField, OnRowEnd, this) != 0) {
        Fail(m_recordLine, static_cast<int>(m_row.size()) + 1,
             QStringLiteral("a quoted field is not closed before the end of the file"));
    }
    csv_free(&parser);
    if (m_error.isEmpty() && !m_haveHeader) {
        FailLine(1, QStringLiteral("the file is empty: the first row must name the columns"));
    }
    if (!m_error.isEmpty()) {
        return {std::nullopt, m_error};
    }
    return {std::move(m_batch), {}};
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
}

bool CsvReader::ReadHeader() {
    m_haveHeader = true;
    m_header = m_row.size();
    for (size_t i = 0; i < m_row.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        QString name = m_utf8 ? QString::fromUtf8(m_row[i].Bytes) : DecodeCp1252(m_row[i].Bytes);
        name = name.trimmed().toLower();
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
    const QString text = Text(column);
    if (text.trimmed().isEmpty()) {
        Fail(LineOf(column), Position(column), QStringLiteral("%1 is empty").arg(NameOf(column)));
        return std::nullopt;
    }
    const auto number = WholeNumber(text);
    if (!number) {
        Fail(LineOf(column), Position(column),
             QStringLiteral("%1 %2 is not a whole number").arg(NameOf(column), Quoted(text)));
        return std::nullopt;
    }
    if (*number < LowestImportYear || *number > HighestImportYear) {
        Fail(LineOf(column), Position(column),
             QStringLiteral("%1 %2 is outside %3 .. %4")
                 .arg(NameOf(column), QString::number(*number), QString::number(LowestImportYear),
                      QString::number(HighestImportYear)));
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

std::optional<int> CsvReader::Qualifier(int column) {
    const QString text = Text(column);
    const auto value = QualifierValue(text);
    if (!value) {
        Fail(LineOf(column), Position(column),
             QStringLiteral("%1 %2 is not known, approx, reign or a number")
                 .arg(NameOf(column), Quoted(text)));
    }
    return value;
}

std::optional<int> CsvReader::Category(CategoryList& list, const QString& listName,
                                       int nameColumn) {
    const int numberColumn = nameColumn + 1;
    const QString numberText = Text(numberColumn);
    std::optional<int> number;
    if (!numberText.trimmed().isEmpty()) {
        const auto n = WholeNumber(numberText);
        if (!n || *n < 0 || *n >= CategoryCapacity) {
            Fail(LineOf(numberColumn), Position(numberColumn),
                 QStringLiteral("%1 %2 is not a number from 0 to %3")
                     .arg(NameOf(numberColumn), Quoted(numberText),
                          QString::number(CategoryCapacity - 1)));
            return std::nullopt;
        }
        number = static_cast<int>(*n);
    }

    const QString name = Text(nameColumn).trimmed();
    if (name.isEmpty()) {
        return number.value_or(0);
    }
    // A number naming the same entry keeps it, so that two entries of the same
    // name come back as they went out.
    if (number && *number > 0 &&
        list.Names[static_cast<size_t>(*number)].trimmed().compare(name, Qt::CaseInsensitive) ==
            0) {
        return *number;
    }
    if (!Storable(nameColumn, name)) {
        return std::nullopt;
    }
    const int index = FindOrAddCategory(list, name);
    if (index == 0) {
        Fail(LineOf(nameColumn), Position(nameColumn),
             QStringLiteral("the %1 list has no blank entry left for %2")
                 .arg(listName, Quoted(name)));
        return std::nullopt;
    }
    return index;
}

bool CsvReader::ReadRecord() {
    bool anything = false;
    for (const Field& f : m_row) {
        anything = anything || !f.Bytes.isEmpty();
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

    const QString name = FoldLineBreaks(Text(ColName));
    if (!Storable(ColName, name)) {
        return false;
    }
    const auto year1 = Year(ColYear1);
    if (!year1) {
        return false;
    }
    std::optional<int> year2 = year1;
    if (!Text(ColYear2).trimmed().isEmpty()) {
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
    const SplitText description = SplitDescriptionText(Text(ColDescription));
    if (!Storable(ColDescription, description.First) ||
        !Storable(ColDescription, description.Rest)) {
        return false;
    }

    if (m_kind == RecordKind::People) {
        PersonRecord p;
        p.Name = name;
        p.Year1 = *year1;
        p.Year2 = *year2;
        p.Qualifier1 = *qualifier1;
        p.Qualifier2 = *qualifier2;
        p.DescriptionFirst = description.First;
        p.DescriptionRest = description.Rest;
        const auto faction = Category(m_batch.Factions, QStringLiteral("Factions"), ColCategory1);
        if (!faction) {
            return false;
        }
        auto occupation =
            Category(m_batch.Occupations, QStringLiteral("Occupations"), ColCategory2);
        if (!occupation) {
            return false;
        }
        // Without an occupation a person would never be selected.
        if (*occupation == 0) {
            occupation = FindOrAddCategory(m_batch.Occupations, QStringLiteral("Unknown"));
            if (*occupation == 0) {
                Fail(LineOf(ColCategory2), Position(ColCategory2),
                     QStringLiteral("the person has no occupation and the Occupations list has "
                                    "no blank entry left for \"Unknown\""));
                return false;
            }
        }
        p.Faction = *faction == 0 ? 1 : *faction;
        p.Occupation = *occupation;
        m_batch.People.push_back(std::move(p));
    } else {
        EventRecord e;
        e.Name = name;
        e.Year1 = *year1;
        e.Year2 = *year2;
        e.Qualifier1 = *qualifier1;
        e.Qualifier2 = *qualifier2;
        e.DescriptionFirst = description.First;
        e.DescriptionRest = description.Rest;
        const auto group = Category(m_batch.Groups, QStringLiteral("Groups"), ColCategory1);
        if (!group) {
            return false;
        }
        const auto nation1 = Category(m_batch.Nations, QStringLiteral("Nations"), ColCategory2);
        if (!nation1) {
            return false;
        }
        const auto nation2 = Category(m_batch.Nations, QStringLiteral("Nations"), ColCategory3);
        if (!nation2) {
            return false;
        }
        e.Group = *group;
        e.Nation1 = *nation1;
        e.Nation2 = *nation2;
        m_batch.Events.push_back(std::move(e));
    }
    return true;
}

}  // namespace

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
    QByteArray out;
    AppendRow(out, ColumnsOf(kind).Names);
    if (kind == RecordKind::People) {
        out.reserve(db.PeopleCount() * 96);
        for (const PersonRecord& p : db.People) {
            std::vector<QString> fields = CommonFields(p);
            AddCategory(fields, db.Factions, p.Faction);
            AddCategory(fields, db.Occupations, p.Occupation);
            AppendRow(out, fields);
        }
    } else {
        out.reserve(db.EventCount() * 112);
        for (const EventRecord& e : db.Events) {
            std::vector<QString> fields = CommonFields(e);
            AddCategory(fields, db.Groups, e.Group);
            AddCategory(fields, db.Nations, e.Nation1);
            AddCategory(fields, db.Nations, e.Nation2);
            AppendRow(out, fields);
        }
    }
    return out;
}

ImportOutcome ReadCsv(QByteArrayView bytes, const TimelineDatabase& db, RecordKind kind) {
    const QByteArrayView body = WithoutUtf8Bom(bytes);
    CsvReader reader(db, kind, IsValidUtf8(body));
    return reader.Read(body);
}
