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
    : m_app(std::make_unique<Main>())
{
    m_app->Folder_Prefs = m_folder.path();
    m_app->Prefs_Load();
    m_app->Prefs_NumberFormatStr = QStringLiteral("###,###,##0.00");
    m_app->Prefs_ExportDelimiter = QStringLiteral("\t");
    m_app->Window_Number = -1;
    Menu::instance();
    m_app->registerMenuHandlers();
}

WindowFixture::~WindowFixture()
{
    // Deleting a window takes its pop-up lists with it, so collect the loan
    // windows first, guarded.
    QList<QPointer<Dlg_Loan>> loans;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *loan = qobject_cast<Dlg_Loan *>(w))
            loans.append(loan);
    }
    for (const QPointer<Dlg_Loan> &loan : loans) {
        if (loan)
            loan->close();
        if (loan)
            delete loan.data();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_app.reset();
    Clock::setToday(QDate());
}

Dlg_Loan *WindowFixture::openWindow()
{
    m_app->Document_Create(QString(), true, false, QString());
    Dlg_Loan *window = m_app->LoanDlg.data();
    if (window) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the loan window did not become active");
    }
    return window;
}

void WindowFixture::clickInto(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(control->width() / 2, control->height() / 2));
}

void WindowFixture::typeInto(QLineEdit *field, const QString &text)
{
    clickInto(field);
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
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, Qt::Key_K, Qt::ControlModifier);
}
