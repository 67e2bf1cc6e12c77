#pragma once

#include <QString>

class QWidget;
class ScheduleModel;

// The three exports of a loan window's schedule, from the save dialog to
// the written file: the window's Export_ commands only gather what they
// need and call run().
namespace ExportCommands {

enum class Format { Text, Excel, Html };

struct Request
{
    QWidget *parent = nullptr;      // the loan window, for the dialogs
    QString title;                  // the window's title: the proposed name, the page's title
    QString documentFile;           // the window's document, if saved: the dialog starts beside it
    const ScheduleModel *schedule = nullptr;
    QString delimiter;              // the text export's field delimiter
    QString caption;                // the HTML page's schedule caption
};

// The save dialog's filter and default suffix of each format:
// "Text files (*.txt)" / "txt", "Excel text (*.xls)" / "xls", "HTML pages
// (*.html)" / "html".
QString filter(Format format);
QString suffix(Format format);

// Asks for the file (proposing the title and the format's extension) and
// writes the export. A cancelled dialog does nothing at all. A file that
// cannot be written gets an error alert naming it and the system's reason,
// and any earlier file of that name stays whole. The HTML page is opened
// with its default application once it is written and closed. Answers
// whether a file was written.
bool run(Format format, const Request &request);

} // namespace ExportCommands
