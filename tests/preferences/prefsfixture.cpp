/*
 * Sets up the application for the preferences tests. The constructor writes the given bytes as the
 * preferences file before the base fixture opens, so its first load reads them; an empty array
 * writes nothing. The helpers open the preferences window or a new loan window and wait until it
 * is active.
 */
#include "prefsfixture.h"

#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "preferences/dlg_prefs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

PrefsFixture::PrefsFixture(const QByteArray &preferences)
{
    if (!preferences.isEmpty()) {
        const QString path = m_base.preferencesFile();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failed open or a short write only warns, and the test then runs on whatever file is
        // there.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(preferences) != preferences.size())
            qWarning("the test's preferences file could not be written");
    }
    m_base.open();
}

PrefsFixture::~PrefsFixture()
{
    // Before the application object goes: the window reaches it as it closes.
    if (Dlg_Prefs *window = Dlg_Prefs::openWindow())
        window->close();
    // Deletes the windows queued by deleteLater now, while the application object still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QByteArray PrefsFixture::preferencesContents() const
{
    QFile file(preferencesFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool PrefsFixture::activate(QWidget *window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

Dlg_Prefs *PrefsFixture::openPrefs()
{
    Dlg_Prefs *window = Dlg_Prefs::instance();
    window->Show();
    if (!activate(window))
        qWarning("the preferences window did not become active");
    return window;
}

Dlg_Loan *PrefsFixture::openLoanWindow()
{
    app()->Document_Create(QString(), true, false, QString());
    Dlg_Loan *window = app()->LoanDlg.data();
    if (window && !activate(window))
        qWarning("the loan window did not become active");
    return window;
}
