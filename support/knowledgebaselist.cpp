/*
 * Configures the knowledge-base table view and draws it itself. A private delegate paints each
 * cell from the model's roles and the shared colour and centring helpers. Column widths are set
 * each time a model is given. The view's paint event fills stripes below the last row before the
 * table draws its rows.
 */
#include "support/knowledgebaselist.h"

#include "platform/exceptions.h"
#include "support/knowledgebase.h"
#include "support/knowledgebasemodel.h"

#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kRowPictureSize = 16;
constexpr int kTitleGap = 4;
constexpr QSize kFlagSize(20, 14);
constexpr QSize kMediaSize(16, 16);

// Paints one cell: its background, then the row picture and the title, the
// media picture or the flag.
class CellPainter : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        guardEntry([&] { paintCell(painter, option, index); });
    }

private:
    void paintCell(QPainter *painter, const QStyleOptionViewItem &given, const QModelIndex &index) const
    {
        // Copying and filling the option brings in the model's font, so unopened titles come out
        // bold, along with this row's selection state.
        QStyleOptionViewItem option = given;
        initStyleOption(&option, index);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QRect cell = option.rect;

        painter->save();
        painter->fillRect(cell, KnowledgeBase::background(index.row(), selected));

        const QIcon picture = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
        switch (index.column()) {
        case KnowledgeBaseModel::TitleColumn: {
            // Example: a 20-high cell and the 16-point picture give an offset of 2 from the cell's
            // top.
            const int pictureTop = cell.top() + int(KnowledgeBase::pictureTop(cell.height(), kRowPictureSize));
            const QRect pictureRect(cell.left() + 2, pictureTop, kRowPictureSize, kRowPictureSize);
            if (!picture.isNull())
                picture.paint(painter, pictureRect);
            // The text starts after the picture and the gap and ends 2 short of the right edge.
            // With the cell at x 0 the picture's right() is 17, so the left edge moves in by 22.
            const QRect textRect = cell.adjusted(pictureRect.right() + 1 + kTitleGap - cell.left(), 0, -2, 0);
            painter->setFont(option.font);
            painter->setPen(KnowledgeBase::textColour(selected));
            const QString title = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight,
                                                                textRect.width());
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
            break;
        }
        case KnowledgeBaseModel::MediaColumn: {
            // The picture at the cell's left edge, centred in its height.
            const double top = cell.top() + KnowledgeBase::pictureTop(cell.height(), kMediaSize.height());
            // int() drops the fractional half that an odd cell height gives, moving the picture up
            // by that half.
            if (!picture.isNull())
                picture.paint(painter, QRect(QPoint(cell.left(), int(top)), kMediaSize));
            break;
        }
        // Example: in a 30-wide, 20-high cell, the 20 by 14 flag starts 5 in from the left and 3
        // down.
        case KnowledgeBaseModel::FlagColumn: {
            // Our own picture of the flag: many desktops have no font that
            // draws the flag characters as flags.
            const QPoint corner(cell.left() + (cell.width() - kFlagSize.width()) / 2,
                                cell.top() + int(KnowledgeBase::pictureTop(cell.height(), kFlagSize.height())));
            if (!picture.isNull())
                picture.paint(painter, QRect(corner, kFlagSize));
            break;
        }
        default: break;
        }
        // Restoring undoes the font and pen set above, so the next cell starts from the painter's
        // earlier state.
        painter->restore();
    }
};

} // namespace

KnowledgeBaseList::KnowledgeBaseList(QWidget *parent)
    : QTableView(parent)
{
    setItemDelegate(new CellPainter(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setDropIndicatorShown(false);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSortingEnabled(false);
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAttribute(Qt::WA_MacShowFocusRect, false);

    horizontalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionsMovable(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void KnowledgeBaseList::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    QHeaderView *columns = horizontalHeader();
    // Without a model, or with fewer columns than the model class defines, the columns keep Qt's
    // default sizing.
    if (columns->count() < KnowledgeBaseModel::ColumnCount)
        return;
    columns->setSectionResizeMode(KnowledgeBaseModel::TitleColumn, QHeaderView::Stretch);
    for (int column : {int(KnowledgeBaseModel::MediaColumn), int(KnowledgeBaseModel::FlagColumn)}) {
        columns->setSectionResizeMode(column, QHeaderView::Fixed);
        columns->resizeSection(column, kPictureColumnWidth);
    }
}

int KnowledgeBaseList::selectedRow() const
{
    const QItemSelectionModel *selection = selectionModel();
    if (!selection)
        return -1;
    const QModelIndexList rows = selection->selectedRows();
    // Selection is single and by row, so the first selected row is the only one.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void KnowledgeBaseList::paintEvent(QPaintEvent *event)
{
    // The stripes go on below the last row, the way the rows above end.
    guardEntry([&] {
        QPainter painter(viewport());
        const int rows = model() ? model()->rowCount() : 0;
        // Example: three 20-high rows in an unscrolled view end at 60. The fill starts there with
        // row 3 as a white stripe, then grey at 80, and so on to the viewport's bottom.
        const int below = rows > 0 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1) : 0;
        for (int row = rows, y = below; y < viewport()->height(); ++row, y += kRowHeight)
            painter.fillRect(QRect(0, y, viewport()->width(), kRowHeight), KnowledgeBase::background(row, false));
    });
    // The table paints after the fill, so the real rows are drawn over it.
    QTableView::paintEvent(event);
}
