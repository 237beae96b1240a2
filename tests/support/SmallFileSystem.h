#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>

// A small tmpfs of its own for one test, to be filled up. Mounting needs root;
// elsewhere Mounted() is false and the test should report itself skipped.
class SmallFileSystem {
public:
    SmallFileSystem() {
        if (::geteuid() == 0 && m_dir.isValid()) {
            m_mounted = ::mount("tessaline-test", QFile::encodeName(m_dir.path()).constData(),
                                "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=1m") == 0;
        }
    }
    ~SmallFileSystem() {
        if (m_mounted) {
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return m_mounted; }
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }
    QStringList Files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

    // Fills the file system with a file "filler" until only about `left` bytes
    // are free (whole pages); a negative `left` removes the filler.
    bool Fill(qint64 left) {
        const QString path = FilePath(QStringLiteral("filler"));
        QFile::remove(path);
        if (left < 0) {
            return true;
        }
        QFile filler(path);
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            return false;
        }
        const QByteArray block(64 * 1024, 'f');
        while (filler.write(block) > 0) {
        }
        while (filler.write(block.constData(), 1) > 0) {
        }
        filler.close();
        return filler.resize(std::max<qint64>(0, filler.size() - left));
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
