#include "NumberBox.h"

#include "TextColumns.h"

bool LeavesBox(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QString LeftBoxText(double value, double low, double high) {
    return NumberText(Clamp(value, low, high));
}

QString LeftBoxText(QStringView text, double low, double high) {
    return LeftBoxText(TextToNumber(text), low, high);
}
