/*
 * Runs a program to its end through QProcess and gathers its exit status and its standard output
 * and error. RunTessaline gets the project's executable from BuiltProgram, which joins the name to
 * the directory held in TESSALINE_BIN_DIR.
 */
#include "ProgramRun.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.start(program, arguments);
    const QString command = program + u' ' + arguments.join(u' ');
    // The wait is two minutes at most; EXPECT rather than ASSERT marks the test failed but still
    // returns what the program wrote.
    EXPECT_TRUE(process.waitForFinished(120000)) << command.toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << command.toStdString();
    ProgramRun run;
    // A crashed program has no meaningful exit code, so its status is -1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.outBytes = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.outBytes);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString BuiltProgram(const QString& name) {
    return QDir(qEnvironmentVariable("TESSALINE_BIN_DIR")).filePath(name);
}

ProgramRun RunTessaline(const QStringList& arguments, const QString& folder) {
    return RunProgram(BuiltProgram(QStringLiteral("tessaline")), arguments, folder);
}
