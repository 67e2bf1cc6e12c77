#pragma once

#include <QString>
#include <QStringList>

class LineSink;
class ScheduleModel;

// The files that the schedule is exported as, built from the schedule
// model row by row in the order the list shows (a sorted list exports
// sorted) and written line by line as each line is built: the whole file
// is never held in memory. Cells are copied exactly as the list shows them.
namespace ScheduleExport {

// The seven titles of the delimited files' header line, in the running
// localisation: "N#", "Date", "Principal", "Interest", "Repayment",
// "Balance", "Interest".
QStringList titles();

// Delimited text: the titles joined by `delimiter`, then for each row
// every cell as Q, the cell, Q, `delimiter` (so each data line ends with
// the delimiter). Q is empty when the delimiter is a TAB and the double
// quote otherwise; nothing inside a title or a cell is escaped. With a TAB
// this is also the spreadsheet file. False when a line could not be
// written.
bool writeDelimited(LineSink &out, const ScheduleModel &schedule, const QString &delimiter);

// The HTML page: a title band with `title`, the schedule caption, the
// list's column headings and one tinted or plain row per schedule row.
// Every text taken from the user or the document (title, caption,
// headings, cells) is escaped. False when a line could not be written.
bool writeHtmlPage(LineSink &out, const ScheduleModel &schedule, const QString &title,
                   const QString &caption);

// Appends `text` with "&", "<", ">" and '"' written as entities.
void appendHtmlEscaped(QString &out, QStringView text);

} // namespace ScheduleExport
