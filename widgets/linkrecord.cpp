/*
 * Adjusts and searches a label's link records by row: drawText gives each row's records their
 * final edges once the row is placed, and the mouse handlers then take the first record whose box
 * holds a point.
 */
#include "widgets/linkrecord.h"

#include <cmath>

namespace LinkRecords {

void updateRowLinks(QList<LinkRecord> &links, int row, int dx)
{
    for (LinkRecord &link : links) {
        if (link.Row != row)
            continue;
        link.X1 = std::round(link.X1) + dx;
        link.X2 = std::round(link.X2) + dx;
    }
}

void updateRowLinks(QList<LinkRecord> &links, int row, int y1, int y2)
{
    for (LinkRecord &link : links) {
        if (link.Row != row)
            continue;
        link.Y1 = y1;
        link.Y2 = y2;
    }
}

const LinkRecord *linkFromXY(const QList<LinkRecord> &links, int x, int y)
{
    for (const LinkRecord &link : links) {
        if (link.X1 <= x && x <= link.X2 && link.Y1 <= y && y <= link.Y2)
            return &link;
    }
    return nullptr;
}

} // namespace LinkRecords
