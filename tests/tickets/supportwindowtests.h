#pragma once

#include "support/appfixture.h"
#include "support/fakehtmlengine.h"
#include "support/fakeservice.h"
#include "support/scriptedinteraction.h"

#include <QRect>
#include <QString>
#include <QStringList>

class Dlg_Tickets;
class QWidget;

// Helpers the support-window and ticket-sheet tests share.
namespace SupportWindowTests {

inline const QString kKnowledgeBasePath = QStringLiteral("/store/get_knowledge_base.php");
inline const QString kHelpdeskPath = QStringLiteral("/site/support/helpdesk.php");

// What each support test runs against: the program with its first window,
// the scripted dialogs, the fake web service and the test HTML engine.
// Torn down in the reverse order.
struct SupportTestBed
{
    SupportTestBed() { fixture.open(); }

    AppFixture fixture;
    ScriptedInteraction seam;
    FakeService fake;
    FakeHtmlEngine engine;
};

// The support window, made and shown, not waiting for its list.
Dlg_Tickets *openSupportWindow();
// Closes and deletes every support window and sheet still there.
void closeSupportWindows();

// Where `control` lies in `window`'s coordinates.
QRect mapped(const QWidget *control, const QWidget *window);

// The rows of the window's list, each "id|title|flag picture|media picture".
QStringList rowsOf(const Dlg_Tickets *window);
bool titleIsBold(const Dlg_Tickets *window, int row);
// A click on the row's title, as the user chooses an article.
void clickRow(Dlg_Tickets *window, int row);

// The HTML the article view was given last; empty when none.
QString pageShown(const FakeHtmlEngine &engine);

// The value of "\<key>=" in a preferences file; a null text when missing.
QString storedValue(const QString &preferencesFile, const char *key);

} // namespace SupportWindowTests
