#pragma once

#include "support/appfixture.h"
#include "support/scriptedinteraction.h"

#include <QByteArray>
#include <QString>

class Dlg_Loan;
class Dlg_Prefs;
class Main;

// The application as its Opening leaves it, reading `preferences` as its
// preferences file (none: a first run), with the scripted interaction seam.
// Opens the preferences window and loan windows as real windows on the
// offscreen screen, and closes whatever is left open when it goes.
class PrefsFixture
{
public:
    explicit PrefsFixture(const QByteArray &preferences = QByteArray());
    ~PrefsFixture();
    PrefsFixture(const PrefsFixture &) = delete;
    PrefsFixture &operator=(const PrefsFixture &) = delete;

    Main *app() const { return &m_base.app(); }
    ScriptedInteraction &seam() { return m_seam; }
    QString preferencesFile() const { return m_base.preferencesFile(); }
    QByteArray preferencesContents() const;

    // The preferences window as a loan window shows it: the one instance,
    // brought to the front and active.
    Dlg_Prefs *openPrefs();
    // A new loan window, as File > New makes it, shown and active.
    Dlg_Loan *openLoanWindow();

    // Activates a window and waits until it is the active one.
    static bool activate(QWidget *window);

private:
    ScriptedInteraction m_seam;
    AppFixture m_base;
};
