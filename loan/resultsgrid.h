#pragma once

#include <QString>
#include <QTableWidget>

// Lining up figures on their decimal separator, as the results grid shows
// them: the separator of every value stands at the same place, `offset`
// pixels from the cell's right edge (negative: to the left of it).
namespace DecimalAlignment {

// Where a text splits into the part before its decimal separator and the
// rest: the index of the last `separator` that a digit follows, or the
// text's length when there is none (a whole number ends at the point).
qsizetype splitIndex(const QString &text, const QString &separator);

// The left edge of a text whose part before the separator is
// `widthBefore` wide and whose whole width is `textWidth`, in a cell from
// `cellLeft` to `cellRight` (exclusive), with `padding` kept free at both
// sides. The separator goes to cellRight + offset; a text that would then
// run past the right padding moves left, and one that would start before
// the left padding starts there.
int textLeft(int cellLeft, int cellRight, int offset, int widthBefore, int textWidth, int padding);

} // namespace DecimalAlignment

// The results grid: three rows of four columns without headings or scroll
// bars; columns 0 and 2 hold bold labels, right-aligned, and columns 1 and
// 3 the figures of the last computation, aligned on their decimal
// separator. At most one row is selected; nothing can be edited.
class ResultsGrid : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 18;
    // Where the decimal separator of a figure stands, from the right edge.
    static constexpr int kDecimalOffset = -30;

    explicit ResultsGrid(QWidget *parent = nullptr);

    // Appends a row with `left` in column 0 and `right` in column 2, both
    // bold; the figures stay empty.
    void addLabelRow(const QString &left, const QString &right);

    // The text of a cell; empty for a cell that holds nothing.
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);

    // Empties the six figures (column 3 first, then column 1); the labels
    // stay.
    void clearValues();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyColumnWidths();
};
