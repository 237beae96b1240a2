// Prints the MIME type the desktop's database gives each file named, by name
// and content as a file manager would, then by content alone.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QMimeDatabase mime;
    const QStringList files = QCoreApplication::arguments().mid(1);
    for (const QString& file : files) {
        out << mime.mimeTypeForFile(file).name() << ' '
            << mime.mimeTypeForFile(file, QMimeDatabase::MatchContent).name() << '\n';
    }
    return 0;
}
