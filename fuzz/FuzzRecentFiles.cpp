// The list of recent files is read from a file in the user's folder that any
// program may have written: any text must read without harm, and any list of
// names the program writes must read back as the same list.
#include <cstdint>
#include <cstdlib>

#include "core/RecentFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)ParseRecentFilesText(bytes);

    QStringList files = QString::fromUtf8(bytes).split(u'\n');
    files.removeAll(QString());
    if (files.isEmpty()) {
        return 0;
    }
    if (ParseRecentFilesText(RecentFilesText(files)) != files) {
        std::abort();
    }
    return 0;
}
