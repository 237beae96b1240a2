#include "SelectionWindows.h"

#include "ui/common/Twips.h"

SelectionWindow::SelectionWindow(const QString& name, QWidget* parent) : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("Form1"));
    const QRect place = TwipsToPixels(1095, 1485, 2130, 1005);
    move(place.topLeft());
    resize(place.size());
}

pselect::pselect(QWidget* parent) : SelectionWindow(QStringLiteral("pselect"), parent) {}

eselect::eselect(QWidget* parent) : SelectionWindow(QStringLiteral("eselect"), parent) {}
