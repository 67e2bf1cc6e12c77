#pragma once

#include "support/appfixture.h"
#include "support/scriptedinteraction.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class Dlg_Loan;
class Main;
class QLineEdit;

// A started application (its own preferences folder, Opening run) with a
// scripted seam that outlives every window, and a folder for documents.
// Windows are real loan windows on the offscreen screen; commands reach
// them as menu choices do, through the command router.
class DocFixture
{
public:
    DocFixture();
    ~DocFixture();
    DocFixture(const DocFixture &) = delete;
    DocFixture &operator=(const DocFixture &) = delete;

    Main &app() const { return m_app.app(); }
    ScriptedInteraction &seam() { return m_seam; }
    QString path(const QString &name) const;
    QString preferencesFile() const { return m_app.preferencesFile(); }

    // File > New: a new window, shown and active.
    Dlg_Loan *newWindow();
    // A document named on the command line (Main::Event_DocumentOpened):
    // the window it opened, made active, or nullptr when none is up.
    Dlg_Loan *openDocument(const QString &path);

    // Brings the window to the front, as a click on it does.
    static bool activate(Dlg_Loan *window);
    // The menu item `name` chosen while `window` is in front.
    static void choose(Dlg_Loan *window, const char *name);
    // File > Quit, from whichever window is in front.
    static void quit();
    // Deletes what closed windows left for deletion.
    static void releaseClosed();

    // Types `text` into a field of the active window, replacing its text.
    static void type(QLineEdit *field, const QString &text);
    // The text of the window's entry in the Window menu.
    static QString windowMenuText(const Dlg_Loan *window);
    // The Recent Documents entries' files, newest first.
    QStringList recentFiles() const;
    // The loan windows that are open (visible).
    static int visibleLoanWindows();

    static QByteArray contentOf(const QString &path);
    static bool writeFile(const QString &path, const QByteArray &bytes);

private:
    ScriptedInteraction m_seam;
    AppFixture m_app;
    QTemporaryDir m_dir;
};
