/*
 * Drives real loan windows in tests. The constructor opens the application fixture. openWindow
 * creates a document through the application and waits for its loan window to become active. The
 * static helpers click, type, press toolbar buttons and send Ctrl+K the way a user would.
 */
#include "windowfixture.h"

#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "menus/menu.h"
#include "menus/toolbar_main.h"
#include "platform/clock.h"

#include <QApplication>
#include <QPointer>
#include <QLineEdit>
#include <QtTest>

WindowFixture::WindowFixture()
{
    // The application as its Opening leaves it, first run, no window yet.
    m_base.open();
}

WindowFixture::~WindowFixture()
{
    Clock::setToday(QDate());
}

Dlg_Loan *WindowFixture::openWindow()
{
    app()->Document_Create(QString(), true, false, QString());
    // LoanDlg can be empty if creating the document made no window; null is then returned and
    // nothing is activated.
    Dlg_Loan *window = app()->LoanDlg.data();
    if (window) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the loan window did not become active");
    }
    return window;
}

void WindowFixture::clickInto(QWidget *control)
{
    // Clicks the centre worked out from the control's own size, so a 100×20 field is clicked at
    // (50, 10).
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(control->width() / 2, control->height() / 2));
}

void WindowFixture::typeInto(QLineEdit *field, const QString &text)
{
    clickInto(field);
    // Selecting everything first makes the typed text replace what the field held, instead of
    // being inserted where the click landed.
    field->selectAll();
    QTest::keyClicks(field, text);
}

void WindowFixture::press(Dlg_Loan *window, QAction *item)
{
    QWidget *button = window->toolbar()->widgetForAction(item);
    QTest::mouseClick(button, Qt::LeftButton);
}

void WindowFixture::pressControlK(Dlg_Loan *window)
{
    // With no focused widget anywhere, the key goes to the window itself.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, Qt::Key_K, Qt::ControlModifier);
}
