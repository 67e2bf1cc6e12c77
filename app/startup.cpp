#include "app/startup.h"

#include "app/gfiletypes.h"
#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "menus/cwindowmenuitem.h"
#include "menus/menu.h"
#include "platform/commandrouter.h"
#include "platform/exceptions.h"
#include "platform/singleinstance.h"
#include "platform/windowplacement.h"
#include "support/moreview.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <limits>

void Main::Event_Opening()
{
    catchUnexpected(QStringLiteral("[Open]"), ExceptionReport::Blank, [this] {
        Startingup = true;
        isSandBoxed = moToolbox::Sandbox_isSandboxed();
        Prefs_CreateFolders();
        Prefs_CopyOldFiles();
        Prefs_AppVersion = moToolbox::Application_GetLongVersion();
        Prefs_NumberFormatStr = QStringLiteral("###,###,##0.00");
        Prefs_ExportDelimiter = QStringLiteral("\t");
        Window_Number = -1;

        Menu &menu = Menu::instance();
        menu.WindowMenuUntitled(-1)->setVisible(false);
        MenuItems::setText(menu.AppleAboutMenu(),
                           Texts::replaceFirst(StandardMenus::kAppleAboutMenu(), QStringLiteral("%1"),
                                               QStringLiteral("Brellum")));
        MenuItems::setText(menu.HelpAppMenu(),
                           Texts::replaceFirst(StandardMenus::kHelpAppHelpMenu(), QStringLiteral("%1"),
                                               QStringLiteral("Brellum")));
        MenuItems::setText(menu.HelpHomePageMenu(),
                           Texts::replaceFirst(StandardMenus::kHelpHomePageMenu(), QStringLiteral("%1"),
                                               QStringLiteral("Orvanto")));

        Interface_initIcons();
        Prefs_Load();
        // A damaged file may hold the largest count there is.
        if (moReview::LaunchCount < std::numeric_limits<qint64>::max())
            moReview::LaunchCount += 1;
    });
}

void Main::Event_Activated()
{
    CommandRouter::instance().refresh();
}

void connectSingleInstance(SingleInstance &instance, Main &application)
{
    QObject::connect(&instance, &SingleInstance::filesOpened, &application, [&application](const QStringList &paths) {
        guardEntry([&] {
            for (const QString &path : paths)
                application.Event_DocumentOpened(path);
        });
    });
    QObject::connect(&instance, &SingleInstance::reopenRequested, &application, [&application] {
        guardEntry([&] {
            if (application.Event_AppleEventReceived(QStringLiteral("aevt"), QStringLiteral("rapp")))
                return;
            // Not handled: the desktop's default, the front window comes
            // forward. With every window minimised none is active; the one
            // opened last comes back.
            if (application.MainWindowCount <= 0)
                return;
            QWidget *front = QApplication::activeWindow();
            for (qsizetype i = application.OpenedDoc.size() - 1; i >= 1 && !front; --i)
                front = application.OpenedDoc.at(i);
            WindowPlacement::bringToFront(front);
        });
    });
}

namespace {

// A loan window that closes asks whether the program should end; but a
// window without a document (an alert, the progress of an update check)
// may still be up then and keep it going. When such a window goes away
// too, the question is asked again, so that the program never stays on
// with nothing on the screen.
class LastWindowWatch : public QObject
{
public:
    explicit LastWindowWatch(Main &application)
        : m_application(application)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip
                && m_application.MainWindowCount == 0)
                m_application.quitWhenNoWindowLeft();
        }
        return false;
    }

private:
    Main &m_application;
};

} // namespace

int runApplication(int argc, char *argv[], std::function<void()> afterFirstWindow)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brellum"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brellum"));
    QApplication::setOrganizationName(QStringLiteral("Orvanto"));
    QApplication::setDesktopFileName(QStringLiteral("brellum"));
    // The windows decide when the program ends (see quitWhenNoWindowLeft):
    // a message box closed while no loan window is up must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    QStringList files;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments.at(i).startsWith(QLatin1Char('-')))
            files << QFileInfo(arguments.at(i)).absoluteFilePath();
    }

    // A Brellum that runs already takes the files, or a reopen request.
    const QString serverName = SingleInstance::defaultServerName();
    if (SingleInstance::handOver(serverName, files))
        return 0;

    gFileTypes::_Initialize();
    Main application;
    application.QuitWithLastWindow = true;
    application.CheckForUpdatesAtLaunchAllowed = true;
    Menu::instance();
    application.registerMenuHandlers();
    LastWindowWatch lastWindowWatch(application);
    app.installEventFilter(&lastWindowWatch);

    SingleInstance instance(serverName);
    instance.listen();
    connectSingleInstance(instance, application);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &application, [&application](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            guardEntry([&] { application.Event_Activated(); });
    });

    QTimer::singleShot(0, &application, [&application, files, afterFirstWindow] {
        guardEntry([&] {
            application.Event_Opening();
            if (files.isEmpty()) {
                application.Event_DocumentCreated();
            } else {
                for (const QString &file : files)
                    application.Event_DocumentOpened(file);
            }
            // Every document may have failed to open.
            application.quitWhenNoWindowLeft();
            if (afterFirstWindow)
                QTimer::singleShot(0, afterFirstWindow);
        });
    });

    const int code = QApplication::exec();
    // Windows still open at the end close before the application object goes.
    QList<QPointer<Dlg_Loan>> loans;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *loan = qobject_cast<Dlg_Loan *>(w))
            loans.append(loan);
    }
    for (const QPointer<Dlg_Loan> &loan : loans)
        delete loan.data();
    return code;
}
