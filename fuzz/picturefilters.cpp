// Runs the picture filters with sizes, radii and modes from the input on a
// small picture, and checks that the argument is never changed and that a
// blur keeps the picture's size.
#include "widgets/picturefilters.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Reinterprets a byte as signed, so 200 gives -56 and negative sizes, radii and modes are reached.
qint64 signedByte(uint8_t b)
{
    return qint64(int8_t(b));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_picturefilters";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 10)
        return 0;
    // Pictures are 1 to 48 pixels on each side.
    const int w = 1 + data[0] % 48;
    const int h = 1 + data[1] % 48;
    QImage pic(w, h, data[2] % 2 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixel values come from the bytes after the first ten, wrapping round to the start
            // when the input runs out.
            const uint8_t v = data[(10 + size_t(y) * w + x) % size];
            pic.setPixel(x, y, qRgba(v, uint8_t(v * 7), uint8_t(v * 13), uint8_t(v * 3)));
        }
    }
    // A deep copy, so the final comparison sees any write into pic's pixels.
    const QImage before = pic.copy();

    const qint64 radius = signedByte(data[3]) / 8;   // -16 .. 15
    const qint64 mode = signedByte(data[4]) % 5;     // -4 .. 4
    // data[5] gives two flags, its lowest bit and its second bit.
    const QImage blurred = PictureFilters::blur(pic, radius, mode, data[5] % 2, data[5] & 2);
    check(blurred.size() == pic.size());

    const qint64 percent = signedByte(data[6]) * 3; // -384 .. 381
    const QImage scaled = PictureFilters::resize(pic, percent, data[7] % 5);
    check(!scaled.isNull());

    // The two sizes come from bytes 8 and 9, in -128..127; of the six modes, only mode 4 may
    // answer a null picture.
    const QImage boxed = PictureFilters::resize(pic, signedByte(data[8]), signedByte(data[9]), data[7] % 6);
    check(data[7] % 6 == 4 || !boxed.isNull());

    (void)PictureFilters::maskOfMask(pic);
    (void)PictureFilters::average({signedByte(data[3]), signedByte(data[4])});
    (void)PictureFilters::averageColors({QColor(data[6], data[7], data[8]), QColor(data[9], 0, 0)});

    check(pic == before);
    return 0;
}
