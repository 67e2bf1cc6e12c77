/*
 * Draws the amortisation schedule as a QTableView whose cells and headings are painted by two
 * private helpers. ScheduleDelegate fills each cell with its stripe or selection colour,
 * right-aligned elided text and a closing column line. ScheduleHeader draws the style's plain
 * section and then its own right-aligned heading and triangle sort mark, placed by headingLayout.
 * setScheduleModel attaches the model, sets the ascending indicator on the number column before
 * enabling sorting, and lays out the columns. Widths are recomputed whenever the viewport width
 * differs from m_lastLaidOutWidth, and paintEvent continues the delegate's stripes and lines below
 * the last row using the same rowBackground.
 */
#include "loan/scheduleview.h"

#include "loan/schedulemodel.h"
#include "platform/columnwidths.h"
#include "platform/exceptions.h"

#include <QHeaderView>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Horizontal inset of a cell's text on each side, in pixels: a 60-pixel cell leaves 56 pixels for
// its text.
constexpr int kPadding = 2;
// Inset of a heading's text and sort mark from each side of its section, taken before
// headingLayout splits the remaining room.
constexpr int kHeaderPadding = 3;

// Paints a cell without the style's help: its row colour, its text on the
// right, and the vertical line that closes it. Cheap enough for a view
// that is scrolled through a million rows.
class ScheduleDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The selection state picks both the fill and the pen; the full cell rect is filled, and only
    // the text uses the padded area.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        guardEntry([&] {
            const bool selected = option.state.testFlag(QStyle::State_Selected);
            const QRect cell = option.rect;
            painter->fillRect(cell, ScheduleView::rowBackground(index.row(), selected));
            painter->setPen(selected ? ScheduleView::kSelectedText : ScheduleView::kText);
            painter->setFont(option.font);
            const QString text = index.data(Qt::DisplayRole).toString();
            const QRect area = cell.adjusted(kPadding, 0, -kPadding, 0);
            // Text is elided at the right only when it is wider than the padded area: in a
            // 40-pixel area a 52-pixel figure ends in an ellipsis, while a 30-pixel one is drawn
            // whole.
            const QString shown = option.fontMetrics.horizontalAdvance(text) > area.width()
                ? option.fontMetrics.elidedText(text, Qt::ElideRight, area.width())
                : text;
            painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, shown);
            // The view's grid is off, so this line on each cell's right edge is the only column
            // separator; paintEvent draws its continuation below the last row at the same x.
            painter->setPen(ScheduleView::kGridLine);
            painter->drawLine(cell.topRight(), cell.bottomRight());
        });
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Ten average characters wide; the height matches the vertical header's fixed kRowHeight
        // sections.
        return QSize(option.fontMetrics.averageCharWidth() * 10, ScheduleView::kRowHeight);
    }
};

// The headings, right-aligned like the figures below them, with the sort
// mark beside the text (ScheduleView::headingLayout).
class ScheduleHeader : public QHeaderView
{
public:
    explicit ScheduleHeader(QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
    }

protected:
    // The style draws only the section background with its sort indicator suppressed; the text and
    // mark are painted here, so the mark sits beside the heading's own text.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        guardEntry([&] {
            if (!rect.isValid())
                return;
            QStyleOptionHeader opt;
            initStyleOption(&opt);
            opt.rect = rect;
            opt.section = logicalIndex;
            // The style's own indicator is switched off; the triangle drawn further down is the
            // only sort mark.
            opt.sortIndicator = QStyleOptionHeader::None;
            opt.textAlignment = Qt::AlignRight | Qt::AlignVCenter;
            // position tells the style which end caps to draw. It follows the visual order, so a
            // column that has been moved gets the caps of its new place.
            const int count = this->count();
            if (count == 1)
                opt.position = QStyleOptionHeader::OnlyOneSection;
            else if (visualIndex(logicalIndex) == 0)
                opt.position = QStyleOptionHeader::Beginning;
            else if (visualIndex(logicalIndex) == count - 1)
                opt.position = QStyleOptionHeader::End;
            else
                opt.position = QStyleOptionHeader::Middle;
            if (isEnabled())
                opt.state |= QStyle::State_Enabled;
            if (window()->isActiveWindow())
                opt.state |= QStyle::State_Active;
            style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);

            // Without a model the heading is drawn without text.
            const QString text = model()
                ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString()
                : QString();
            const QRect area = rect.adjusted(kHeaderPadding, 0, -kHeaderPadding, 0);
            // Only the section that holds the sort indicator gets a mark; headingLayout then takes
            // the mark's width plus a gap out of the text's room.
            const bool sorted = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
            const ScheduleView::HeadingLayout layout
                = ScheduleView::headingLayout(area, opt.textAlignment, sorted);
            // A heading too long for its room loses its start, so a count
            // keeps its last digits.
            const QFontMetrics metrics(font());
            // save and restore keep the font, pen, brush and antialiasing set below from leaking
            // into later sections painted with the same painter.
            painter->save();
            painter->setFont(font());
            painter->setPen(palette().color(QPalette::ButtonText));
            painter->drawText(layout.text, Qt::AlignRight | Qt::AlignVCenter,
                              metrics.elidedText(text, Qt::ElideLeft, layout.text.width()));
            if (sorted) {
                // The triangle spans the mark's width and four pixels in height around the
                // section's centre. Ascending puts the flat side at the bottom and the point at
                // the top; descending reverses this.
                const double x = layout.mark.left();
                const double width = layout.mark.width();
                const double y = rect.center().y() + 0.5;
                QPolygonF mark;
                if (sortIndicatorOrder() == Qt::AscendingOrder)
                    mark << QPointF(x, y + 2) << QPointF(x + width, y + 2) << QPointF(x + width / 2.0, y - 2);
                else
                    mark << QPointF(x, y - 2) << QPointF(x + width, y - 2) << QPointF(x + width / 2.0, y + 2);
                painter->setRenderHint(QPainter::Antialiasing);
                painter->setPen(Qt::NoPen);
                painter->setBrush(palette().color(QPalette::ButtonText));
                painter->drawPolygon(mark);
            }
            painter->restore();
        });
    }
};

} // namespace

// Example with a right-aligned area whose left is 10 and width 100 (right 109): the mark's left is
// 109 - 7 + 1 = 103, so it covers 103 to 109. The text's right becomes 109 - 9 = 100, leaving 91
// pixels and a two-pixel gap.
ScheduleView::HeadingLayout ScheduleView::headingLayout(const QRect &area, Qt::Alignment alignment, bool sorted)
{
    if (!sorted)
        return {area, QRect()};
    constexpr int kGap = 2;
    // A top two pixels above the centre with a height of 5 centres the mark on the area's middle
    // row.
    const int markTop = area.center().y() - 2;
    if (alignment & Qt::AlignRight) {
        const QRect mark(area.right() - kSortMarkWidth + 1, markTop, kSortMarkWidth, 5);
        return {area.adjusted(0, 0, -(kSortMarkWidth + kGap), 0), mark};
    }
    // Any alignment without AlignRight puts the mark at the left edge and pushes the text to the
    // right.
    const QRect mark(area.left(), markTop, kSortMarkWidth, 5);
    return {area.adjusted(kSortMarkWidth + kGap, 0, 0, 0), mark};
}

ScheduleView::ScheduleView(QWidget *parent)
    : QTableView(parent)
{
    // The vertical header stays hidden but still sizes the rows: fixed sections of kRowHeight,
    // which paintEvent relies on when it steps through the empty slots.
    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    // The custom header is installed before it is configured, so the settings below apply to
    // ScheduleHeader.
    setHorizontalHeader(new ScheduleHeader(this));
    QHeaderView *headings = horizontalHeader();
    headings->setSectionResizeMode(QHeaderView::Interactive);
    headings->setStretchLastSection(false);
    headings->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headings->setHighlightSections(false);
    headings->setSectionsClickable(true);
    headings->setSortIndicatorShown(true);
    headings->setMinimumSectionSize(16);

    // There is no horizontal scroll bar because applyColumnWidths sizes the columns to fit the
    // viewport's width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::StrongFocus);
    // The delegate is parented to the view and is destroyed with it.
    setItemDelegate(new ScheduleDelegate(this));
}

void ScheduleView::setScheduleModel(ScheduleModel *model)
{
    setModel(model);
    // The rows come in payment order: column 0 ascending. Sorting is
    // switched on with that indicator, so nothing is sorted now.
    horizontalHeader()->setSortIndicator(ScheduleModel::NumberColumn, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the current indicator, so the indicator is set first to
    // the column and order the rows already have.
    setSortingEnabled(true);
    // Laid out here because the column count is only known once a model is set.
    applyColumnWidths();
}

ScheduleModel *ScheduleView::scheduleModel() const
{
    // Null when no model is set, or when the model is not a ScheduleModel.
    return qobject_cast<ScheduleModel *>(model());
}

QColor ScheduleView::rowBackground(int row, bool selected)
{
    if (selected)
        return kSelectedBackground;
    // Stripes alternate by slot index from zero, so slots 0, 2 and 4 take kEvenBackground;
    // selection overrides the stripe whatever the parity.
    return row % 2 == 0 ? kEvenBackground : kOddBackground;
}

void ScheduleView::scheduleReplaced()
{
    // The indicator moves without a signal: the model's rows already are
    // in that order and must not be sorted again.
    QHeaderView *headings = horizontalHeader();
    const QSignalBlocker quiet(headings);
    headings->setSortIndicator(ScheduleModel::NumberColumn, Qt::AscendingOrder);
    // The header's viewport is updated by hand so the mark is redrawn at its new section.
    headings->viewport()->update();
    // Shows the new schedule's first payment.
    scrollToTop();
}

void ScheduleView::applyColumnWidths()
{
    if (!model())
        return;
    const int available = viewport()->width();
    // The width is recorded before the widths are computed, so resizeEvent lays the columns out
    // again only when the viewport width changes.
    m_lastLaidOutWidth = available;
    // Turns the shares string into pixel widths for the model's column count; only as many columns
    // as it returns are set.
    const QList<int> widths = ColumnWidths::compute(kColumnWidths, model()->columnCount(), available);
    for (int c = 0; c < widths.size(); ++c)
        setColumnWidth(c, widths.at(c));
}

void ScheduleView::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first so that the viewport already has its new width when it is
    // compared.
    QTableView::resizeEvent(event);
    guardEntry([this] {
        // The shares follow the view's width; a scroll bar coming or going
        // changes the width on offer too.
        if (viewport()->width() != m_lastLaidOutWidth)
            applyColumnWidths();
    });
}

void ScheduleView::paintEvent(QPaintEvent *event)
{
    // The base class paints the real rows first; the painter below draws only into the space
    // beneath them.
    QTableView::paintEvent(event);
    guardEntry([&] {
        // The empty slots below the last row carry on the stripes and the
        // column lines, so a short schedule still reads as a list.
        const int rows = model() ? model()->rowCount() : 0;
        int top = 0;
        if (rows > 0) {
            const int last = rows - 1;
            // top is the first y below the last row in viewport coordinates; with no rows, filling
            // starts at 0.
            top = rowViewportPosition(last) + rowHeight(last);
        }
        const int bottom = viewport()->height();
        // Nothing is drawn when the rows reach the viewport's bottom or run past it.
        if (top >= bottom)
            return;
        QPainter painter(viewport());
        // Slot numbers continue from the row count, so the stripes carry on: after 5 rows (0 to 4,
        // the last even) the first empty slot is 5 and takes the odd colour.
        int slot = rows;
        for (int y = top; y < bottom; y += kRowHeight, ++slot)
            painter.fillRect(QRect(0, y, viewport()->width(), kRowHeight), rowBackground(slot, false));
        painter.setPen(kGridLine);
        const int columns = model() ? model()->columnCount() : 0;
        for (int c = 0; c < columns; ++c) {
            // The same x as the delegate's line at each cell's topRight: the last pixel column of
            // column c.
            const int x = columnViewportPosition(c) + columnWidth(c) - 1;
            painter.drawLine(x, top, x, bottom);
        }
    });
}
