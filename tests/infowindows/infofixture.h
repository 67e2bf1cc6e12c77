#pragma once

#include "support/appfixture.h"
#include "support/fakehtmlengine.h"
#include "support/scriptedinteraction.h"

#include <QList>
#include <QPointer>

class Main;
class QWidget;
class WebPageWindow;

// The application as its Opening leaves it, with the scripted interaction
// seam and a recording web engine: the information windows open as real
// windows on the offscreen screen, and their views record what they are
// asked to load. Whatever window is left open is closed when it goes.
class InfoFixture
{
public:
    InfoFixture();
    ~InfoFixture();
    InfoFixture(const InfoFixture &) = delete;
    InfoFixture &operator=(const InfoFixture &) = delete;

    Main *app() const { return &m_base.app(); }
    AppFixture &base() { return m_base; }
    ScriptedInteraction &seam() { return m_seam; }
    FakeHtmlEngine &engine() { return m_engine; }

    // The open version history and licence agreement windows.
    static QList<WebPageWindow *> webPageWindows();
    // Activates a window and waits until it is the active one.
    static bool activate(QWidget *window);
    // Deactivates and activates it again, as a return from another window does.
    static void reactivate(QWidget *window);

private:
    ScriptedInteraction m_seam;
    FakeHtmlEngine m_engine;
    AppFixture m_base;
};
