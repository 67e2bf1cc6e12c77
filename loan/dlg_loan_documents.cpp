// The loan window as a document: File > Save, File > Save As, the question
// before a changed window closes, and filling a new window from its file.
// The steps themselves are DocumentCommands'; the window hands itself over
// through LoanDocumentWindow.
#include "loan/dlg_loan.h"

#include "documents/documentcommands.h"
#include "loan/loandocumentwindow.h"
#include "platform/windowplacement.h"

#include <QCoreApplication>

bool Dlg_Loan::_FileSave_Action()
{
    LoanDocumentWindow document(*this);
    DocumentCommands::fileSave(document);
    return false;
}

bool Dlg_Loan::_FileSaveas_Action()
{
    LoanDocumentWindow document(*this);
    DocumentCommands::fileSaveAs(document);
    return false;
}

bool Dlg_Loan::Event_CancelClosing()
{
    // The same question for a close and for each window of a quit: a window
    // that stays open (Cancel, a cancelled save dialog, a failed save) stops
    // the quit. The question does not name the document, so the window it
    // asks about comes to the front first (a quit reaches windows behind
    // the front one, and minimised ones) and the question shows over it.
    if (Changed) {
        WindowPlacement::bringToFront(this);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    LoanDocumentWindow document(*this);
    return DocumentCommands::cancelClosing(document);
}

bool Dlg_Loan::OpenLoanFile()
{
    LoanDocumentWindow document(*this);
    return DocumentCommands::openLoanFile(document);
}
