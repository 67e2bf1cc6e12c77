/*
 * Runs one export of a loan schedule, from the save dialog to the finished file. run proposes a
 * path from the title and the format's suffix and asks for the file. It then opens a ReportFile,
 * writes either delimited rows or an HTML page, and commits. A failure at any of these steps ends
 * in the same alert, built from the file's path and error text. filter and suffix supply each
 * format's dialog filter and extension.
 */
#include "reports/exportcommands.h"

#include "documents/documentnames.h"
#include "loan/schedulemodel.h"
#include "platform/exceptions.h"
#include "platform/interaction.h"
#include "reports/reportfile.h"
#include "reports/scheduleexport.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"

namespace ExportCommands {

namespace {

void showWriteFailure(const ReportFile &file, QWidget *parent)
{
    // The message's first "%1" becomes the file's path, and the file's system reason goes in as
    // the alert's second text.
    moToolbox::Interface_ShowAlert(
        moToolbox::kIconStop, GenericStrings::kError(),
        Texts::replaceFirst(GenericErrors::kError_CannotWriteFile(), QStringLiteral("%1"), file.path()),
        file.errorText(), kStandardButtons::kOkBtn(), QString(), QString(), false, false, parent, true);
}

} // namespace

QString filter(Format format)
{
    switch (format) {
    case Format::Text: return QStringLiteral("Text files (*.txt)");
    case Format::Excel: return QStringLiteral("Excel text (*.xls)");
    case Format::Html: return QStringLiteral("HTML pages (*.html)");
    }
    // Reached only for a value outside the three enumerators.
    return QString();
}

QString suffix(Format format)
{
    switch (format) {
    case Format::Text: return QStringLiteral("txt");
    case Format::Excel: return QStringLiteral("xls");
    case Format::Html: return QStringLiteral("html");
    }
    return QString();
}

bool run(Format format, const Request &request)
{
    const ScheduleModel &schedule = *Exceptions::nonNull(request.schedule);
    const QString proposed = DocumentNames::proposedSavePath(
        request.title + QLatin1Char('.') + suffix(format), request.documentFile);
    const QString path = interaction().saveFileName(request.parent, QString(), filter(format),
                                                    proposed, suffix(format));
    // An empty path means the dialog was cancelled: nothing is written and no alert is shown.
    if (path.isEmpty())
        return false;

    ReportFile file(path);
    bool written = file.open();
    if (written) {
        switch (format) {
        case Format::Text:
            written = ScheduleExport::writeDelimited(file, schedule, request.delimiter);
            break;
        case Format::Excel:
            // The spreadsheet export is always TAB-delimited, whatever delimiter the request
            // carries.
            written = ScheduleExport::writeDelimited(file, schedule, QStringLiteral("\t"));
            break;
        case Format::Html:
            written = ScheduleExport::writeHtmlPage(file, schedule, request.title, request.caption);
            break;
        }
        // commit runs only after the whole body was written, so a failed write never puts the file
        // in place; the ReportFile destructor then discards the temporary file.
        written = written && file.commit();
    }
    // Covers a failed open, a failed write and a failed commit alike.
    if (!written) {
        showWriteFailure(file, request.parent);
        return false;
    }
    // Only the HTML page is opened once it is written.
    if (format == Format::Html)
        interaction().openFile(path);
    return true;
}

} // namespace ExportCommands
