/*
 * Measures and draws rows of mark-up for the label. Every measure and the drawing itself run the
 * same Markup::walkRow over a row, each with a visitor of its own, and every visitor holds a
 * FontCursor that rebuilds style, font and metrics only after a tag has changed the stack.
 * drawText measures all rows first to size the block, then paints each row into one picture at its
 * aligned offset and moves that row's link records into label coordinates. Pictures and metrics
 * are both set to 72 dots per inch, so a font size in points equals the same number of pixels.
 */
#include "widgets/markuprenderer.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// 72 dots per inch: points and pixels are the same.
constexpr int kDotsPerMeter72 = 2835;

const QImage &metricsDevice()
{
    // A 1 by 1 picture at the same 72 dots per inch as the drawn pictures, so measured and drawn
    // sizes agree; it is built once, on first use.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(kDotsPerMeter72);
        image.setDotsPerMeterY(kDotsPerMeter72);
        return image;
    }();
    return device;
}

bool isSkipped(QStringView ch)
{
    const char16_t u = ch.at(0).unicode();
    // Characters with code 0, code 3 or CR take no width and are never drawn.
    return u == 0 || u == 3 || u == u'\r';
}

// Follows the style of a walk, rebuilding font and metrics only when the
// tag stack changed.
class FontCursor
{
public:
    explicit FontCursor(const MarkupRenderer &renderer)
        : m_renderer(renderer)
    {
    }

    // The flag accumulates: a stack change seen on a skipped character is kept until the next
    // character that is measured.
    void note(bool stackChanged) { m_dirty = m_dirty || stackChanged; }
    // True when the font changed.
    bool update(const QStringList &stack)
    {
        // The cursor starts dirty, so the first measured character always builds metrics before
        // anything reads them.
        if (!m_dirty)
            return false;
        style = m_renderer.styleOf(stack);
        font = MarkupRenderer::fontFor(style);
        // QFontMetricsF has no default constructor, so the optional stays empty until the first
        // update.
        metrics.emplace(MarkupRenderer::metricsFor(font));
        m_dirty = false;
        return true;
    }

    Markup::Style style;
    QFont font;
    std::optional<QFontMetricsF> metrics;

private:
    const MarkupRenderer &m_renderer;
    bool m_dirty = true;
};

class WidthWalk : public Markup::RowVisitor
{
public:
    WidthWalk(const MarkupRenderer &renderer)
        : m_cursor(renderer)
        , m_spacing(renderer.look().characterSpacing)
    {
    }
    void character(QStringView ch, const QStringList &stack, bool changed) override
    {
        m_cursor.note(changed);
        if (isSkipped(ch))
            return;
        m_cursor.update(stack);
        const double w = m_cursor.metrics->horizontalAdvance(ch.toString());
        // The spacing scales every advance: at 1.5, two 10-pixel characters give 2 + 15 + 15 = 32.
        width = (w / 100.0) * (100.0 * m_spacing) + width;
    }
    // A row with no visible character still measures 2 pixels wide.
    double width = 2.0;

private:
    FontCursor m_cursor;
    double m_spacing;
};

class HeightWalk : public Markup::RowVisitor
{
public:
    HeightWalk(const MarkupRenderer &renderer)
        : m_cursor(renderer)
        , m_spacing(renderer.look().lineSpacing)
    {
    }
    void character(QStringView ch, const QStringList &stack, bool changed) override
    {
        m_cursor.note(changed);
        // Unlike the width, the height counts CR and code 3: they are
        // invisible but still make their row one line tall.
        if (ch.at(0).unicode() == 0)
            return;
        m_cursor.update(stack);
        const double h = MarkupRenderer::lineHeight(*m_cursor.metrics);
        // Line spacing can only raise the height: at 0.8 the plain line height wins, at 1.5 a
        // 20-pixel line counts as 30, and the row takes its tallest character.
        height = std::max(height, std::max(h, (h / 100.0) * (100.0 * m_spacing)));
    }
    // A row with no character, or with only code 0, stays 0 high, and rowBox then drops it.
    double height = 0.0;

private:
    FontCursor m_cursor;
    double m_spacing;
};

class LimitedWidthWalk : public Markup::RowVisitor
{
public:
    LimitedWidthWalk(const MarkupRenderer &renderer, double limit)
        : m_cursor(renderer)
        , m_limit(limit)
    {
    }
    void character(QStringView ch, const QStringList &stack, bool changed) override
    {
        m_cursor.note(changed);
        const char16_t u = ch.at(0).unicode();
        if (u == 0)
            return;
        if (u == 3 || u == u'\r') {
            // CR and code 3 each record the width reached so far plus 1 as a candidate; the answer
            // is the largest candidate.
            recorded.append(m_running + 1.0);
            return;
        }
        m_cursor.update(stack);
        const double w = m_cursor.metrics->horizontalAdvance(ch.toString());
        // A 5-pixel margin is kept below the limit: with limit 100 and 60 used, a 36-pixel
        // character overflows.
        if (w + m_running + 5.0 > m_limit) {
            overflow = true;
            return;
        }
        m_running += w;
    }
    bool finished() const override { return overflow; }
    double running() const { return m_running; }

    QList<double> recorded;
    bool overflow = false;

private:
    FontCursor m_cursor;
    double m_limit;
    double m_running = 0.0;
};

class DrawWalk : public Markup::RowVisitor
{
public:
    DrawWalk(const MarkupRenderer &renderer, QPainter *painter, int rowIndex,
             QList<LinkRecord> &links)
        : m_cursor(renderer)
        , m_painter(painter)
        , m_scale(renderer.scale())
        , m_row(rowIndex)
        , m_links(links)
    {
    }

    void character(QStringView ch, const QStringList &stack, bool changed) override
    {
        m_cursor.note(changed);
        if (isSkipped(ch))
            return;
        if (m_cursor.update(stack) && m_painter) {
            m_painter->setFont(m_cursor.font);
            m_painter->setPen(QPen(m_cursor.style.color, m_scale));
        }
        if (m_cursor.style.href) {
            // A record starts at the first character drawn under an href;
            // a link tag without one draws plain text and records nothing.
            if (!m_current) {
                // X1 is the pen position divided by the scale, so records are in points; the y
                // edges stay 0 until drawText places the row.
                m_current = LinkRecord{m_pen / m_scale, 0.0, 0.0, 0.0, *m_cursor.style.href, m_row};
            } else {
                // Characters that follow under an href extend the same record and take the newest
                // href, so a link nested in another merges into the outer record.
                m_current->URL = *m_cursor.style.href;
                m_current->Row = m_row;
            }
        }
        const QString text = ch.toString();
        if (m_painter)
            m_painter->drawText(QPointF(m_pen, m_cursor.metrics->ascent()), text);
        // The pen advances even without a painter, so a walk that draws nothing still gives link
        // edges.
        m_pen += m_cursor.metrics->horizontalAdvance(text);
    }

    void closed(QStringView name) override
    {
        // Any closing name that starts with "a" ends the link being recorded.
        if (!m_current || name.isEmpty() || name.at(0).toLower() != QLatin1Char('a'))
            return;
        // Only a closing tag appends a record, so a link still open when the row ends records
        // nothing.
        m_current->X2 = m_pen / m_scale;
        m_links.append(*m_current);
        m_current.reset();
    }

private:
    FontCursor m_cursor;
    QPainter *m_painter;
    double m_scale;
    int m_row;
    QList<LinkRecord> &m_links;
    double m_pen = 0.0;
    std::optional<LinkRecord> m_current;
};

} // namespace

MarkupRenderer::MarkupRenderer(const LabelLook &look, double scale, double widthPoints)
    : m_look(look)
    , m_scale(std::isfinite(scale) && scale > 0.0 ? std::clamp(scale, 1.0 / 64, 64.0) : 1.0)
    , m_widthPoints(widthPoints)
{
}

QImage MarkupRenderer::newPicture(int width, int height)
{
    // Sides outside 1 to kMaxPictureSide give a null picture without trying to allocate; a null
    // picture from QImage itself is passed on as well.
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
        return {};
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    picture.setDotsPerMeterX(kDotsPerMeter72);
    picture.setDotsPerMeterY(kDotsPerMeter72);
    // Filled transparent so only the drawn glyphs cover whatever lies behind the label.
    picture.fill(Qt::transparent);
    return picture;
}

int MarkupRenderer::toWhole(double value)
{
    // Clamping to 2^30 keeps the cast within int range; NaN gives 0 and fractions are cut toward
    // zero, so -2.7 gives -2.
    constexpr double limit = 1 << 30;
    if (std::isnan(value))
        return 0;
    return int(std::trunc(std::clamp(value, -limit, limit)));
}

QFont MarkupRenderer::fontFor(const Markup::Style &style)
{
    QFont font; // the application's font: the desktop's own
    // A face of "System" in any letter case keeps the application's font family.
    if (style.face.compare(Markup::systemFace(), Qt::CaseInsensitive) != 0)
        font.setFamily(style.face);
    // Pictures are at 72 dots per inch, so this size is in pixels.
    font.setPointSizeF(std::clamp(double(style.size), Markup::kMinFontPixels,
                                  double(Markup::kMaxFontPixels)));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

QFontMetricsF MarkupRenderer::metricsFor(const QFont &font)
{
    return QFontMetricsF(font, &metricsDevice());
}

double MarkupRenderer::lineHeight(const QFontMetricsF &metrics)
{
    // The larger of the two, so a font whose line spacing exceeds its height gets the full line.
    return std::max(metrics.height(), metrics.lineSpacing());
}

Markup::Style MarkupRenderer::styleOf(const QStringList &stack) const
{
    return Markup::styleOf(stack, m_look.linkColor, m_scale);
}

double MarkupRenderer::textWidth(QStringView row) const
{
    WidthWalk walk(*this);
    Markup::walkRow(row, walk);
    return walk.width;
}

double MarkupRenderer::textHeight(QStringView row, double width) const
{
    Q_UNUSED(width); // rows never wrap
    HeightWalk walk(*this);
    Markup::walkRow(row, walk);
    return walk.height;
}

double MarkupRenderer::textWidthWithin(QStringView row, double limit) const
{
    LimitedWidthWalk walk(*this, limit);
    Markup::walkRow(row, walk);
    if (walk.overflow)
        return limit;
    // The end of the row is a candidate like any CR or code 3, so the answer is the widest stretch
    // plus 1, truncated by largest.
    walk.recorded.append(walk.running() + 1.0);
    return largest(walk.recorded);
}

int MarkupRenderer::largest(const QList<double> &values)
{
    // Starting at 0 means an empty list, or one with only negative values, gives 0.
    int result = 0;
    for (double v : values) {
        if (v > result)
            result = toWhole(v);
    }
    return result;
}

int MarkupRenderer::maxRowWidth() const
{
    // 20 points of the label's width are held back: a 200-point label at scale 2 allows rows of
    // 360 pixels.
    return toWhole(m_widthPoints * m_scale - 20.0 * m_scale);
}

std::optional<MarkupRenderer::RowBox> MarkupRenderer::rowBox(QStringView row, double maxWidth) const
{
    double w = textWidth(row);
    // A row wider than the limit is cut to the limit, not wrapped.
    if (w > maxWidth)
        w = maxWidth;
    const double h = textHeight(row, w);
    // The negated tests also reject NaN.
    if (!(w > 0.0) || !(h > 0.0))
        return std::nullopt;
    const RowBox box{std::min(toWhole(w), kMaxPictureSide), std::min(toWhole(h), kMaxPictureSide)};
    // Below one pixel there is no picture to draw into.
    if (box.width < 1 || box.height < 1)
        return std::nullopt;
    return box;
}

void MarkupRenderer::paintRow(QPainter *painter, QStringView row, int rowIndex,
                              QList<LinkRecord> &links) const
{
    DrawWalk walk(*this, painter, rowIndex, links);
    Markup::walkRow(row, walk);
}

QImage MarkupRenderer::drawRow(QStringView row, double maxWidth, int rowIndex,
                               QList<LinkRecord> &links) const
{
    const auto box = rowBox(row, maxWidth);
    if (!box)
        return {};
    // A single row gets a picture of exactly its measured box, and its link records keep
    // row-relative points.
    QImage picture = newPicture(box->width, box->height);
    if (picture.isNull())
        return {};
    QPainter painter(&picture);
    paintRow(&painter, row, rowIndex, links);
    return picture;
}

QImage MarkupRenderer::drawText(const QString &prepared, double width, double height,
                                QList<LinkRecord> &links) const
{
    if (!(width > 0.0) || !(height > 0.0))
        return {};
    // Each side is truncated and capped at kMaxPictureSide; a side below 1 then gives a null
    // picture.
    QImage picture = newPicture(std::min(toWhole(width), kMaxPictureSide),
                                std::min(toWhole(height), kMaxPictureSide));
    if (picture.isNull())
        return {};

    const QStringList rowTexts = Markup::rows(prepared);
    const int maxWidth = maxRowWidth();

    // Every row is measured before any is placed: the vertical start needs
    // the height of the whole block.
    QList<std::optional<RowBox>> boxes;
    boxes.reserve(rowTexts.size());
    // qint64 holds the sum of many tall rows; rows without a box add nothing.
    qint64 blockHeight = 0;
    for (const QString &row : rowTexts) {
        boxes.append(rowBox(row, maxWidth));
        if (boxes.last())
            blockHeight += boxes.last()->height;
    }

    const double pictureHeight = picture.height();
    double y = 0.0;
    switch (m_look.textAlignVertical) {
    case 1:
        // Example: a 100-pixel picture with a 30-pixel block starts at 35 when middle and 70 when
        // bottom; a block taller than the picture starts above its top.
        y = toWhole((pictureHeight - double(blockHeight)) / 2.0);
        break;
    case 2:
        y = toWhole(pictureHeight - double(blockHeight));
        break;
    default:
        break;
    }

    const int align = m_look.textAlign;
    // Alignments 0 and 1 both leave x at 0 below, so both draw flush left.
    const bool placed = align >= 0 && align <= 3;
    QPainter painter(&picture);
    for (qsizetype i = 0; i < rowTexts.size(); ++i) {
        const auto &box = boxes.at(i);
        if (!box)
            continue;
        const int rowIndex = int(i);
        if (!placed) {
            // An unknown alignment draws no row; its links keep the
            // coordinates of their row.
            paintRow(nullptr, rowTexts.at(i), rowIndex, links);
            continue;
        }
        double x = 0.0;
        if (align == 2)
            x = picture.width() / 2.0 - box->width / 2.0;
        else if (align == 3)
            x = double(picture.width() - box->width);

        // Rows are drawn straight into the picture, each clipped to the box
        // it was measured to; a row far off the picture costs no memory.
        // A picture lands on whole pixels: the row starts at the pixel its
        // links are moved to.
        painter.save();
        // y is already whole, because its start and every box height are.
        painter.translate(toWhole(x), y);
        painter.setClipRect(QRectF(0, 0, box->width, box->height));
        paintRow(&painter, rowTexts.at(i), rowIndex, links);
        painter.restore();

        // The row's edges go back to points: pixels 30 to 60 at scale 2 become points 15 to 30.
        LinkRecords::updateRowLinks(links, rowIndex, toWhole(y / m_scale),
                                    toWhole((y + box->height) / m_scale));
        // Centred links move by the same whole pixel the row was translated to, in points and
        // truncated: x 99 at scale 2 moves them by 49.
        if (align == 2)
            LinkRecords::updateRowLinks(links, rowIndex, toWhole(toWhole(x) / m_scale));
        else if (align == 3)
            LinkRecords::updateRowLinks(links, rowIndex, toWhole(x / m_scale));
        // The next row starts right below this one, so rows stack without gaps.
        y += box->height;
    }
    return picture;
}
