#pragma once

#include <QColor>
#include <QImage>
#include <QList>

// Picture operations the label carries beside its drawing: averages, a
// blur, three ways of resizing and a mask derivation. They use only their
// arguments. A null QImage is "no picture". Where an operation hands back
// its argument, the result shares the argument's data (same cacheKey);
// every other result is a new picture. No operation changes its argument.
//
// Pictures made "for the display" are opaque (RGB32, white where nothing is
// drawn); the resized ones keep transparency (premultiplied ARGB32,
// transparent where nothing is drawn). Transparency stands for a mask: a
// half-strength veil is drawn at an opacity of 128 of 255.
namespace PictureFilters {

// The mean, truncated toward zero; 0 when there is no value.
qint64 average(const QList<qint64> &values);

// The opaque colour whose red, green and blue are the truncated means of
// the colours' (alpha is not read); black when there is no colour.
QColor averageColors(const QList<QColor> &colors);

// Blurs by blending each pixel, at half strength, with its neighbours at
// distances radius, radius - 1, ..., 1: horizontal and vertical ones when
// `orthogonal` is not 0, diagonal ones otherwise. `downscaleMode` 1 blurs a
// half-size copy and ends with a distance-1 pass, 2 a quarter-size copy
// when the radius is above 5 (else half size), 3 or more a half-size copy;
// 0 or less, or a radius of 1 or less, works at full size. A negative
// radius acts as its size at full resolution; 0 returns `pic`.
// `overlaySource` lays `pic` over the result at half strength.
QImage blur(const QImage &pic, qint64 radius, qint64 downscaleMode, qint64 orthogonal,
            bool overlaySource);

// Resize(pic, percent, 0).
QImage resize(const QImage &pic, qint64 percent);

// Scales both sides to `percent`. `quality` below 100 %: 1 samples whole
// rows then whole columns, 2 blurs before scaling, 3 samples the nearest
// pixel; above 100 %, 2 blurs the scaled result; every other case is a
// plain scaled draw. 100 %, or a size that comes to no pixel, returns `pic`.
QImage resize(const QImage &pic, qint64 percent, qint64 quality);

// Scales to a size read by `sizing`: 0 width x height pixels, 1 width and
// height percent of each side, 2 the largest size inside a width x height
// box with the proportions kept and never enlarged, 4 no picture; any
// other sizing, or a size that comes to no pixel, returns `pic`.
QImage resize(const QImage &pic, qint64 width, qint64 height, qint64 sizing);

// `pic` with a transparency taken from its own grey levels: dark parts
// opaque, light parts transparent.
QImage maskOfMask(const QImage &pic);

} // namespace PictureFilters
