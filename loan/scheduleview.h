#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QTableView>

class ScheduleModel;

// The amortisation schedule on screen: a table view on the schedule model
// with a heading row, right-aligned columns whose widths are shares of the
// view's width, sorting by a click on a heading, one selected row at a
// time, and rows striped grey and white (also the empty slots below the
// last row). Only the rows in sight are ever asked for their texts.
class ScheduleView : public QTableView
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 18;
    static inline const QString kColumnWidths = QStringLiteral("10%,15%,15%,15%,15%,*,15%");

    // Row colours: the selected row, then the others by their place.
    static inline const QColor kSelectedBackground = QColor(0x2E, 0x8A, 0xF7);
    static inline const QColor kSelectedText = QColor(0xFF, 0xFF, 0xFF);
    static inline const QColor kEvenBackground = QColor(0xF5, 0xF5, 0xF5);
    static inline const QColor kOddBackground = QColor(0xFF, 0xFF, 0xFF);
    static inline const QColor kText = QColor(0x00, 0x00, 0x00);
    static inline const QColor kGridLine = QColor(0xD8, 0xD8, 0xD8);

    explicit ScheduleView(QWidget *parent = nullptr);

    void setScheduleModel(ScheduleModel *model);
    ScheduleModel *scheduleModel() const;

    // Where a heading's text and its sort mark go within the heading's
    // area (inside its padding): the mark on the side the text is aligned
    // to, beside its own heading rather than beside the column before it,
    // and the text clear of it. Without the mark the text has the area.
    struct HeadingLayout
    {
        QRect text;
        QRect mark;
    };
    static constexpr int kSortMarkWidth = 7;
    static HeadingLayout headingLayout(const QRect &area, Qt::Alignment alignment, bool sorted);

    // The background of a row slot (a row or an empty slot below the last
    // one) by its place from the top and whether it is selected.
    static QColor rowBackground(int row, bool selected);

    // After the model got a new schedule: its rows are in payment order,
    // which is what the payment-number column ascending means, and the view
    // shows them from the top.
    void scheduleReplaced();

    // Lays the columns out by their shares of the width on offer.
    void applyColumnWidths();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_lastLaidOutWidth = -1;
};
