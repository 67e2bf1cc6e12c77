/*
 * Gives the label tests fonts and measures that do not depend on the machine. install() checks for
 * DejaVu Sans and Serif before changing anything, then makes Sans the application font and sends
 * the face name "Serifface" to Serif. Every measure goes through one shared 1×1 image at 72 dots
 * per inch, where a point size equals a pixel size.
 */
#include "labelfonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>

namespace LabelFonts {

namespace {

const QImage &device72()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 2835 dots per metre is 72 dots per inch (2835 × 0.0254 ≈ 72).
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
}

} // namespace

bool install()
{
    const QStringList families = QFontDatabase::families();
    if (!families.contains(QStringLiteral("DejaVu Sans"))
        || !families.contains(QStringLiteral("DejaVu Serif")))
        return false;
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    QFont::insertSubstitution(QStringLiteral("Serifface"), QStringLiteral("DejaVu Serif"));
    return true;
}

QFont font(double pixels, bool bold, bool italic, const QString &family)
{
    // setFamily() takes the name whole, as the label does ("Arial," stays
    // one name with its comma).
    QFont f;
    f.setFamily(family.isEmpty() ? QStringLiteral("DejaVu Sans") : family);
    // The point size stands in for pixels because every measure here is taken on the 72 dpi image.
    f.setPointSizeF(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFontMetricsF metrics(const QFont &font)
{
    return QFontMetricsF(font, &device72());
}

double advance(const QString &text, const QFont &font)
{
    const QFontMetricsF m = metrics(font);
    double sum = 0.0;
    for (QChar c : text)
        sum += m.horizontalAdvance(QString(c));
    return sum;
}

double lineHeight(const QFont &font)
{
    const QFontMetricsF m = metrics(font);
    // Takes the larger of the two so that a negative leading never shrinks the row.
    return std::max(m.height(), m.lineSpacing());
}

} // namespace LabelFonts
