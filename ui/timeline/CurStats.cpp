#include "CurStats.h"

#include <QLabel>
#include <QPushButton>

#include "core/TimelineDatabase.h"
#include "printing/Fonts.h"
#include "timeline/Statistics.h"
#include "ui/common/Twips.h"

namespace {

struct LabelLayout {
    const char* name;
    double pointSize;
    int left, top, width, height;
};

// Label1 is wider than the window on purpose: a long file name is cut at the
// right edge rather than wrapped. Label3 overlaps the right part of Label2.
constexpr LabelLayout kLabels[4] = {
    {"Label1", 13.5, 240, 240, 6975, 495},
    {"Label2", 12.0, 240, 720, 3735, 375},
    {"Label3", 12.0, 3120, 720, 2535, 495},
    {"Label4", 9.75, 240, 1200, 4335, 375},
};

// The client area: the window's outer 6330 twips less its frame, and room below OK.
constexpr int kClientWidth = 6240;
constexpr int kClientHeight = 1815;

}  // namespace

curStats::curStats(const TimelineDatabase& db, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("curStats"));
    setWindowTitle(QStringLiteral("Current Timeline Statistics"));
    setFixedSize(TwipsToPixels(QSize(kClientWidth, kClientHeight)));
    move(TwipsToPixels(315, 1590, 0, 0).topLeft());

    const QStringList texts = StatisticsTexts(db);
    for (int i = 0; i < 4; ++i) {
        const LabelLayout& l = kLabels[i];
        auto* label = new QLabel(texts.value(i), this);
        label->setObjectName(QString::fromLatin1(l.name));
        label->setFont(MappedFont(QStringLiteral("MS Sans Serif"), l.pointSize, true));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        PlaceInTwips(label, l.left, l.top, l.width, l.height);
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    ok->setFocus();
    PlaceInTwips(ok, 5040, 1200, 1095, 495);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
