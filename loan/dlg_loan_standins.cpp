// Commands whose windows other parts of the program bring: the support
// window. Until it arrives this does nothing visible; the commands that
// call it are complete. (The exports and printing are in
// reports/dlg_loan_reports.cpp.)
#include "loan/dlg_loan.h"

#include "app/mainapp.h"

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
