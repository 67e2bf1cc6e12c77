/*
 * Checks two things for each SVG under :/icons and each size in Pictures::kPrerenderedPixels: that
 * a prerendered .rgba resource exists for it, and that Pictures::icon draws the same pixels as
 * Pictures::renderSvg. The data function builds one row for each SVG and size, taken from the
 * resource directory. The test function looks up the prerendered file, then compares the two
 * drawings after both are converted to one pixel format. A separate test covers a 24-pixel normal
 * picture and a 32-pixel Disabled picture of one icon.
 */
#include "platform/pictures.h"
#include "support/testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QtTest>

// The pictures the build draws ahead must be the pictures the program would
// draw from the SVGs: same pixels, every picture, every size.
class PicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void drawnAheadMatchesSvg_data();
    void drawnAheadMatchesSvg();
    void otherSizesAndFadedComeFromSvg();
};

namespace {

// Both drawings are brought to one format, so QImage equality judges their pixels and not
// whichever format each drawing path produced.
QImage pixelsOf(const QPixmap &picture)
{
    return picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

void PicturesTest::drawnAheadMatchesSvg_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixels");
    const QStringList svgs = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")});
    // Fails the data step if the resource holds no SVGs, so the test cannot pass with zero rows.
    QVERIFY(!svgs.isEmpty());
    for (const QString &svg : svgs) {
        for (const int pixels : Pictures::kPrerenderedPixels) {
            // completeBaseName drops only the last suffix: Btn_Compute_Blue.svg gives
            // Btn_Compute_Blue, the name used for the icon, the SVG and the prerendered file.
            const QString name = QFileInfo(svg).completeBaseName();
            QTest::addRow("%s@%d", qPrintable(name), pixels) << name << pixels;
        }
    }
}

void PicturesTest::drawnAheadMatchesSvg()
{
    QFETCH(QString, name);
    QFETCH(int, pixels);
    // Every picture comes drawn ahead at this size...
    QVERIFY(QFileInfo::exists(QStringLiteral(":/prerendered/%1@%2.rgba").arg(name).arg(pixels)));
    // ...and shows exactly as its SVG would.
    const QImage shown = pixelsOf(Pictures::icon(name).pixmap(QSize(pixels, pixels)));
    const QImage drawn = pixelsOf(
        Pictures::renderSvg(QStringLiteral(":/icons/%1.svg").arg(name), QSize(pixels, pixels), QIcon::Normal));
    // The size is checked first, so a picture of the wrong size fails here and not as a bare pixel
    // mismatch.
    QCOMPARE(shown.size(), QSize(pixels, pixels));
    QCOMPARE(shown, drawn);
}

void PicturesTest::otherSizesAndFadedComeFromSvg()
{
    const QString svg = QStringLiteral(":/icons/Btn_Compute_Blue.svg");
    const QIcon icon = Pictures::icon(QStringLiteral("Btn_Compute_Blue"));
    QCOMPARE(pixelsOf(icon.pixmap(QSize(24, 24))),
             pixelsOf(Pictures::renderSvg(svg, QSize(24, 24), QIcon::Normal)));
    const QImage faded = pixelsOf(icon.pixmap(QSize(32, 32), QIcon::Disabled));
    QCOMPARE(faded, pixelsOf(Pictures::renderSvg(svg, QSize(32, 32), QIcon::Disabled)));
    // Without this, Disabled could match renderSvg only because both paths ignored the mode.
    QVERIFY(faded != pixelsOf(icon.pixmap(QSize(32, 32))));
}

BRELLUM_TEST(PicturesTest)
#include "tst_pictures.moc"
