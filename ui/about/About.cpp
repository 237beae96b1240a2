#include "About.h"

#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

#include "TessalineVersion.h"
#include "core/UserInterface.h"
#include "printing/Fonts.h"
#include "ui/common/Twips.h"

namespace {

// The client area: the outer 5700 x 4845 twips less the frame, with room for
// the version line below the artwork.
constexpr int kClientWidth = 5610;
constexpr int kClientHeight = 4575;

}  // namespace

about::about(UserInterface& ui, const QString& folder, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_folder(folder) {
    Q_INIT_RESOURCE(about);
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(TwipsToPixels(QSize(kClientWidth, kClientHeight)));
    // The parchment of the artwork, so that the margins around it belong to it.
    QPalette parchment = palette();
    parchment.setColor(QPalette::Window, QColor(236, 222, 188));
    setPalette(parchment);
    setAutoFillBackground(true);

    // Created first so that everything else lies on top of it.
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QPixmap(QStringLiteral(":/about/artwork.bmp")));
    image->setScaledContents(true);
    PlaceInTwips(image, 240, 120, 5325, 4320);

    // A missing banner leaves the box empty; the window opens all the same.
    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("Picture1"));
    banner->setPixmap(QPixmap(QDir(m_folder).filePath(QStringLiteral("name.bmp"))));
    banner->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceInTwips(banner, 480, 120, 3855, 615);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    PlaceInTwips(ok, 4200, 3480, 1215, 495);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* catalog = new QPushButton(QStringLiteral("Catalog"), this);
    catalog->setObjectName(QStringLiteral("cmdCatalog"));
    catalog->setAutoDefault(false);
    PlaceInTwips(catalog, 4200, 2760, 1215, 495);
    connect(catalog, &QPushButton::clicked, this, &about::ShowCatalog);

    auto* version = new QLabel(QLatin1StringView(TessalineVersionText), this);
    version->setObjectName(QStringLiteral("Label1"));
    version->setFont(MappedFont(QStringLiteral("Black Chancery"), 12));
    PlaceInTwips(version, 360, 4200, 2175, 255);
    // The chancery face stands taller than the line was drawn for; keep its descenders.
    version->resize(version->width(), std::max(version->height(), version->sizeHint().height()));

    setTabOrder(ok, catalog);
    ok->setFocus();
}

void about::ShowCatalog() {
    m_ui.OpenTextFile(QDir(m_folder).filePath(QStringLiteral("mervane.TXT")));
}
