/*
 * Paints its mark-up text by rendering one picture at the display's pixel density and drawing it
 * scaled down to the widget's size in points. The setters store look values and either repaint at
 * once or wait for the next update. Each paint goes through renderPicture, which empties the link
 * records, prepares the text and has a freshly built MarkupRenderer draw the rows and refill the
 * records. The mouse handlers look up those records to set the cursor or emit LinkClick, so they
 * always see the links of the most recent paint. The remaining methods pass straight through to
 * the Markup, LinkRecords, MarkupRenderer and PictureFilters helpers.
 */
#include "widgets/dodivezohtmllabel.h"

#include "platform/exceptions.h"
#include "widgets/markup.h"
#include "widgets/picturefilters.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

DodivezoHTMLLabel::DodivezoHTMLLabel(QWidget *parent)
    : QWidget(parent)
{
    // The cursor follows the links also while no button is down.
    setMouseTracking(true);
}

void DodivezoHTMLLabel::setCharacterSpacing(double value)
{
    mCharacterSpacing = value;
    repaint();
}

void DodivezoHTMLLabel::setLineSpacing(double value)
{
    // Below 1.0 rows would overlap; NaN counts as too small.
    mLineSpacing = value >= 1.0 ? value : 1.0;
    repaint();
}

void DodivezoHTMLLabel::setLinkColor(const QColor &value)
{
    mLinkColor = value;
    repaint();
}

void DodivezoHTMLLabel::setText(const QString &value)
{
    mText = value;
    // Both copies change together; PrepText later rebuilds only mWorkText, always from mText, so
    // preparing twice never stacks.
    mWorkText = value;
    update();
}

void DodivezoHTMLLabel::setTextAlign(int value)
{
    mTextAlign = value;
    update();
}

void DodivezoHTMLLabel::setTextAlignVertical(VerticalAlignments value)
{
    mTextAlignVertical = value;
    update();
}

void DodivezoHTMLLabel::UpdateRowLinks(int row, int dx)
{
    LinkRecords::updateRowLinks(mLinks, row, dx);
}

void DodivezoHTMLLabel::UpdateRowLinks(int row, int y1, int y2)
{
    LinkRecords::updateRowLinks(mLinks, row, y1, y2);
}

const LinkRecord *DodivezoHTMLLabel::LinkFromXY(int x, int y) const
{
    return LinkRecords::linkFromXY(mLinks, x, y);
}

void DodivezoHTMLLabel::PrepText()
{
    mWorkText = Markup::prepText(mText);
}

void DodivezoHTMLLabel::RemoveFromArray(QStringList &stack, const QString &name)
{
    Markup::removeFromArray(stack, name);
}

QColor DodivezoHTMLLabel::HexToRGB(const QString &value)
{
    return Markup::hexToRGB(value);
}

// A renderer is built afresh on every call, so each measure or draw uses the current look, scale
// factor and width, and nothing is cached between calls.
MarkupRenderer DodivezoHTMLLabel::renderer() const
{
    LabelLook look;
    look.characterSpacing = mCharacterSpacing;
    look.lineSpacing = mLineSpacing;
    look.linkColor = mLinkColor;
    look.textAlign = mTextAlign;
    // The enumeration goes over as its number (Top 0, Middle 1, Bottom 2); drawText acts on 1 and
    // 2 and treats any other number as the top.
    look.textAlignVertical = int(mTextAlignVertical);
    // width() is in points; the renderer multiplies it by the scale to get the pixel limit for a
    // row.
    return MarkupRenderer(look, scaleFactor(), width());
}

double DodivezoHTMLLabel::GetHTMLTextWidth(const QString &row) const
{
    return renderer().textWidth(row);
}

double DodivezoHTMLLabel::GetHTMLTextHeight(const QString &row, double width) const
{
    return renderer().textHeight(row, width);
}

double DodivezoHTMLLabel::GetHTMLTextWidth2(const QString &row, double width) const
{
    return renderer().textWidthWithin(row, width);
}

int DodivezoHTMLLabel::GetLargest(const QList<double> &values)
{
    return MarkupRenderer::largest(values);
}

QImage DodivezoHTMLLabel::DrawHTMLText(double width, double height)
{
    // The negated tests also turn away NaN, which fails every comparison.
    if (!(width > 0.0) || !(height > 0.0))
        return {};
    // Preparing on each draw picks up any text set since the last paint.
    PrepText();
    return renderer().drawText(mWorkText, width, height, mLinks);
}

QImage DodivezoHTMLLabel::DrawHTMLTextRow(const QString &row, double maxWidth, double x, double y,
                                          int rowIndex)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    return renderer().drawRow(row, maxWidth, rowIndex, mLinks);
}

QImage DodivezoHTMLLabel::renderPicture()
{
    // Emptied before the size check, so a label with no area leaves no old links for the mouse
    // handlers to find.
    mLinks.clear();
    if (width() <= 0 || height() <= 0)
        return {};
    const double s = scaleFactor();
    // Example: a 100.5 by 33.3 point label at scale 1.5 asks for 150.75 by 49.95 pixels, which
    // toWhole truncates to 150 by 49.
    return DrawHTMLText(MarkupRenderer::toWhole(width() * s), MarkupRenderer::toWhole(height() * s));
}

double DodivezoHTMLLabel::scaleFactor() const
{
    return devicePixelRatioF();
}

bool DodivezoHTMLLabel::event(QEvent *event)
{
    guardEntry([&] {
        // Qt sends this event type when the widget changes screen; from Qt 6.6 a change of device
        // pixel ratio has its own type as well.
        bool densityChanged = event->type() == QEvent::ScreenChangeInternal;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        densityChanged = densityChanged || event->type() == QEvent::DevicePixelRatioChange;
#endif
        // The next paint builds its picture at the new density.
        if (densityChanged)
            repaint();
    });
    // The event reaches QWidget in every case, so the extra repaint does not replace normal
    // handling.
    return QWidget::event(event);
}

void DodivezoHTMLLabel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event); // the whole label is drawn every time
    guardEntry([&] {
        const QImage picture = renderPicture();
        if (picture.isNull())
            return;
        // A ratio that is 0, negative or NaN falls back to 1, so the divisions below never divide
        // by zero.
        const double s = scaleFactor() > 0.0 ? scaleFactor() : 1.0;
        QPainter painter(this);
        // The target is the picture size divided by the ratio: a 300 by 75 pixel picture at ratio
        // 1.5 fills 200 by 50 points and keeps its full pixel detail.
        painter.drawImage(QRectF(0, 0, picture.width() / s, picture.height() / s), picture,
                          QRectF(picture.rect()));
    });
}

void DodivezoHTMLLabel::mousePressEvent(QMouseEvent *event)
{
    // The press is not claimed: whatever lies behind the label gets it too.
    event->ignore();
    guardEntry([&] {
        const QPointF at = event->position();
        // Positions are floored to whole points, the unit the link boxes are kept in.
        const LinkRecord *link = LinkFromXY(int(std::floor(at.x())), int(std::floor(at.y())));
        if (!link)
            return;
        const QString url = link->URL; // a handler may repaint and drop the record
        emit LinkClick(url);
    });
}

void DodivezoHTMLLabel::mouseMoveEvent(QMouseEvent *event)
{
    event->ignore();
    guardEntry([&] {
        const QPointF at = event->position();
        const bool overLink = LinkFromXY(int(std::floor(at.x())), int(std::floor(at.y()))) != nullptr;
        // The cursor is set on every move, on a link or off it, so leaving a link brings back the
        // arrow.
        setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    });
}

void DodivezoHTMLLabel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    guardEntry([&] {
        // mOpened makes Open fire on the first show only; later hides and shows emit nothing.
        if (mOpened)
            return;
        mOpened = true;
        emit Open();
    });
}

qint64 DodivezoHTMLLabel::Average(const QList<qint64> &values)
{
    return PictureFilters::average(values);
}

QColor DodivezoHTMLLabel::AverageColors(const QList<QColor> &colors)
{
    return PictureFilters::averageColors(colors);
}

QImage DodivezoHTMLLabel::Blur(const QImage &pic, qint64 radius, qint64 downscaleMode,
                               qint64 orthogonal, bool overlaySource)
{
    return PictureFilters::blur(pic, radius, downscaleMode, orthogonal, overlaySource);
}

QImage DodivezoHTMLLabel::Resize(const QImage &pic, qint64 percent)
{
    return PictureFilters::resize(pic, percent);
}

QImage DodivezoHTMLLabel::Resize(const QImage &pic, qint64 percent, qint64 quality)
{
    return PictureFilters::resize(pic, percent, quality);
}

QImage DodivezoHTMLLabel::Resize(const QImage &pic, qint64 width, qint64 height, qint64 sizing)
{
    return PictureFilters::resize(pic, width, height, sizing);
}

QImage DodivezoHTMLLabel::MaskOfMask(const QImage &pic)
{
    return PictureFilters::maskOfMask(pic);
}
