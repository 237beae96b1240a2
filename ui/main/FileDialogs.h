#pragma once

#include <QFileDialog>
#include <QString>

#include <memory>

// The Open and Save As dialogs for data files. Both are Qt's own dialogs so that
// "*.vd1" matches whatever the case of the extension (HIST.VD1 too) on every
// desktop. `folder` is where the dialog starts; `proposed` is a file name to
// offer, or empty.
std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent, const QString& folder);
std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const QString& folder,
                                            const QString& proposed);
