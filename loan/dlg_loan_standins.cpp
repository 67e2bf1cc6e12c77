// Commands whose windows and files other parts of the program bring: the
// export options dialog and the three exports, printing and the support
// window. Until they arrive each of these does nothing visible; the
// commands that call them are complete.
#include "loan/dlg_loan.h"

#include "app/mainapp.h"

void Dlg_Loan::showExportOptions()
{
    // The export options dialog leaves its answer in the application
    // object; without the dialog the answer is Cancel.
    App()->Transfer_Bool_Data = false;
}

void Dlg_Loan::Export_Text()
{
}

void Dlg_Loan::Export_Excel()
{
}

void Dlg_Loan::Export_HTML()
{
}

void Dlg_Loan::Repayment_PrintList()
{
}

QWidget *Dlg_Loan::supportWindow() const
{
    return nullptr;
}

void Dlg_Loan::showSupportWindow()
{
    Main *app = App();
    QWidget *support = supportWindow();
    if (app->Prefs_KnowledgeBaseWindow_Left == 0 || app->Prefs_KnowledgeBaseWindow_Top == 0) {
        // Centred over this window until the support window has a place of
        // its own. (No support window yet: ShowDialog logs a nil window.)
        app->ShowDialog(support, this, false);
    } else if (support) {
        support->show();
        support->raise();
    }
}
