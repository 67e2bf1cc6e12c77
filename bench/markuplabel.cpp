// Cost of one paint of the label: preparing, measuring every row twice and
// drawing it character by character, as every repaint does.
//   ./build/bench/bench_markuplabel
#include "widgets/markup.h"
#include "widgets/markuprenderer.h"

#include <QFont>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// A single font element around plain text, the short case beside the eight-row paragraph below.
const QString kCounter = QStringLiteral(
    R"(<font color="#717980" face="Arial, Helvetica, Verdana" size="11">250 characters remaining</font>)");

// The renderer is built once, outside the timing; each pass prepares the markup afresh and draws
// it into an image of widthPoints × scale by 60 × scale pixels, so at scale 2 and 300 points that
// is 600 by 120. Items are the characters of the markup source.
void paint(benchmark::State &state, const QString &text, double scale, double widthPoints)
{
    LabelLook look;
    look.linkColor = QColor(0, 0, 255);
    const MarkupRenderer renderer(look, scale, widthPoints);
    for (auto _ : state) {
        // A fresh list each pass, so whatever drawText puts in it does not pile up over the
        // iterations.
        QList<LinkRecord> links;
        const QImage picture =
            renderer.drawText(Markup::prepText(text), widthPoints * scale, 60 * scale, links);
        // Reading the pixels keeps the drawing from being dropped as unused.
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.SetItemsProcessed(state.iterations() * text.size());
}

void BM_Counter(benchmark::State &state)
{
    paint(state, kCounter, double(state.range(0)), 300);
}
// The argument is the scale, 1 or 2.
BENCHMARK(BM_Counter)->Arg(1)->Arg(2);

// A paragraph of styled text with links, nested three tags deep.
void BM_StyledParagraph(benchmark::State &state)
{
    QString text;
    for (int i = 0; i < 8; ++i) {
        text += QStringLiteral("<font size=13 color=#333333>Row %1: <b>bold <i>and italic</i></b> with "
                               "<a href='https://example.org/%1'>a link</a></font><br>")
                    .arg(i);
    }
    paint(state, text, double(state.range(0)), 600);
}
BENCHMARK(BM_StyledParagraph)->Arg(1)->Arg(2);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless the caller chose a platform, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // One named font, so row widths do not follow the desktop's default font.
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
