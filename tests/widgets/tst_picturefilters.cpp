/*
 * Exercises the PictureFilters free functions: integer and colour averages, blur with its radius,
 * mode, third argument and overlay flag, resize by percent with a quality or to a size with a
 * sizing, and maskOfMask. Input pictures come from sample, an opaque gradient with a white centre
 * dot, or from dot, a black square with one white pixel for tracing how far blur spreads.
 * sameObject separates cases that hand back the argument itself from cases that build a new
 * picture. Copies taken before each call check that the input picture is left unchanged.
 */
#include "support/testmain.h"
#include "widgets/picturefilters.h"

#include <QPainter>
#include <QtTest>

#include <limits>

using namespace PictureFilters;

namespace {

// A picture with something on it to tell pixels apart: a gradient with a
// bright dot.
QImage sample(int w, int h)
{
    // The channels follow x, y and x * y modulo 256, so neighbouring pixels differ. All pixels are
    // opaque in a format that has alpha.
    QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            picture.setPixelColor(x, y, QColor((x * 37) % 256, (y * 53) % 256, (x * y) % 256));
    }
    // The white dot goes at the centre only when the picture is larger than 2 x 2.
    if (w > 2 && h > 2)
        picture.setPixelColor(w / 2, h / 2, Qt::white);
    return picture;
}

QImage dot(int size, QPoint at)
{
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    picture.setPixelColor(at, Qt::white);
    return picture;
}

bool sameObject(const QImage &a, const QImage &b)
{
    // Equal cache keys and the same const data pointer mean the two images share one buffer, not
    // merely equal pixels; constBits does not detach, so reading it leaves the sharing intact.
    return a.cacheKey() == b.cacheKey() && a.constBits() == b.constBits();
}

int brightness(const QImage &picture, int x, int y)
{
    // qGray gives a weighted brightness from 0 to 255, so 0 means a dot picture's black was not
    // touched.
    return qGray(picture.pixel(x, y));
}

} // namespace

class PictureFiltersTest : public QObject
{
    Q_OBJECT

private slots:
    void average_data();
    void average();
    void averageColors_data();
    void averageColors();

    void blurWithRadius0ReturnsItsArgument();
    void blurKeepsSizeOnEveryRoute_data();
    void blurKeepsSizeOnEveryRoute();
    void blurSpreadsByTheSumOfTheDistances();
    void blurRoutes();
    void blurOverlayLeansToTheSource();
    void blurLeavesUniformPicturesAlone();

    void resizeReturnsItsArgument_data();
    void resizeReturnsItsArgument();
    void resizeByPercent_data();
    void resizeByPercent();
    void stripSamplingWorksOnACopy();
    void pixelSampling();
    void resizeToSize_data();
    void resizeToSize();
    void sizesOfZeroOrLess_data();
    void sizesOfZeroOrLess();

    void maskOfMask();
};

void PictureFiltersTest::average_data()
{
    QTest::addColumn<QList<qint64>>("values");
    QTest::addColumn<qint64>("expected");
    const qint64 big = std::numeric_limits<qint64>::max();
    // Averages are truncated toward zero: -1.5 gives -1 and 7 / 3 gives 2. An empty list gives 0,
    // and two maximal values give the maximum without overflowing.
    QTest::newRow("(1, 2)") << QList<qint64>{1, 2} << qint64(1);
    QTest::newRow("(-1, -2)") << QList<qint64>{-1, -2} << qint64(-1);
    QTest::newRow("(2, 2, 3)") << QList<qint64>{2, 2, 3} << qint64(2);
    QTest::newRow("none") << QList<qint64>{} << qint64(0);
    QTest::newRow("no overflow") << QList<qint64>{big, big} << big;
}

void PictureFiltersTest::average()
{
    QFETCH(QList<qint64>, values);
    QFETCH(qint64, expected);
    QCOMPARE(PictureFilters::average(values), expected);
}

void PictureFiltersTest::averageColors_data()
{
    QTest::addColumn<QList<QColor>>("colors");
    QTest::addColumn<QColor>("expected");
    // Each channel is averaged and truncated, (0 + 255) / 2 = 127. Alpha is left out of the
    // average, so transparent red still counts fully, and the result is always opaque.
    QTest::newRow("black and white") << QList<QColor>{Qt::black, Qt::white} << QColor(127, 127, 127);
    QTest::newRow("truncated") << QList<QColor>{QColor(10, 20, 30), QColor(11, 21, 31)}
                               << QColor(10, 20, 30);
    QTest::newRow("transparency ignored")
        << QList<QColor>{QColor(255, 0, 0, 0), QColor(0, 0, 255)} << QColor(127, 0, 127);
    QTest::newRow("none") << QList<QColor>{} << QColor(0, 0, 0);
}

void PictureFiltersTest::averageColors()
{
    QFETCH(QList<QColor>, colors);
    QFETCH(QColor, expected);
    const QColor result = PictureFilters::averageColors(colors);
    QCOMPARE(result, expected);
    QCOMPARE(result.alpha(), 255);
}

void PictureFiltersTest::blurWithRadius0ReturnsItsArgument()
{
    const QImage pic = sample(8, 8);
    // Radius 0 returns the argument itself. A null picture gives a null result even with a
    // non-zero radius.
    QVERIFY(sameObject(blur(pic, 0, 2, 1, true), pic));
    QVERIFY(blur(QImage(), 0, 0, 0, false).isNull());
    QVERIFY(blur(QImage(), 3, 0, 0, false).isNull());
}

void PictureFiltersTest::blurKeepsSizeOnEveryRoute_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("mode");

    // Tiny pictures on the reduced routes ask for pictures of no pixel on
    // the way; the blur still ends with the picture's own size.
    for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(3, 1), QSize(17, 9)}) {
        // The pairs cover a negative radius, each mode from 0 to 3, and radii on both sides of 5.
        for (const auto &[radius, mode] : {std::pair{-3, 0}, {1, 2}, {4, 1}, {5, 2}, {6, 2}, {9, 3}}) {
            QTest::addRow("%dx%d radius %d mode %d", size.width(), size.height(), radius, mode)
                << size << radius << mode;
        }
    }
    QTest::newRow("radius far beyond the picture") << QSize(6, 4) << 1000000000 << 0;
    // The largest radius and INT_MIN have to end and keep the size.
    QTest::newRow("smallest radius") << QSize(6, 4) << std::numeric_limits<int>::min() << 0;
}

void PictureFiltersTest::blurKeepsSizeOnEveryRoute()
{
    QFETCH(QSize, size);
    QFETCH(int, radius);
    QFETCH(int, mode);
    const QImage pic = sample(size.width(), size.height());
    const QImage before = pic.copy();
    const QImage result = blur(pic, radius, mode, 1, true);
    QCOMPARE(result.size(), size);
    // The result has no alpha channel even though sample's format has one.
    QVERIFY(!result.hasAlphaChannel());
    QCOMPARE(pic, before);
}

// Each distance moves colour once to each side, so a dot blurred with
// radius n at full resolution reaches n + (n - 1) + ... + 1 pixels along a
// row, and no further.
void PictureFiltersTest::blurSpreadsByTheSumOfTheDistances()
{
    const QImage pic = dot(31, QPoint(15, 15));
    const QImage r2 = blur(pic, 2, 0, 1, false);
    // Radius 2 reaches 2 + 1 = 3 pixels, so the pixel 3 away is lit and the one 4 away stays
    // black. Spreading also dims the dot itself.
    QVERIFY(brightness(r2, 15 - 3, 15) > 0);
    QCOMPARE(brightness(r2, 15 - 4, 15), 0);
    QVERIFY(brightness(r2, 15 + 3, 15) > 0);
    QCOMPARE(brightness(r2, 15 + 4, 15), 0);
    QVERIFY(brightness(r2, 15, 15) < 255);

    // Negative radii act as their size.
    QCOMPARE(blur(pic, -3, 0, 1, false), blur(pic, 3, 0, 1, false));
    // Radius -3 with mode 2 is expected to match the full route at radius 3.
    QCOMPARE(blur(pic, -3, 2, 1, false), blur(pic, 3, 0, 1, false));

    // Diagonal neighbours: the first step mixes each pixel with the one to
    // the right and below, so colour from a dot in the bottom-right corner
    // reaches up and left along the diagonal.
    const QImage corner = dot(9, QPoint(8, 8));
    // Third argument 0 reaches the diagonal neighbour. With 1 instead, radius 1 leaves the pixel
    // two to the left black.
    const QImage diagonal = blur(corner, 1, 0, 0, false);
    QVERIFY(brightness(diagonal, 7, 7) > 0);
    QCOMPARE(brightness(blur(corner, 1, 0, 1, false), 6, 8), 0);
}

void PictureFiltersTest::blurRoutes()
{
    const QImage pic = sample(40, 40);
    // A radius of 1 or less ignores the reduced routes.
    QCOMPARE(blur(pic, 1, 2, 1, false), blur(pic, 1, 0, 1, false));
    // Radius 5 with mode 2 takes the half route, as mode 3 does; mode 1 adds
    // a distance-1 pass at full size.
    QCOMPARE(blur(pic, 5, 2, 1, false), blur(pic, 5, 3, 1, false));
    // QImage's != compares pixels, so each check asserts that two routes give different pictures
    // for this sample.
    QVERIFY(blur(pic, 5, 1, 1, false) != blur(pic, 5, 3, 1, false));
    // Above 5, mode 2 goes down to a quarter.
    QVERIFY(blur(pic, 6, 2, 1, false) != blur(pic, 6, 3, 1, false));
    // The reduced routes differ from the full one.
    QVERIFY(blur(pic, 4, 1, 1, false) != blur(pic, 4, 0, 1, false));
}

void PictureFiltersTest::blurOverlayLeansToTheSource()
{
    const QImage pic = dot(21, QPoint(10, 10));
    // For modes 0 and 1, the overlay flag keeps the dot brighter than the plain blur.
    for (int mode : {0, 1}) {
        const QImage plain = blur(pic, 3, mode, 1, false);
        const QImage over = blur(pic, 3, mode, 1, true);
        QVERIFY2(brightness(over, 10, 10) > brightness(plain, 10, 10), qPrintable(QString::number(mode)));
    }
}

void PictureFiltersTest::blurLeavesUniformPicturesAlone()
{
    QImage pic(12, 12, QImage::Format_RGB32);
    pic.fill(QColor(90, 140, 200));
    // Full, reduced and mode-1 routes leave a flat colour within 2 per channel, allowing for
    // rounding.
    for (const auto &[radius, mode] : {std::pair{2, 0}, {6, 2}, {4, 1}}) {
        const QImage result = blur(pic, radius, mode, 0, false);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                const QColor c = result.pixelColor(x, y);
                QVERIFY(qAbs(c.red() - 90) <= 2 && qAbs(c.green() - 140) <= 2
                        && qAbs(c.blue() - 200) <= 2);
            }
        }
    }
}

void PictureFiltersTest::resizeReturnsItsArgument_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("quality");
    // Percent 100 and 0 return the argument for every quality, including the unknown 7, and
    // through the two-argument overload as well.
    for (int q : {0, 1, 2, 3, 7}) {
        QTest::addRow("100 %%, quality %d", q) << 100 << q;
        QTest::addRow("0 %%, quality %d", q) << 0 << q;
    }
}

void PictureFiltersTest::resizeReturnsItsArgument()
{
    QFETCH(int, percent);
    QFETCH(int, quality);
    const QImage pic = sample(10, 10);
    QVERIFY(sameObject(resize(pic, percent, quality), pic));
    QVERIFY(sameObject(resize(pic, percent), pic));
    // A null picture stays null even at 50 percent.
    QVERIFY(resize(QImage(), 50, quality).isNull());
}

void PictureFiltersTest::resizeByPercent_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("quality");
    QTest::addColumn<QSize>("size");
    for (int q : {0, 1, 2, 3, 9}) {
        // 20 x 15 at 50 percent gives 10 x 7, since 7.5 truncates. 150 percent gives 30 x 22 and
        // 20 percent 4 x 3, whatever the quality.
        QTest::addRow("50 %%, quality %d", q) << 50 << q << QSize(10, 7);
        QTest::addRow("150 %%, quality %d", q) << 150 << q << QSize(30, 22);
        QTest::addRow("20 %%, quality %d", q) << 20 << q << QSize(4, 3);
    }
}

void PictureFiltersTest::resizeByPercent()
{
    QFETCH(int, percent);
    QFETCH(int, quality);
    QFETCH(QSize, size);
    const QImage pic = sample(20, 15);
    const QImage before = pic.copy();
    const QImage result = resize(pic, percent, quality);
    QCOMPARE(result.size(), size);
    // A new picture is built even though the size changed only by a percentage.
    QVERIFY(!sameObject(result, pic));
    QCOMPARE(pic, before);
}

// Sampling whole rows used to move them about inside the caller's picture.
void PictureFiltersTest::stripSamplingWorksOnACopy()
{
    const QImage pic = sample(10, 10);
    const QImage before = pic.copy();
    const QImage strips = resize(pic, 50, 1);
    QCOMPARE(pic, before);
    QCOMPARE(strips.size(), QSize(5, 5));
    // Whole rows and columns are picked: the result is the nearest pixels.
    QCOMPARE(strips, resize(pic, 50, 3));
    // Pixel (1, 2) of the half-size result comes from (2, 4): every second row and column.
    QCOMPARE(strips.pixelColor(1, 2), pic.pixelColor(2, 4));
}

void PictureFiltersTest::pixelSampling()
{
    const QImage pic = sample(10, 10);
    // At 20 percent, quality 3 keeps every fifth pixel: (1, 1) from (5, 5) and (0, 1) from (0, 5).
    const QImage small = resize(pic, 20, 3);
    QCOMPARE(small.size(), QSize(2, 2));
    QCOMPARE(small.pixelColor(1, 1), pic.pixelColor(5, 5));
    QCOMPARE(small.pixelColor(0, 1), pic.pixelColor(0, 5));
}

void PictureFiltersTest::resizeToSize_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("sizing");
    QTest::addColumn<QSize>("size"); // 0 x 0: the argument itself; (-1, -1): no picture

    const QSize same(0, 0);
    QTest::newRow("exact") << QSize(10, 10) << 30 << 7 << 0 << QSize(30, 7);
    QTest::newRow("0 x 0 is the argument") << QSize(10, 10) << 0 << 0 << 0 << same;
    // A zero in either side means no size, so the argument comes back.
    QTest::newRow("10 x 0 is no picture: the argument") << QSize(10, 10) << 10 << 0 << 0 << same;
    // Sizing 1 applies a percentage per side: 10 x 20 at 50 and 200 gives 5 x 40.
    QTest::newRow("percent per side") << QSize(10, 20) << 50 << 200 << 1 << QSize(5, 40);
    // Sizing 2 fits the picture inside the box and keeps its aspect: 400 x 300 in 200 x 200 gives
    // 200 x 150.
    QTest::newRow("fit a wide picture") << QSize(400, 300) << 200 << 200 << 2 << QSize(200, 150);
    QTest::newRow("fit a tall picture") << QSize(300, 400) << 200 << 200 << 2 << QSize(150, 200);
    // A picture that already fits is not enlarged but still comes back as a new picture.
    QTest::newRow("already fits: a copy") << QSize(100, 50) << 400 << 400 << 2 << QSize(100, 50);
    QTest::newRow("sizing 4: nothing") << QSize(10, 10) << 50 << 50 << 4 << QSize(-1, -1);
    QTest::newRow("sizing 3: the argument") << QSize(10, 10) << 50 << 50 << 3 << same;
    // 2 x 199 fitted into 1 x 1 gives 0 x 1, which has no pixel, so the argument comes back.
    QTest::newRow("fit ending at 0 x 1") << QSize(2, 199) << 1 << 1 << 2 << same;
}

void PictureFiltersTest::resizeToSize()
{
    QFETCH(QSize, from);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, sizing);
    QFETCH(QSize, size);
    const QImage pic = sample(from.width(), from.height());
    const QImage result = resize(pic, width, height, sizing);
    if (size == QSize(0, 0)) {
        QVERIFY(sameObject(result, pic));
    } else if (size == QSize(-1, -1)) {
        QVERIFY(result.isNull());
    } else {
        QCOMPARE(result.size(), size);
        QVERIFY(!sameObject(result, pic));
    }
    // A null picture gives a null result for every size and sizing.
    QVERIFY(resize(QImage(), width, height, sizing).isNull());
}

void PictureFiltersTest::sizesOfZeroOrLess_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QList<qint64>>("args"); // percent, quality or width, height, sizing

    // Two values are a percent and a quality; three are width, height and sizing.
    QTest::newRow("negative percent") << QSize(10, 10) << QList<qint64>{-50, 0};
    // 1 pixel at 50 or 10 percent truncates to 0 x 0.
    QTest::newRow("1 pixel at 50 %") << QSize(1, 1) << QList<qint64>{50, 1};
    QTest::newRow("1 pixel at 50 %, smoothed") << QSize(1, 1) << QList<qint64>{50, 2};
    QTest::newRow("1 pixel at 10 %, smoothed") << QSize(1, 1) << QList<qint64>{10, 2};
    QTest::newRow("3 pixels at 20 %, sampled") << QSize(3, 3) << QList<qint64>{20, 3};
    QTest::newRow("huge percent") << QSize(10, 10) << QList<qint64>{std::numeric_limits<qint64>::max(), 0};
    QTest::newRow("box with no room") << QSize(10, 10) << QList<qint64>{0, 5, 2};
    QTest::newRow("negative box") << QSize(10, 10) << QList<qint64>{-5, -10, 2};
    QTest::newRow("negative size") << QSize(10, 10) << QList<qint64>{-10, 10, 0};
    QTest::newRow("negative percentages") << QSize(10, 10) << QList<qint64>{-10, -10, 1};
}

// Sizes that come to no pixel: no division by zero, no endless loop, and
// the argument comes back unchanged.
void PictureFiltersTest::sizesOfZeroOrLess()
{
    QFETCH(QSize, from);
    QFETCH(QList<qint64>, args);
    const QImage pic = sample(from.width(), from.height());
    // The number of values picks the overload.
    const QImage result = args.size() == 2 ? resize(pic, args.at(0), args.at(1))
                                           : resize(pic, args.at(0), args.at(1), args.at(2));
    QVERIFY(sameObject(result, pic));
}

void PictureFiltersTest::maskOfMask()
{
    // Expected: black becomes opaque black, white becomes transparent, and grey 127 gets alpha 128
    // = 255 - 127 while keeping red 127.
    QVERIFY(PictureFilters::maskOfMask(QImage()).isNull());
    QImage pic(3, 1, QImage::Format_RGB32);
    pic.setPixelColor(0, 0, Qt::black);
    pic.setPixelColor(1, 0, Qt::white);
    pic.setPixelColor(2, 0, QColor(127, 127, 127));
    const QImage result = PictureFilters::maskOfMask(pic);
    QCOMPARE(result.size(), pic.size());
    QCOMPARE(result.pixelColor(0, 0), QColor(0, 0, 0, 255));
    QCOMPARE(result.pixelColor(1, 0).alpha(), 0);
    QCOMPARE(result.pixelColor(2, 0).alpha(), 128);
    QCOMPARE(result.pixelColor(2, 0).red(), 127);
}

BRELLUM_TEST(PictureFiltersTest)
#include "tst_picturefilters.moc"
