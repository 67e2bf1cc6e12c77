// The loan window's way to the support window (the exports and printing
// are in reports/dlg_loan_reports.cpp).
#include "loan/dlg_loan.h"

#include "app/mainapp.h"
#include "platform/windowplacement.h"
#include "support/dlg_tickets.h"
#include "support/moreview.h"

void Dlg_Loan::showSupportWindow()
{
    Main *app = App();
    // Read before the window is made: making it restores and stores its
    // place anew, and the choice rests on what was stored before.
    const bool placed = app->Prefs_KnowledgeBaseWindow_Left != 0 && app->Prefs_KnowledgeBaseWindow_Top != 0;
    Dlg_Tickets *support = Dlg_Tickets::instance();
    if (placed) {
        WindowPlacement::bringToFront(support);
        return;
    }
    // Centred over this window, as Main::ShowDialog centres, with its whole
    // frame kept on the screen.
    const QPoint corner = moReview::centredPosition(geometry(), support->size());
    WindowPlacement::place(support, QRect(corner, support->size()));
    app->ShowDialog(support, nullptr, false);
    support->activateWindow();
}
