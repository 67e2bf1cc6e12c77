#pragma once

#include "support/appfixture.h"
#include "support/scriptedinteraction.h"

#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class Dlg_Loan;
class Main;
class QAction;
class QLineEdit;
class QWidget;

// A fresh application object with its preferences in a temporary folder,
// the shared menu bar and the application's commands, as start-up leaves
// them; loan windows opened through it are real windows on the offscreen
// screen. Declare one per test: it closes what is left open when it goes.
class WindowFixture
{
public:
    WindowFixture();
    ~WindowFixture();
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    Main *app() const { return &m_base.app(); }
    ScriptedInteraction &seam() { return m_seam; }

    // A new loan window, as File > New makes it, shown and active.
    Dlg_Loan *openWindow();

    // Keyboard use of the active window.
    static void clickInto(QWidget *control);
    static void typeInto(QLineEdit *field, const QString &text);
    // Presses a toolbar button with the mouse.
    static void press(Dlg_Loan *window, QAction *item);
    // Ctrl+K, sent to the control that has the keyboard focus.
    static void pressControlK(Dlg_Loan *window);

private:
    ScriptedInteraction m_seam;
    AppFixture m_base;
};
