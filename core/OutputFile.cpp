#include "OutputFile.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

#if defined(Q_OS_UNIX)
#include <unistd.h>

#include <cerrno>
#endif

std::optional<QString> NotARegularFile(const QString& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(QFile::encodeName(path).toStdString(), error);
    switch (status.type()) {
        case fs::file_type::none:
        case fs::file_type::not_found:
        case fs::file_type::regular:
        case fs::file_type::unknown:  // left to opening, which says what is wrong
            return std::nullopt;
        case fs::file_type::directory:
            return QStringLiteral("not a file but a folder");
        case fs::file_type::fifo:
            return QStringLiteral("not a file but a named pipe");
        case fs::file_type::block:
        case fs::file_type::character:
            return QStringLiteral("not a file but a device");
        case fs::file_type::socket:
            return QStringLiteral("not a file but a socket");
        default:
            return QStringLiteral("not a regular file");
    }
}

namespace {

// What the system said about the last failure of a device, or otherwise when
// it said nothing.
QString SaidOf(const QIODevice& device, const QString& otherwise) {
    const QString said = device.errorString();
    return said.isEmpty() || said == QLatin1String("Unknown error") ? otherwise : said;
}

}  // namespace

// Gathers the writes of a painter or an encoder into large ones. The file
// below is unbuffered, so that a failed write says what the system said;
// Qt's own buffer would keep only that something failed.
class OutputFile::Sink : public QIODevice {
public:
    explicit Sink(OutputFile& out) : m_out(out) { m_buffer.reserve(kSize); }
    bool Drain() {
        const bool ok =
            m_failed || m_buffer.isEmpty() || m_out.WriteOut(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
        if (!ok) {
            Fail();
        }
        return !m_failed;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (m_failed) {
            return -1;
        }
        if (m_buffer.size() + size > kSize && !Drain()) {
            return -1;
        }
        if (size >= kSize) {
            if (!m_out.WriteOut(data, size)) {
                Fail();
                return -1;
            }
            return size;
        }
        m_buffer.append(data, static_cast<qsizetype>(size));
        return size;
    }

private:
    // From the first failure on, every write fails with the system's words.
    void Fail() {
        m_failed = true;
        setErrorString(m_out.Reason());
    }

    static constexpr qsizetype kSize = 256 * 1024;
    OutputFile& m_out;
    QByteArray m_buffer;
    bool m_failed = false;
};

OutputFile::OutputFile(const QString& path) : m_path(path), m_file(path) {}

OutputFile::~OutputFile() {
    if (m_sink) {
        m_sink->close();
    }
    if (m_file.isOpen()) {
        m_file.cancelWriting();
    }
}

QIODevice& OutputFile::Device() {
    if (!m_sink) {
        m_sink = std::make_unique<Sink>(*this);
    }
    return *m_sink;
}

bool OutputFile::Open() {
    if (const auto why = NotARegularFile(m_path)) {
        m_reason = *why;
        return false;
    }
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_reason = SaidOf(m_file, QStringLiteral("the file could not be created"));
        return false;
    }
    Device().open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

bool OutputFile::WriteOut(const char* data, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        const qint64 written = m_file.write(data + done, size - done);
        if (written <= 0) {
            if (m_reason.isEmpty()) {
                m_reason = SaidOf(m_file, QStringLiteral("the data could not be written"));
            }
            return false;
        }
        done += written;
    }
    return true;
}

bool OutputFile::Flush() {
    if (!m_file.isOpen()) {
        if (m_reason.isEmpty()) {
            m_reason = QStringLiteral("the file was not opened");
        }
        return false;
    }
    // A write that failed earlier is remembered even when the writer (a
    // painter, an image encoder) did not look.
    if (!m_sink->Drain() || m_file.error() != QFileDevice::NoError || !m_file.flush()) {
        if (m_reason.isEmpty()) {
            m_reason = SaidOf(m_file, QStringLiteral("the data could not be written"));
        }
        Cancel();
        return false;
    }
#if defined(Q_OS_UNIX)
    // Some file systems report a full disk only when the data is written out;
    // renaming without this would put a cut file in the old one's place.
    const int fd = m_file.handle();
#if defined(Q_OS_LINUX)
    const int synced = fd < 0 ? 0 : ::fdatasync(fd);
#else
    const int synced = fd < 0 ? 0 : ::fsync(fd);
#endif
    if (synced != 0 && errno != EINVAL) {
        return Fail(QString::fromStdString(std::system_category().message(errno)));
    }
#endif
    return true;
}

bool OutputFile::Commit() {
    if (!Flush()) {
        return false;
    }
    if (!m_file.commit()) {
        m_reason = SaidOf(m_file, QStringLiteral("the file could not take the old one's place"));
        return false;
    }
    return true;
}

void OutputFile::Cancel() {
    if (m_sink) {
        m_sink->close();
    }
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        m_file.commit();  // only removes the temporary file once writing is cancelled
    }
}

bool OutputFile::Fail(const QString& reason) {
    m_reason = reason;
    Cancel();
    return false;
}

QString OutputFile::Error() const {
    return QDir::toNativeSeparators(m_path) + QStringLiteral(": ") + m_reason;
}

std::optional<QString> WriteOutputFile(const QString& path, QByteArrayView bytes) {
    OutputFile out(path);
    if (!out.Open()) {
        return out.Error();
    }
    if (out.Device().write(bytes.data(), bytes.size()) != bytes.size() || !out.Commit()) {
        out.Cancel();
        return out.Error();
    }
    return std::nullopt;
}
