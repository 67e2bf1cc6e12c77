// Draws the program's SVG pictures at the sizes the first window shows them
// (16 and 32 points, at one and two device pixels a point) into files that
// go, uncompressed, into the compiled-in resources beside the SVGs. The
// first window then shows its toolbar and status pictures without parsing
// SVG or decoding an image file; every other size is still drawn from the
// SVG when first asked for. The drawing is the program's own
// (Pictures::renderSvg), so a picture drawn here is the picture the
// program would have drawn.
//
//   brellum_prerender OUTPUT_FOLDER SVG...
//
// writes OUTPUT_FOLDER/<name>@<pixels>.rgba for each SVG and size: the
// pixels, row by row, as premultiplied red, green, blue and alpha bytes.
#include "platform/pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Drawing into images needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER SVG...\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const QString svg = QString::fromLocal8Bit(argv[i]);
        const QString name = QFileInfo(svg).completeBaseName();
        for (const int pixels : Pictures::kPrerenderedPixels) {
            const QImage picture = Pictures::renderSvg(svg, QSize(pixels, pixels), QIcon::Normal)
                                       .toImage()
                                       .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
            QFile out(QStringLiteral("%1/%2@%3.rgba").arg(folder, name).arg(pixels));
            const qsizetype rowBytes = qsizetype(pixels) * 4;
            bool written = !picture.isNull() && out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            for (int y = 0; written && y < pixels; ++y)
                written = out.write(reinterpret_cast<const char *>(picture.constScanLine(y)), rowBytes) == rowBytes;
            if (!written || !out.flush()) {
                std::fprintf(stderr, "cannot draw %s at %d pixels\n", qPrintable(svg), pixels);
                return 1;
            }
        }
    }
    return 0;
}
