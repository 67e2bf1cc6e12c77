/*
 * Builds the state the report tests work from: the constructor opens the base application, and
 * computedWindow creates a loan document, fills in fixed amount, years and rate, and computes it.
 * Three static helpers read, write and list files in the fixture's temporary folder.
 */
#include "reportsfixture.h"

#include "app/mainapp.h"
#include "loan/dlg_loan.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

ReportsFixture::ReportsFixture()
{
    m_base.open();
}

Dlg_Loan *ReportsFixture::computedWindow(const QString &years)
{
    app()->Document_Create(QString(), true, false, QString());
    Dlg_Loan *window = app()->LoanDlg.data();
    if (!window)
        return nullptr;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the loan window did not become active");
    window->setFieldText(window->ImportePrestadoField(), QStringLiteral("150,000.00"));
    window->setFieldText(window->AnosField(), years);
    window->setFieldText(window->InteresField(), QStringLiteral("5.50"));
    // FocusedControl is cleared before Compute and Changed after it, so the window starts as if
    // unedited, which the export tests check stays so.
    app()->FocusedControl = nullptr;
    window->Compute(true);
    window->Changed = false;
    return window;
}

QByteArray ReportsFixture::contentOf(const QString &path)
{
    QFile file(path);
    // An unreadable file gives the marker "<missing>", so a comparison fails on it instead of
    // matching empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void ReportsFixture::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QStringList ReportsFixture::entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
