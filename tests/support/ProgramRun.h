#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a program did: its exit status and what it wrote.
struct ProgramRun {
    int status = -1;
    QString out;  // standard output and error, read as UTF-8
    QString err;
    QByteArray outBytes;  // standard output as written
};

// Runs program (a path, or a name looked up on PATH) with arguments in folder
// (the test's own when empty) and waits for it; a program that cannot start,
// crashes or does not end fails the test.
ProgramRun RunProgram(const QString& program, const QStringList& arguments,
                      const QString& folder = {});

// The path of a program this project builds (tessaline, tessaline-generate):
// tests run beside them in TESSALINE_BIN_DIR.
QString BuiltProgram(const QString& name);

// Runs the tessaline executable this project built.
ProgramRun RunTessaline(const QStringList& arguments, const QString& folder = {});
