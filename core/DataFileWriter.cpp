#include "DataFileWriter.h"

#include <QIODevice>
#include <QStringEncoder>

#include <charconv>
#include <cstring>
#include <functional>

#include "Codepage1252.h"
#include "TextColumns.h"

namespace {

constexpr int kListEntries = CategoryCapacity - 1;

QStringEncoder FileEncoder() {
    return QStringEncoder("windows-1252", QStringEncoder::Flag::Stateless);
}

// The message for a line holding a character the file cannot hold.
template <typename Who>
QString Unencodable(const QString& line, const Who& who, const char* field) {
    QByteArray scratch;
    const qsizetype bad = AppendCp1252(scratch, line);
    if (bad < 0) {
        return QStringLiteral("the %1 of %2 cannot be written; nothing was saved")
            .arg(QLatin1StringView(field), who());
    }
    const bool pair =
        line[bad].isHighSurrogate() && bad + 1 < line.size() && line[bad + 1].isLowSurrogate();
    const QString character = line.mid(bad, pair ? 2 : 1);
    const QString code = QString::number(character.toUcs4().value(0), 16).toUpper();
    return QStringLiteral(
               "the %1 of %2 holds the character \"%3\" (U+%4), which a data file cannot hold; "
               "nothing was saved")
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
            .arg(CategoryName(AllCategoryKinds[list]));
    };
}

// Writes value in the print form at p (at most 13 characters); returns the end.
char* PrintNumber(char* p, int value) {
    *p++ = value < 0 ? '-' : ' ';
    const auto magnitude =
        value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    p = std::to_chars(p, p + 10, magnitude).ptr;
    *p++ = ' ';
    return p;
}

// Copies text of printable ASCII characters (nearly every field) to out as
// bytes, in one pass the compiler vectorises. Returns false when the text holds
// anything else; out then holds garbage to be written over.
bool CopyPlainText(const char16_t* in, qsizetype n, char* out) {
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

// Where the bytes of a file go, a piece at a time; false when they could not
// be taken (a write error).
using ByteSink = std::function<bool(QByteArrayView)>;

// Builds the bytes of a file in a buffer of its own and hands them on a piece
// at a time, so even a large data set needs no buffer of the file's size. Once
// handing on has failed, the rest is dropped and Failed() says so.
class Writer {
public:
    explicit Writer(const ByteSink& sink)
        : m_sink(sink), m_buffer(kPiece, Qt::Uninitialized), m_encoder(FileEncoder()) {
        m_p = m_buffer.data();
        m_end = m_p + m_buffer.size();
    }

    bool Failed() const { return m_failed; }
    const QString& Error() const { return m_error; }

    // Hands on what was written; false once anything failed.
    bool Flush() {
        const qsizetype used = m_p - m_buffer.data();
        m_p = m_buffer.data();
        if (used > 0 && !m_failed && !m_sink(QByteArrayView(m_buffer.constData(), used))) {
            m_failed = true;
        }
        return !m_failed;
    }

    // Writes one text line. A character the code page cannot hold stops the
    // writing; the record is named only then, so a good data set costs no text
    // formatting.
    template <typename Who>
    void Text(const QString& text, const Who& who, const char* field) {
        if (m_failed) {
            return;  // keeps the message of the first field that failed
        }
        const qsizetype n = text.size();
        Reserve(n + 2);
        if (CopyPlainText(QStringView(text).utf16(), n, m_p)) {
            m_p += n;
        } else {
            const QString line = FoldLineBreaks(text);
            Reserve(m_encoder.requiredSpace(line.size()) + 2);
            char* const end = m_encoder.isValid() ? m_encoder.appendToBuffer(m_p, line) : nullptr;
            if (!end || m_encoder.hasError()) {
                m_error = Unencodable(line, who, field);
                m_failed = true;
                m_encoder.resetState();
                return;
            }
            m_p = end;
        }
        LineEnd();
    }
    // A heading or the comment of a count line.
    void Ascii(const char* text) {
        const size_t n = std::strlen(text);
        Reserve(static_cast<qsizetype>(n) + 2);
        std::memcpy(m_p, text, n);
        m_p += n;
        LineEnd();
    }
    // A count in plain decimal, then its comment.
    void Count(qsizetype count, const char* comment) {
        Reserve(24);
        m_p = std::to_chars(m_p, m_p + 20, count).ptr;
        Ascii(comment);
    }
    // "-" and the index in plain decimal.
    void Index(qsizetype index) {
        Reserve(24);
        *m_p++ = '-';
        m_p = std::to_chars(m_p, m_p + 20, index).ptr;
        LineEnd();
    }
    // One or two numbers in the print form, back to back.
    void Numbers(int first) {
        Reserve(16);
        m_p = PrintNumber(m_p, first);
        LineEnd();
    }
    void Numbers(int first, int second) {
        Reserve(30);
        m_p = PrintNumber(PrintNumber(m_p, first), second);
        LineEnd();
    }

private:
    static constexpr qsizetype kPiece = 256 * 1024;

    // Room for at least `bytes` more.
    void Reserve(qsizetype bytes) {
        if (m_end - m_p >= bytes) {
            return;
        }
        Flush();
        if (m_buffer.size() < bytes) {
            m_buffer.resize(bytes);
        }
        m_p = m_buffer.data();
        m_end = m_p + m_buffer.size();
    }

    void LineEnd() {
        *m_p++ = '\r';
        *m_p++ = '\n';
    }

    const ByteSink& m_sink;
    QByteArray m_buffer;
    QStringEncoder m_encoder;
    char* m_p;
    char* m_end;
    bool m_failed = false;
    QString m_error;
};

template <typename Record>
void WriteRecordStart(Writer& w, const Record& r, qsizetype i, const char* kind) {
    const auto who = RecordName(kind, i, r.Name);
    w.Index(i);
    w.Text(r.Name, who, "name");
    w.Numbers(r.Year1, r.Qualifier1);
    w.Numbers(r.Year2, r.Qualifier2);
    w.Text(r.DescriptionFirst, who, "description");
    w.Text(r.DescriptionRest, who, "description");
}

constexpr const char* kHeadings[] = {"=== FACTIONS", "=== OCCUPATIONS", "=== GROUPS",
                                     "=== NATIONS"};

const CategoryList& ListAt(const TimelineDatabase& db, size_t l) {
    const CategoryList* const lists[] = {&db.Factions, &db.Occupations, &db.Groups, &db.Nations};
    return *lists[l];
}

// Writes the data set in the file's format to sink. Returns false when a field
// cannot be held (error then names it) or the sink failed (error stays empty).
bool Encode(const TimelineDatabase& db, const ByteSink& sink, QString& error) {
    Writer w(sink);
    auto failed = [&] {
        error = w.Error();
        return false;
    };
    w.Count(db.PeopleCount(), " -- Number of people in file");
    w.Count(db.EventCount(), " -- Number of events in file");
    w.Ascii("==== PEOPLE");
    for (size_t i = 0; i < db.People.size() && !w.Failed(); ++i) {
        const PersonRecord& p = db.People[i];
        WriteRecordStart(w, p, static_cast<qsizetype>(i), "person");
        w.Numbers(p.Faction);
        w.Numbers(p.Occupation);
    }
    w.Ascii("=== EVENTS");
    for (size_t i = 0; i < db.Events.size() && !w.Failed(); ++i) {
        const EventRecord& e = db.Events[i];
        WriteRecordStart(w, e, static_cast<qsizetype>(i), "event");
        w.Numbers(e.Group);
        w.Numbers(e.Nation1);
        w.Numbers(e.Nation2);
    }
    for (size_t l = 0; l < 4 && !w.Failed(); ++l) {
        w.Ascii(kHeadings[l]);
        for (size_t k = 1; k <= kListEntries; ++k) {
            w.Index(static_cast<qsizetype>(k));
            w.Text(ListAt(db, l).Names[k], EntryName(l, k), "name");
            w.Numbers(ListAt(db, l).Values[k]);
        }
    }
    return w.Flush() || failed();
}

// What the system said about the last failure of a device.
QString DeviceError(const QIODevice& device) {
    const QString said = device.errorString();
    return said.isEmpty() ? QStringLiteral("the data could not be written") : said;
}

}  // namespace

EncodedDataFile EncodeDataFile(const TimelineDatabase& db) {
    EncodedDataFile result;
    qsizetype room = 8192;
    auto add = [&room](const auto& records) {
        for (const auto& r : records) {
            room += 128 + r.Name.size() + r.DescriptionFirst.size() + r.DescriptionRest.size();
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

bool WriteFully(QIODevice& device, QByteArrayView bytes, QString& error) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = device.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            error = DeviceError(device);
            return false;
        }
        done += static_cast<qsizetype>(written);
    }
    return true;
}

bool WriteDataFile(const TimelineDatabase& db, QIODevice& device, QString& error) {
    QString deviceError;
    const ByteSink write = [&device, &deviceError](QByteArrayView piece) {
        return WriteFully(device, piece, deviceError);
    };
    QString fieldError;
    if (!Encode(db, write, fieldError)) {
        error = fieldError.isEmpty() ? deviceError : fieldError;
        return false;
    }
    return true;
}
