// The loan window's computation: it reads the fields, lets the solver work
// out the loan, and shows what comes back.
#include "loan/dlg_loan.h"

#include "app/mainapp.h"
#include "loan/loanschedule.h"
#include "loan/loansolver.h"
#include "loan/resultsgrid.h"
#include "loan/schedulemodel.h"
#include "loan/scheduleview.h"
#include "platform/busywheel.h"
#include "platform/exceptions.h"
#include "platform/interaction.h"
#include "platform/numbermask.h"
#include "platform/picturecanvas.h"
#include "platform/poweractivity.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <climits>

double Dlg_Loan::Loan_GetTerm(double amount, double rate, qint64 payments, qint64 timing)
{
    return LoanSolver::Loan_GetTerm(amount, rate, payments, timing);
}

qint64 Dlg_Loan::Loan_getTerms(double amount, double rate, double instalment, qint64 timing)
{
    return LoanSolver::Loan_getTerms(amount, rate, instalment, timing);
}

void Dlg_Loan::Interface_ShowStatus(const QString &message, bool alert)
{
    if (alert) {
        interaction().beep();
        m_statusIcon->setPicture(QStringLiteral("IconAlert"));
    } else {
        m_statusIcon->setPicture(QStringLiteral("IconNote"));
    }
    m_status->setText(message);
}

void Dlg_Loan::ShowList(bool show)
{
    if (show) {
        resize(width(), FullHeight);
        return;
    }
    const int listTop = m_payments->geometry().top();
    resize(windowSizeFor(QSize(contentSize().width(), listTop - 1)));
}

void Dlg_Loan::Repayment_GenerateList(double instalment, qint64 payments, const CarryDate &start, double amount,
                                      double rate)
{
    const int paymentsPerYear = int(std::clamp<qint64>(TermsYear, INT_MIN, INT_MAX));
    Repayment_AddToList(LoanSchedule::generate(instalment, payments, start, amount, rate, paymentsPerYear));
}

void Dlg_Loan::Repayment_AddToList(LoanSchedule rows)
{
    m_schedule->setSchedule(std::move(rows));
    m_payments->scheduleReplaced();
}

void Dlg_Loan::Compute(bool silent)
{
    // One computation at a time: a command that arrives while this one lets
    // pending events run waits for the next.
    if (m_computing)
        return;
    m_computing = true;
    QPointer<Dlg_Loan> self(this);

    moToolbox::Application_SetAppNapStatus(false, gProcess_Activity, gProcess_Info);
    m_schedule->clear();
    m_payments->scheduleReplaced();
    Interface_ShowStatus(Multilingua::kStatus_Calculating(), false);
    m_wheel->setVisible(true);
    m_wheel->update();

    // The working status gets painted; keys and clicks wait until the
    // computation is over. The window may close meanwhile: then the
    // computation ends with it (its power-saving hold goes with it).
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!self || m_closed) {
        if (self) {
            m_computing = false;
            moToolbox::Application_SetAppNapStatus(true, gProcess_Activity, gProcess_Info);
        }
        return;
    }

    LoanSolver::LoanInput input;
    LoanSolver::InputTexts texts;
    texts.amount = m_amount->text();
    texts.ratePercent = m_rate->text();
    texts.years = m_years->text();
    texts.instalment = m_instalment->text();
    texts.startDay = m_startDay->text();
    texts.startYear = m_startYear->text();
    LoanSolver::readInputTexts(texts, input);
    input.interestType = m_interestType->currentIndex();
    input.compounding = int(std::clamp<qint64>(Compounding, INT_MIN, INT_MAX));
    input.paymentsPerYear = int(std::clamp<qint64>(TermsYear, INT_MIN, INT_MAX));
    input.timing = m_timing->currentIndex();
    input.startMonth = m_startMonth->currentIndex() + 1;
    const QWidget *focused = App()->FocusedControl.data();
    input.focus = focused == m_instalment ? LoanSolver::Focus::Instalment
        : focused == m_years             ? LoanSolver::Focus::Term
                                         : LoanSolver::Focus::Other;

    LoanSolver::LoanSolution solution = LoanSolver::solve(input);

    if (solution.termFieldCleared)
        m_years->clear();
    if (solution.instalmentFieldCleared)
        m_instalment->clear();

    if (solution.outcome != LoanSolver::Outcome::Solved) {
        // The schedule stays empty, and the results of an earlier loan must
        // not stand beside it as if they were this one's: the grid and the
        // count in the first heading are emptied too.
        m_results->clearValues();
        m_schedule->setHeaderData(ScheduleModel::NumberColumn, Qt::Horizontal, QStringLiteral("#/#"));
        if (!silent)
            Interface_ShowStatus(Multilingua::kStatus_PleaseEnterRequiredData(), true);
        else
            Interface_ShowStatus(Multilingua::kStatus_PleaseEnterRequiredData(), false);
    } else {
        if (solution.termSolved) {
            setFieldText(m_years, solution.termText);
            m_solvedTermText = solution.termText;
        } else if (m_years->text() != m_solvedTermText) {
            // A solved term the loan was just worked out from stays whole;
            // once the user changed it, it is an ordinary number again.
            m_solvedTermText.clear();
        }
        setFieldText(m_instalment, solution.instalmentText);

        const QString mask = App()->Prefs_NumberFormatStr;
        const LoanSolver::ResultTexts results = LoanSolver::resultTexts(solution, NumberMask(mask));
        m_results->setCellText(0, 1, results.repayment);
        m_results->setCellText(1, 1, results.totalPayments);
        m_results->setCellText(2, 1, results.totalTerms);
        m_results->setCellText(0, 3, results.interestShare);
        m_results->setCellText(1, 3, results.monthlyInterest);
        m_results->setCellText(2, 3, results.totalInterest);

        if (m_schedule->numberFormat() != mask)
            m_schedule->setNumberFormat(mask);
        Repayment_GenerateList(solution.pay, solution.payments, CarryDate(solution.start), input.amount,
                               solution.periodicRate);
        m_schedule->setHeaderData(ScheduleModel::NumberColumn, Qt::Horizontal,
                                  ScheduleModel::paymentCountHeading(m_schedule->rowCount()));

        Interface_ShowStatus(Multilingua::kStatus_Done(), false);
        // The grid takes the focus, and the field that had it lets go: a
        // next computation solves for the instalment unless the user
        // clicks into a field again.
        QWidget *before = focusWidget();
        m_results->setFocus(Qt::OtherFocusReason);
        if (before != m_results && !isActiveWindow()) {
            // No focus event comes to an inactive window; its field lets go
            // all the same.
            if (isNumberField(before))
                numberField_FocusLost(static_cast<QLineEdit *>(before));
            else if (isDateField(before))
                dateField_FocusLost(static_cast<QLineEdit *>(before));
        }
        m_results->scrollToTop();
    }

    m_wheel->setVisible(false);
    moToolbox::Application_SetAppNapStatus(true, gProcess_Activity, gProcess_Info);
    m_computing = false;
}
