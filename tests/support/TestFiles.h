#pragma once

#include <QByteArray>
#include <QString>

// Paths and files for tests.
QString SourcePath(const QString& relative);  // a file of the source tree
QByteArray ReadBytes(const QString& path);
bool WriteBytes(const QString& path, const QByteArray& bytes);
