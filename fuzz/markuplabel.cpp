// Feeds arbitrary mark-up to the label's preparation, measures and drawing,
// with the label's settings taken from the first bytes, and checks what the
// drawing promises: a picture of the asked size and link boxes that lie in
// their rows.
#include "widgets/dodivezohtmllabel.h"
#include "widgets/markup.h"
#include "widgets/markuprenderer.h"

#include <QApplication>
#include <QFont>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_markuplabel";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 6)
        return 0;
    static const double scales[] = {1.0, 1.5, 2.0, 0.75};
    LabelLook look;
    look.textAlign = int(data[0] % 6) - 1;          // -1 .. 4
    look.textAlignVertical = int(data[1] % 5) - 1;  // -1 .. 3
    look.characterSpacing = (int(data[2]) - 64) / 32.0;
    look.lineSpacing = 1.0 + (data[3] % 8) / 2.0;
    look.linkColor = QColor(0, 0, 255);
    const double scale = scales[data[4] % 4];
    const int widthPoints = data[5] % 2 ? 200 : 32;
    const int heightPoints = 60;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 6), qsizetype(size - 6));

    // Through the widget, as a paint does it.
    DodivezoHTMLLabel label;
    label.resize(widthPoints, heightPoints);
    label.setText(text);
    label.setCharacterSpacing(look.characterSpacing);
    label.setLineSpacing(look.lineSpacing);
    label.setTextAlign(look.textAlign);
    const QImage painted = label.renderPicture();
    check(painted.size() == QSize(widthPoints, heightPoints));
    check(label.Text() == text);

    // Straight through the renderer at another density.
    const MarkupRenderer renderer(look, scale, widthPoints);
    const QString prepared = Markup::prepText(text);
    const QStringList rows = Markup::rows(prepared);
    QList<LinkRecord> links;
    const QImage picture = renderer.drawText(prepared, widthPoints * scale, heightPoints * scale, links);
    check(picture.width() == int(widthPoints * scale) && picture.height() == int(heightPoints * scale));
    for (const LinkRecord &link : links) {
        check(link.X1 <= link.X2);
        check(link.Y1 <= link.Y2);
        check(link.Row >= 0 && link.Row < rows.size());
        (void)LinkRecords::linkFromXY(links, int(link.X2), int(link.Y2));
    }
    for (const QString &row : rows) {
        const double w = renderer.textWidth(row);
        if (look.characterSpacing >= 0)
            check(w >= 2.0);
        check(renderer.textHeight(row, w) >= 0.0);
        (void)renderer.textWidthWithin(row, 100.0);
    }

    // Qt's font caches are trimmed by timers.
    QCoreApplication::processEvents();
    return 0;
}
