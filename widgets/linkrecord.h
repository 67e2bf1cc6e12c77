#pragma once

#include <QList>
#include <QString>

// One link as the last paint of a label drew it. Coordinates are in points:
// while a row is being drawn they are relative to the row's top left corner,
// once the row is placed they are in the label's own coordinates.
struct LinkRecord
{
    double X1 = 0.0;   // left edge of the link's first character
    double X2 = 0.0;   // pen position after its last character
    double Y1 = 0.0;   // top of the row that holds the link
    double Y2 = 0.0;   // bottom of that row
    QString URL;       // the href of the link tag
    int Row = 0;       // index of the row, from 0, in drawing order

    bool operator==(const LinkRecord &) const = default;
};

namespace LinkRecords {

// Shifts the records of `row` right by `dx` points; their x edges become
// whole numbers (rounded to the nearest).
void updateRowLinks(QList<LinkRecord> &links, int row, int dx);

// Gives the records of `row` the row's top and bottom edges.
void updateRowLinks(QList<LinkRecord> &links, int row, int y1, int y2);

// The first record whose box (all four edges included) holds the point, or
// nullptr.
const LinkRecord *linkFromXY(const QList<LinkRecord> &links, int x, int y);

} // namespace LinkRecords
