// The loan window's inputs: how the number and date fields react to keys
// and to the keyboard focus, what choosing a pop-up row does, and the reset
// for a new loan.
#include "loan/dlg_loan.h"

#include "app/mainapp.h"
#include "loan/loanpopups.h"
#include "loan/numberfields.h"
#include "loan/resultsgrid.h"
#include "loan/schedulemodel.h"
#include "loan/scheduleview.h"
#include "platform/commandrouter.h"
#include "platform/exceptions.h"
#include "texts/texts.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

bool Dlg_Loan::isNumberField(const QObject *object) const
{
    return object && (object == m_amount || object == m_years || object == m_rate || object == m_instalment);
}

bool Dlg_Loan::isDateField(const QObject *object) const
{
    return object && (object == m_startDay || object == m_startYear);
}

bool Dlg_Loan::eventFilter(QObject *watched, QEvent *event)
{
    const bool number = isNumberField(watched);
    if (!number && !isDateField(watched))
        return QMainWindow::eventFilter(watched, event);
    auto *field = static_cast<QLineEdit *>(watched);

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keys that only move the focus or hold a modifier are no typing.
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
            return false;
        default:
            break;
        }
        bool consumed = false;
        guardEntry([&] {
            if (number)
                consumed = numberField_KeyDown(field, key);
            else
                dateField_KeyDown(field);
        });
        return consumed;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const bool in = event->type() == QEvent::FocusIn;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // The field takes the event first (Qt's own selection and editing
        // state), then the window reacts; the event is then done with.
        static_cast<QObject *>(field)->event(event);
        guardEntry([&] {
            // Opening a menu or a pop-up list, or another window coming to
            // the front, moves the focus on Linux but not in the user's
            // mind: the field stays the one last typed in, so Compute from
            // the menu still knows it, and its text stays as it is.
            if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
                return;
            // A pop-up list moves the focus into itself once it is open.
            if (!in && QApplication::activePopupWidget())
                return;
            if (reason == Qt::ActiveWindowFocusReason) {
                if (in)
                    App()->FocusedControl = field;
                return;
            }
            if (number)
                in ? numberField_FocusReceived(field) : numberField_FocusLost(field);
            else
                in ? dateField_FocusReceived(field) : dateField_FocusLost(field);
            // A click places the cursor after the focus arrived and so undoes
            // the select-all: select again once the click is through, unless
            // the user dragged a selection of their own.
            if (in && reason == Qt::MouseFocusReason) {
                QTimer::singleShot(0, field, [field] {
                    if (field->hasFocus() && !field->hasSelectedText())
                        field->selectAll();
                });
            }
        });
        return true;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Dlg_Loan::setFieldText(QLineEdit *field, const QString &text)
{
    Exceptions::nonNull(field)->setText(text);
    // A field that is not being edited shows the start of its number, where
    // the large digits are, when the number is wider than the field.
    if (!field->hasFocus())
        field->setCursorPosition(0);
}

void Dlg_Loan::setTermText(const QString &text)
{
    setFieldText(m_years, text);
    if (NumberFields::reformat(text, NumberFields::kGroupedMask) != text)
        m_solvedTermText = text;
    else
        m_solvedTermText.clear();
}

void Dlg_Loan::markChanged(bool refreshMenus)
{
    Changed = true;
    if (refreshMenus)
        CommandRouter::instance().refresh();
}

bool Dlg_Loan::numberField_KeyDown(QLineEdit *field, QKeyEvent *key)
{
    markChanged(true);
    const Qt::KeyboardModifiers commandKeys = Qt::ControlModifier | Qt::MetaModifier;
    if ((key->modifiers() & commandKeys) || !NumberFields::isSeparatorKey(key->text()))
        return false;
    // "." and "," both stand for the locale's decimal separator, and a
    // field takes one separator only.
    const QString separator = NumberFields::decimalSeparator();
    field->insert(QString()); // removes the selection, if any
    const QString insertion = NumberFields::separatorInsertion(field->text(), separator);
    if (!insertion.isEmpty())
        field->insert(insertion);
    return true;
}

void Dlg_Loan::numberField_FocusReceived(QLineEdit *field)
{
    // A solved term keeps every digit it was written with: rounded to the
    // mask's three decimals it could stand for fewer payments.
    if (!(field == m_years && !m_solvedTermText.isEmpty() && field->text() == m_solvedTermText))
        field->setText(NumberFields::reformat(field->text(), NumberFields::kFocusedMask));
    field->selectAll();
    App()->FocusedControl = field;
}

void Dlg_Loan::numberField_FocusLost(QLineEdit *field)
{
    if (!(field == m_years && !m_solvedTermText.isEmpty() && field->text() == m_solvedTermText)) {
        const QString &mask = field == m_instalment ? NumberFields::kInstalmentMask : NumberFields::kGroupedMask;
        setFieldText(field, NumberFields::reformat(field->text(), mask));
    }
    App()->FocusedControl = nullptr;
}

void Dlg_Loan::dateField_KeyDown(QLineEdit *)
{
    markChanged(true);
}

void Dlg_Loan::dateField_FocusReceived(QLineEdit *field)
{
    field->selectAll();
    App()->FocusedControl = field;
}

void Dlg_Loan::dateField_FocusLost(QLineEdit *)
{
    App()->FocusedControl = nullptr;
}

void Dlg_Loan::focusNumberField(QLineEdit *field)
{
    const bool hadFocus = field->hasFocus();
    field->setFocus(Qt::OtherFocusReason);
    // A focus event came only when the focus moved within the active window.
    if (hadFocus || !field->hasFocus())
        numberField_FocusReceived(field);
}

void Dlg_Loan::selectPopupRow(QComboBox *popup, int row)
{
    Exceptions::nonNull(popup);
    if (row < 0 || row >= popup->count())
        return;
    if (popup->currentIndex() == row) {
        // Qt reports no change; the row's value and marks apply all the same.
        popupSelectionChanged(popup);
        return;
    }
    popup->setCurrentIndex(row);
}

void Dlg_Loan::popupSelectionChanged(QComboBox *popup)
{
    if (popup == m_period)
        Popup_Period_SelectionChanged();
    else if (popup == m_compounding)
        Popup_Compounding_SelectionChanged();
    else if (popup == m_interestType)
        Popup_InterestType_SelectionChanged();
    else if (popup == m_startMonth)
        Popup_StartMonth_SelectionChanged();
    else if (popup == m_timing)
        Popup_StartOrEnd_SelectionChanged();
}

void Dlg_Loan::Popup_Period_SelectionChanged()
{
    if (const auto value = LoanPopups::valueOf(LoanPopups::periodRows(), m_period->currentIndex()))
        TermsYear = *value;
    markChanged(true);
}

void Dlg_Loan::Popup_Compounding_SelectionChanged()
{
    if (const auto value = LoanPopups::valueOf(LoanPopups::compoundingRows(), m_compounding->currentIndex()))
        Compounding = *value;
    markChanged(true);
}

void Dlg_Loan::Popup_InterestType_SelectionChanged()
{
    // A compounded rate needs no compounding frequency; the pop-up keeps its
    // row for when another type is chosen again.
    m_compounding->setEnabled(m_interestType->currentIndex() != LoanPopups::kCompoundedRow);
    markChanged(true);
}

void Dlg_Loan::Popup_StartMonth_SelectionChanged()
{
    markChanged(false);
}

void Dlg_Loan::Popup_StartOrEnd_SelectionChanged()
{
    markChanged(true);
}

void Dlg_Loan::Interface_ResetAll()
{
    m_years->clear();
    m_instalment->clear();
    setFieldText(m_amount, QStringLiteral("0.00"));
    m_rate->clear();
    m_solvedTermText.clear();

    m_schedule->clear();
    m_schedule->setHeaderData(ScheduleModel::NumberColumn, Qt::Horizontal, QStringLiteral("#/#"));
    m_payments->scheduleReplaced();
    m_results->clearValues();

    selectPopupRow(m_timing, LoanPopups::kEndingRow);
    selectDefaultRows();

    Interface_ShowStatus(Multilingua::kStatus_PleaseEnterRequiredData(), false);
    focusNumberField(m_amount);
}

void Dlg_Loan::selectDefaultRows()
{
    // The rows new loans start with, from the preferences; a stored row the
    // pop-up does not have falls back to the built-in one.
    const Main *app = App();
    selectPopupRow(m_period, LoanPopups::usableRow(LoanPopups::periodRows(), app->Prefs_DefaultPeriod,
                                                   LoanPopups::kInitialPeriodRow));
    selectPopupRow(m_interestType,
                   LoanPopups::usableRow(LoanPopups::interestTypeRows(), app->Prefs_DefaultInterestType,
                                         LoanPopups::kInitialInterestTypeRow));
    selectPopupRow(m_compounding,
                   LoanPopups::usableRow(LoanPopups::compoundingRows(), app->Prefs_DefaultCompounding,
                                         LoanPopups::kInitialCompoundingRow));
}
