#pragma once

#include "platform/printing.h"

#include <QString>

#include <array>

class QWidget;
class ScheduleModel;

// Printing a loan window's schedule: a grey title band with the window's
// title, the schedule caption, then the schedule as seven right-aligned
// columns under the list's own headings, every other row shaded, over as
// many pages as it needs, each page ending with a centred "- Page p -".
// Everything is measured in points from the printable area's corner.
namespace SchedulePrintout {

// The right edges at which the seven columns end, from the left edge and
// the printable width: 6, 20, 35, 50, 65 and 85 % of the width from the
// left edge (whole points, truncated), and the width less 5 for the last.
using Anchors = std::array<int, 7>;
Anchors anchors(int left, int width);

struct Content
{
    QString title;
    QString caption;
    const ScheduleModel *schedule = nullptr;
};

enum class Outcome { Printed, JobFailed };

// Whether a page of these values can hold the head of the first page and
// one row below it; printing a schedule on a smaller page would start a
// page for every row.
bool pageHoldsARow(const PageValues &page);

// Draws every page on `graphics`: the rows, the repeated headings and the
// footers. The page range's last page (0: all pages) stops it when that
// page is full. JobFailed when the printer refused a new page.
Outcome drawPages(PrinterGraphics &graphics, const PageValues &page, const Anchors &anchors,
                  const Content &content);

// The whole print run of a window: the stored page setup (asking for one,
// and storing it, the first time), the print dialog and the pages. Ends
// silently when the user cancels a dialog; a page too small for a row, or
// a job that cannot start or go on, gets an error alert.
void run(QWidget *parent, const Content &content);

} // namespace SchedulePrintout
