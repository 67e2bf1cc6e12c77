// The loan window's exports and printout of its schedule, and the export
// options dialog that its Export button shows. The work is done by the
// widget-free code beside this file; the window hands over its title, its
// document, its schedule and the schedule caption.
#include "loan/dlg_loan.h"

#include "app/mainapp.h"
#include "platform/exceptions.h"
#include "platform/interaction.h"
#include "reports/dlg_exportformat.h"
#include "reports/exportcommands.h"
#include "reports/schedulecaption.h"
#include "reports/scheduleprintout.h"

namespace {

ExportCommands::Request exportRequest(Dlg_Loan &window, bool withCaption)
{
    ExportCommands::Request request;
    request.parent = &window;
    request.title = window.windowTitle();
    request.documentFile = window.LoanFile;
    request.schedule = window.scheduleModel();
    request.delimiter = App()->Prefs_ExportDelimiter;
    if (withCaption)
        request.caption = ScheduleCaption::build(ScheduleCaption::of(window));
    return request;
}

} // namespace

void Dlg_Loan::showExportOptions()
{
    Dlg_ExportFormat *dialog = Dlg_ExportFormat::instance(this);
    interaction().runDialog(*dialog);
    delete dialog;
}

void Dlg_Loan::Export_Text()
{
    ExportCommands::run(ExportCommands::Format::Text, exportRequest(*this, false));
}

void Dlg_Loan::Export_Excel()
{
    ExportCommands::run(ExportCommands::Format::Excel, exportRequest(*this, false));
}

void Dlg_Loan::Export_HTML()
{
    ExportCommands::run(ExportCommands::Format::Html, exportRequest(*this, true));
}

void Dlg_Loan::Repayment_PrintList()
{
    catchUnexpected(QStringLiteral("[Dlg_Loan] Print (method)"), ExceptionReport::Blank, [this] {
        SchedulePrintout::Content content;
        content.title = windowTitle();
        content.caption = ScheduleCaption::build(ScheduleCaption::of(*this));
        content.schedule = scheduleModel();
        SchedulePrintout::run(this, content);
    });
}
