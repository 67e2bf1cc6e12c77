#pragma once

#include "widgets/linkrecord.h"
#include "widgets/markup.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class QPainter;

// What the drawing of a label reads from the label.
struct LabelLook
{
    double characterSpacing = 1.0; // factor on each character's width in a row's measure
    double lineSpacing = 1.0;      // factor on the line height in a row's measure
    QColor linkColor = QColor(0, 0, 0);
    int textAlign = 0;             // 0 or 1 flush left, 2 centred, 3 flush right
    int textAlignVertical = 0;     // 0 top, 1 middle, 2 bottom
};

// Measures and draws marked-up rows into pictures, without any widget.
// Everything here is in pixels: pictures are made at 72 dots per inch, so a
// font size in points is a size in pixels, and every size of the mark-up is
// multiplied by the scale factor (pixels per point of the display). Link
// records come out in points.
class MarkupRenderer
{
public:
    // `widthPoints` is the label's width in points; rows are drawn at most
    // that width less 20 points wide.
    MarkupRenderer(const LabelLook &look, double scale, double widthPoints);

    double scale() const { return m_scale; }
    const LabelLook &look() const { return m_look; }

    // Largest side of any picture made here.
    static constexpr int kMaxPictureSide = 32767;

    // A transparent picture at 72 dots per inch; null when a side is not
    // between 1 and kMaxPictureSide.
    static QImage newPicture(int width, int height);
    // Truncates toward zero; NaN gives 0 and huge values are held to a
    // range that pixel arithmetic cannot overflow.
    static int toWhole(double value);

    // The one mapping from a style to a font, and its metrics as the
    // pictures see them.
    static QFont fontFor(const Markup::Style &style);
    static QFontMetricsF metricsFor(const QFont &font);
    // Height of one line in that font.
    static double lineHeight(const QFontMetricsF &metrics);
    Markup::Style styleOf(const QStringList &stack) const;

    // Width of a row in pixels: 2 plus every drawn character's width times
    // the character spacing.
    double textWidth(QStringView row) const;
    // Height of a row: the tallest line height among its characters, times
    // the line spacing; 0 for a row without characters. `width` is unused.
    double textHeight(QStringView row, double width) const;
    // Width of a row against a limit: the limit itself when the row does not
    // fit with 5 pixels to spare, else the row's width plus 1, truncated.
    double textWidthWithin(QStringView row, double limit) const;
    // The largest value truncated toward zero; 0 when none is above 0.
    static int largest(const QList<double> &values);

    // The widest a row may be drawn: the label's width less 20 points.
    int maxRowWidth() const;

    // Draws one row (which holds no LF) into a picture of its own, at most
    // `maxWidth` wide, and appends the records of the links it closes.
    // Null when the row measures nothing.
    QImage drawRow(QStringView row, double maxWidth, int rowIndex, QList<LinkRecord> &links) const;

    // Draws a prepared text into a new picture of width x height pixels:
    // every row, stacked and aligned, with the link records of every row
    // appended and moved into label coordinates. Null when a size is 0 or
    // less.
    QImage drawText(const QString &prepared, double width, double height,
                    QList<LinkRecord> &links) const;

private:
    struct RowBox
    {
        int width = 0;
        int height = 0;
    };
    std::optional<RowBox> rowBox(QStringView row, double maxWidth) const;
    // Walks and draws a row; with no painter only the link records are made.
    void paintRow(QPainter *painter, QStringView row, int rowIndex,
                  QList<LinkRecord> &links) const;

    LabelLook m_look;
    double m_scale;
    double m_widthPoints;
};
