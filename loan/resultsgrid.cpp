/*
 * Draws and fills the results grid. A private delegate paints every cell: it lets the style draw
 * background, selection and frame without text, then draws the text itself. Figure columns go
 * through DecimalAlignment (splitIndex finds the split, textLeft places the text), while labels
 * and over-long texts are right-aligned in the padded cell. Column widths are recomputed from the
 * viewport on construction and on every resize. Every write goes through setCellText, which
 * creates items lazily and throws for cells outside the grid.
 */
#include "loan/resultsgrid.h"

#include "loan/numberfields.h"
#include "platform/columnwidths.h"
#include "platform/exceptions.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace DecimalAlignment {

qsizetype splitIndex(const QString &text, const QString &separator)
{
    // An empty separator gives nothing to split at, so the whole text counts as the part before
    // it.
    if (separator.isEmpty())
        return text.size();
    // Searching from the end, "1.234.56" with "." splits at index 5; a separator with no digit
    // after it, as in "12.", is skipped and the search moves left.
    qsizetype at = text.lastIndexOf(separator);
    while (at >= 0) {
        const qsizetype next = at + separator.size();
        if (next < text.size() && text.at(next).isDigit())
            return at;
        // A start of -1 would make lastIndexOf search from the end again, so a miss at index 0
        // ends the loop explicitly.
        at = at == 0 ? -1 : text.lastIndexOf(separator, at - 1);
    }
    // No decimals: the last digit stands where the separator would.
    qsizetype lastDigit = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isDigit())
            lastDigit = i;
    }
    // "42 %" returns 2, so a unit after the number lies right of the alignment point; a text
    // without digits returns its length.
    return lastDigit < 0 ? text.size() : lastDigit + 1;
}

int textLeft(int cellLeft, int cellRight, int offset, int widthBefore, int textWidth, int padding)
{
    // Example: cellRight 200, offset -30, widthBefore 50 gives 120, putting the separator at 170.
    // With textWidth 90 and padding 4, the min lowers it to 106. A cellLeft of 100 bounds it at
    // 104, so 106 stays. The max comes last, so the left padding wins when both sides clash.
    int left = cellRight + offset - widthBefore;
    left = std::min(left, cellRight - padding - textWidth);
    return std::max(left, cellLeft + padding);
}

} // namespace DecimalAlignment

namespace {

const QString kColumnWidths = QStringLiteral("25%,25%,25%,*");
constexpr int kPadding = 4;

bool isFigureColumn(int column)
{
    return column == 1 || column == 3;
}

// Draws the cells: the labels right-aligned, the figures on their decimal
// separator.
class ResultsDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        guardEntry([&] {
            QStyleOptionViewItem opt = option;
            initStyleOption(&opt, index);
            // The grid shows its focus by its frame; no cell is marked as
            // the current one.
            opt.state &= ~QStyle::State_HasFocus;
            const QString text = opt.text;
            opt.text.clear();
            const QWidget *widget = opt.widget;
            QStyle *style = widget ? widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            if (text.isEmpty())
                return;

            painter->save();
            painter->setFont(opt.font);
            const bool selected = opt.state.testFlag(QStyle::State_Selected);
            painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            const QRect cell = opt.rect;
            const QFontMetrics metrics(opt.font);
            const QRect room = cell.adjusted(kPadding, 0, -kPadding, 0);
            // The check runs against the padded room, not the whole cell, so a figure that fits
            // only without padding is elided as well.
            if (metrics.horizontalAdvance(text) > room.width()) {
                // Too long even without the decimal offset: what is left
                // of it shows that it goes on.
                painter->drawText(room, Qt::AlignRight | Qt::AlignVCenter,
                                  metrics.elidedText(text, Qt::ElideRight, room.width()));
            } else if (isFigureColumn(index.column())) {
                const qsizetype split
                    = DecimalAlignment::splitIndex(text, NumberFields::decimalSeparator());
                const int before = metrics.horizontalAdvance(text.left(split));
                const int whole = metrics.horizontalAdvance(text);
                // QRect::right() is one pixel short of the exclusive edge, so +1 matches
                // textLeft's exclusive cellRight.
                const int left = DecimalAlignment::textLeft(cell.left(), cell.right() + 1,
                                                            ResultsGrid::kDecimalOffset, before,
                                                            whole, kPadding);
                // The rectangle starts at the computed edge and the text is left-aligned in it, so
                // the text begins exactly at that left edge.
                painter->drawText(QRect(left, cell.top(), cell.right() + 1 - left, cell.height()),
                                  Qt::AlignLeft | Qt::AlignVCenter, text);
            } else {
                painter->drawText(room, Qt::AlignRight | Qt::AlignVCenter, text);
            }
            painter->restore();
        });
    }
};

} // namespace

ResultsGrid::ResultsGrid(QWidget *parent)
    : QTableWidget(0, 4, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The minimum is lowered before the default size is set, so the header's own minimum does not
    // hold rows above kRowHeight.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new ResultsDelegate(this));
    // Widths are applied once here too, before any resize event has arrived.
    applyColumnWidths();
}

void ResultsGrid::addLabelRow(const QString &left, const QString &right)
{
    const int row = rowCount();
    insertRow(row);
    setRowHeight(row, kRowHeight);
    setCellText(row, 0, left);
    setCellText(row, 2, right);
    // Both items were just created by setCellText, so item() is not null here; the bold font is
    // derived from the grid's own font.
    for (int column : {0, 2}) {
        QTableWidgetItem *cell = item(row, column);
        QFont bold = font();
        bold.setBold(true);
        cell->setFont(bold);
    }
}

QString ResultsGrid::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

void ResultsGrid::setCellText(int row, int column, const QString &text)
{
    // Rows exist only once addLabelRow has inserted them; a cell outside the current rows or the
    // four columns throws.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        throw OutOfBoundsException();
    QTableWidgetItem *cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem();
        // ItemIsEditable is left out, in line with the grid's NoEditTriggers.
        cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setItem(row, column, cell);
    }
    cell->setText(text);
}

void ResultsGrid::clearValues()
{
    for (int column : {3, 1}) {
        // Only the first three rows are cleared, fewer if fewer exist; with no rows nothing
        // happens and nothing throws.
        for (int row = 0; row < std::min(3, rowCount()); ++row)
            setCellText(row, column, QString());
    }
}

void ResultsGrid::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first so the viewport already has its new width when the widths are
    // computed.
    QTableWidget::resizeEvent(event);
    guardEntry([this] { applyColumnWidths(); });
}

void ResultsGrid::applyColumnWidths()
{
    const QList<int> widths = ColumnWidths::compute(kColumnWidths, columnCount(), viewport()->width());
    for (int c = 0; c < widths.size(); ++c)
        setColumnWidth(c, widths.at(c));
}
