#include "widgets/picturefilters.h"

#include "platform/numberreading.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace PictureFilters {

namespace {

// Largest side of a picture; larger requests yield no picture.
constexpr qint64 kMaxSide = 32767;

// The opacity of a veil: a mask grey of 127 lets 128 of 255 through.
constexpr double kVeilOpacity = 128.0 / 255.0;

bool fits(qint64 width, qint64 height)
{
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
}

// A picture "for the display": opaque, white until something is drawn.
QImage displayPicture(qint64 width, qint64 height)
{
    if (!fits(width, height))
        return {};
    QImage picture(int(width), int(height), QImage::Format_RGB32);
    if (!picture.isNull())
        picture.fill(Qt::white);
    return picture;
}

// A 32-bit picture that keeps transparency; transparent until drawn on.
QImage deepPicture(qint64 width, qint64 height)
{
    if (!fits(width, height))
        return {};
    QImage picture(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (!picture.isNull())
        picture.fill(Qt::transparent);
    return picture;
}

qint64 truncated(double value)
{
    return NumberReading::toInt64(value);
}

// Copy of `pic` flattened onto a display picture.
QImage flattened(const QImage &pic)
{
    QImage copy = displayPicture(pic.width(), pic.height());
    if (copy.isNull())
        return copy;
    QPainter painter(&copy);
    painter.drawImage(0, 0, pic);
    return copy;
}

void scaledDraw(QImage &target, const QImage &source)
{
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, target.width(), target.height()), source,
                      QRectF(0, 0, source.width(), source.height()));
}

// One blend step: every pixel that has a neighbour at (-dx, -dy) inside the
// picture mixes half and half with it. `veil` is left showing the picture
// as it was before the step.
void blendStep(QImage &work, QImage &veil, int dx, int dy)
{
    veil = work; // shared until `work` is painted on
    if (std::abs(dx) >= work.width() || std::abs(dy) >= work.height())
        return; // no pixel has that neighbour
    QPainter painter(&work);
    painter.setOpacity(kVeilOpacity);
    painter.drawImage(dx, dy, veil);
}

QImage fullResolutionBlur(const QImage &pic, QImage work, qint64 radius, qint64 orthogonal,
                          bool overlaySource)
{
    QImage veil = work;
    const quint64 n = radius < 0 ? quint64(0) - quint64(radius) : quint64(radius);
    // Distances beyond the picture change nothing, so they are not run.
    const quint64 reach = quint64(std::max(work.width(), work.height()));
    for (quint64 i = std::min(n, reach); i >= 1; --i) {
        const int d = int(i);
        if (orthogonal != 0) {
            blendStep(work, veil, -d, 0);
            blendStep(work, veil, d, 0);
            blendStep(work, veil, 0, -d);
            blendStep(work, veil, 0, d);
        } else {
            blendStep(work, veil, -d, -d);
            blendStep(work, veil, -d, d);
            blendStep(work, veil, d, d);
            blendStep(work, veil, d, -d);
        }
    }
    if (overlaySource) {
        // The veil still shows the picture as the last step found it.
        {
            QPainter painter(&veil);
            painter.drawImage(0, 0, pic);
        }
        QPainter painter(&work);
        painter.setOpacity(kVeilOpacity);
        painter.drawImage(0, 0, veil);
    }
    return work;
}

} // namespace

qint64 average(const QList<qint64> &values)
{
    if (values.isEmpty())
        return 0;
    __int128 sum = 0;
    for (qint64 v : values)
        sum += v;
    return truncated(double(sum) / double(values.size()));
}

QColor averageColors(const QList<QColor> &colors)
{
    if (colors.isEmpty())
        return QColor(0, 0, 0);
    qint64 red = 0, green = 0, blue = 0;
    for (const QColor &c : colors) {
        const QColor rgb = c.toRgb();
        red += rgb.red();
        green += rgb.green();
        blue += rgb.blue();
    }
    const double count = double(colors.size());
    return QColor(int(truncated(red / count)), int(truncated(green / count)),
                  int(truncated(blue / count)));
}

QImage blur(const QImage &pic, qint64 radius, qint64 downscaleMode, qint64 orthogonal,
            bool overlaySource)
{
    if (radius == 0 || pic.isNull())
        return pic;

    QImage work = flattened(pic);
    if (work.isNull())
        return {};

    if (downscaleMode > 0 && radius > 1) {
        const qint64 r = radius - qint64(std::lround(0.4 * double(radius)));
        if (downscaleMode == 2 && radius > 5) {
            work = resize(work, 25);
            work = blur(work, qint64(std::floor(double(r) * 0.5)), 0, orthogonal, false);
            work = resize(work, 200);
            work = blur(work, qint64(std::floor(std::max(0.4 * double(radius), 1.0))), 0,
                        orthogonal, false);
            work = resize(work, pic.width(), pic.height(), 0);
        } else {
            work = resize(work, 50);
            work = blur(work, r, 0, orthogonal, false);
            work = resize(work, pic.width(), pic.height(), 0);
            if (downscaleMode == 1)
                work = blur(work, 1, 0, orthogonal, false);
        }
        // Scaling leaves a 32-bit picture; a blur never carries transparency.
        work = flattened(work);
        if (overlaySource) {
            QImage veil = displayPicture(pic.width(), pic.height());
            {
                QPainter painter(&veil);
                painter.drawImage(0, 0, pic);
            }
            QPainter painter(&work);
            painter.setOpacity(kVeilOpacity);
            painter.drawImage(0, 0, veil);
        }
        return work;
    }

    return fullResolutionBlur(pic, work, radius, orthogonal, overlaySource);
}

QImage resize(const QImage &pic, qint64 percent)
{
    return resize(pic, percent, 0);
}

QImage resize(const QImage &pic, qint64 percent, qint64 quality)
{
    if (pic.isNull() || percent == 100)
        return pic;
    const double f = double(percent) / 100.0;
    const double w = pic.width() * f;
    const double h = pic.height() * f;
    if (w == 0.0 || h == 0.0)
        return pic;
    QImage result = deepPicture(truncated(w), truncated(h));
    if (result.isNull())
        return pic;

    const bool smaller = percent < 100;
    const double xr = double(pic.width()) / result.width();
    const double yr = double(pic.height()) / result.height();

    if (quality == 1 && smaller) {
        // Rows first: each picked row moves up into its place, so later
        // rows still read rows not yet overwritten. This works in a copy of
        // the caller's picture, never in the picture itself.
        QImage strips = pic.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        strips.bits(); // detach now: the caller's picture stays as it was
        const qsizetype lineBytes = strips.bytesPerLine();
        for (int y = 0; y < result.height(); ++y) {
            const int from = std::min(int(y * yr), strips.height() - 1);
            if (from != y)
                std::memcpy(strips.scanLine(y), strips.constScanLine(from), size_t(lineBytes));
        }
        // Then columns, from the upper rows that now hold the picked ones.
        for (int y = 0; y < result.height(); ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(strips.constScanLine(y));
            auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
            for (int x = 0; x < result.width(); ++x)
                out[x] = in[std::min(int(x * xr), strips.width() - 1)];
        }
    } else if (quality == 2 && smaller) {
        const QImage soft = percent < 26 ? blur(pic, 2, 2, 1, false) : blur(pic, 1, 1, 1, false);
        scaledDraw(result, soft);
    } else if (quality == 2) {
        scaledDraw(result, pic);
        const QImage soft = blur(result, 1, 1, 1, false);
        QPainter painter(&result);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, soft);
    } else if (quality == 3 && smaller) {
        for (int y = 0; y < result.height(); ++y) {
            const int sy = std::min(int(y * yr), pic.height() - 1);
            for (int x = 0; x < result.width(); ++x)
                result.setPixelColor(x, y, pic.pixelColor(std::min(int(x * xr), pic.width() - 1), sy));
        }
    } else {
        scaledDraw(result, pic);
    }
    return result;
}

QImage resize(const QImage &pic, qint64 width, qint64 height, qint64 sizing)
{
    if (pic.isNull())
        return {};
    qint64 w = 0;
    qint64 h = 0;
    switch (sizing) {
    case 0:
        w = width;
        h = height;
        break;
    case 1:
        w = truncated(pic.width() * (double(width) / 100.0));
        h = truncated(pic.height() * (double(height) / 100.0));
        break;
    case 2:
        // A box with no room holds no picture (and would never be reached
        // by shrinking).
        if (width <= 0 || height <= 0)
            return pic;
        w = pic.width();
        h = pic.height();
        // Each pass brings one side inside the box and shrinks the other,
        // so two passes do; the bound only guards against rounding.
        for (int pass = 0; pass < 64 && (w > width || h > height); ++pass) {
            const double f = w > width ? double(width) / double(w) : double(height) / double(h);
            w = truncated(double(w) * f);
            h = truncated(double(h) * f);
        }
        break;
    case 4:
        return {};
    default:
        break;
    }
    if (w == 0 && h == 0)
        return pic;
    QImage result = deepPicture(w, h);
    if (result.isNull())
        return pic;
    scaledDraw(result, pic);
    return result;
}

QImage maskOfMask(const QImage &pic)
{
    if (pic.isNull())
        return {};
    const QImage colours = flattened(pic);
    if (colours.isNull())
        return {};
    QImage result(colours.size(), QImage::Format_ARGB32);
    for (int y = 0; y < colours.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(colours.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < colours.width(); ++x) {
            const QRgb c = in[x];
            // Black is opaque, white transparent.
            out[x] = qRgba(qRed(c), qGreen(c), qBlue(c), 255 - qGray(c));
        }
    }
    return result;
}

} // namespace PictureFilters
