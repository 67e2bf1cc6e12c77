/*
 * Adapts one Dlg_Loan, held as m_window, to the document steps in DocumentCommands: Save, Save As,
 * the close question and opening each wrap the window in a LoanDocumentWindow and pass it on. Its
 * accessors read and write the window's title, Window menu text, file path, changed and saving
 * flags. documentValues gathers the form into a LoanDocument for saving, and applyDocument fills
 * the form from a LoanDocumentContent read from a file. Geometry, the silent Compute and showing
 * the window are forwarded unchanged.
 */
#include "loan/loandocumentwindow.h"

#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "menus/cwindowmenuitem.h"
#include "platform/commandrouter.h"
#include "platform/menuitems.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace {

// Clamps rather than truncates, so a 64-bit value past the int range saves as the nearest limit:
// 5000000000 becomes 2147483647 instead of a wrapped number.
int toInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QWidget *LoanDocumentWindow::dialogParent()
{
    return &m_window;
}

QString LoanDocumentWindow::title() const
{
    return m_window.Title();
}

void LoanDocumentWindow::setTitle(const QString &title)
{
    m_window.setTitle(title);
}

void LoanDocumentWindow::setWindowMenuText(const QString &text)
{
    MenuItems::setText(m_window.windowMenuEntry(), text);
}

void LoanDocumentWindow::refreshMenus()
{
    CommandRouter::instance().refresh();
}

QString LoanDocumentWindow::loanFile() const
{
    return m_window.LoanFile;
}

void LoanDocumentWindow::setLoanFile(const QString &path)
{
    m_window.LoanFile = path;
}

bool LoanDocumentWindow::isChanged() const
{
    return m_window.Changed;
}

void LoanDocumentWindow::setChanged(bool changed)
{
    m_window.Changed = changed;
}

void LoanDocumentWindow::setSavingDocument(bool saving)
{
    m_window.Status_Saving_Document = saving;
}

LoanDocument LoanDocumentWindow::documentValues() const
{
    const Dlg_Loan &w = m_window;
    LoanDocument document;
    // The stored size and place are those of the content area, not of the frame, matching what
    // setContentGeometry takes back.
    const QRect area = w.contentGeometry();
    document.width = area.width();
    document.height = area.height();
    document.left = area.left();
    document.top = area.top();
    // The number fields' texts as they show them: grouped, or plain while
    // one is being edited.
    document.amountText = w.ImportePrestadoField()->text();
    document.interestText = w.InteresField()->text();
    document.yearsText = w.AnosField()->text();
    // A pop-up with no row chosen gives -1 here.
    document.interestType = w.Popup_InterestType()->currentIndex();
    // The stored frequencies are the values the pop-ups set, not their rows, so a frequency no row
    // offers still survives a save.
    document.termsYear = toInt(w.TermsYear);
    document.compounding = toInt(w.Compounding);
    document.startDayText = w.ED_StartDay()->text();
    document.startMonth = w.Popup_StartMonth()->currentIndex();
    document.startYearText = w.ED_StartYear()->text();
    return document;
}

void LoanDocumentWindow::recordRecentDocument(const QString &path)
{
    App()->Interface_UpdateRecentItemMenu(path);
}

void LoanDocumentWindow::savePreferences()
{
    App()->Prefs_Save();
}

void LoanDocumentWindow::applyDocument(const LoanDocumentContent &content)
{
    Dlg_Loan &w = m_window;
    // Resizes when either side is stored; a missing side keeps the current one, so width 600 alone
    // gives 600 by the present height.
    if (content.width || content.height) {
        const QSize now = w.contentSize();
        w.setContentSize(QSize(content.width.value_or(now.width()), content.height.value_or(now.height())));
    }

    if (content.amount)
        w.setFieldText(w.ImportePrestadoField(), LoanDocumentFormat::fieldText(*content.amount));
    if (content.interest)
        w.setFieldText(w.InteresField(), LoanDocumentFormat::fieldText(*content.interest));
    if (content.years)
        w.setTermText(LoanDocumentFormat::fieldText(*content.years));

    // Rows chosen by code run the pop-ups' own handling: the interest type
    // enables or disables the compounding pop-up, and the frequencies follow
    // their rows. The stored frequency comes after its row, so that one the
    // pop-up does not offer (7 payments a year) is kept all the same.
    if (content.interestTypeRow)
        w.selectPopupRow(w.Popup_InterestType(), *content.interestTypeRow);
    // selectPopupRow ignores a row outside the list, and reruns the pop-up's handling when the row
    // is already current.
    if (content.periodRow)
        w.selectPopupRow(w.Popup_Period(), *content.periodRow);
    if (content.termsYear)
        w.TermsYear = *content.termsYear;
    if (content.compoundingRow)
        w.selectPopupRow(w.Popup_Compounding(), *content.compoundingRow);
    if (content.compounding)
        w.Compounding = *content.compounding;

    // The date fields cut the texts to their own lengths.
    if (content.startDay)
        w.setFieldText(w.ED_StartDay(), *content.startDay);
    // A month row the pop-up lacks leaves the month as it was.
    if (content.startMonthRow)
        w.selectPopupRow(w.Popup_StartMonth(), *content.startMonthRow);
    if (content.startYear)
        w.setFieldText(w.ED_StartYear(), *content.startYear);
}

QRect LoanDocumentWindow::contentGeometry() const
{
    return m_window.contentGeometry();
}

void LoanDocumentWindow::setContentGeometry(const QRect &geometry)
{
    m_window.setContentGeometry(geometry);
}

void LoanDocumentWindow::computeSilently()
{
    m_window.Compute(true);
}

void LoanDocumentWindow::showWindow()
{
    m_window.show();
}
