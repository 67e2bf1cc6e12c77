/*
 * Gives each test a fresh application object with its own configuration folder, cleared review
 * counters and registered command handlers, and takes it all down again afterwards. The destructor
 * undoes the constructor in reverse: loan windows first, then pending deletions, then the
 * application object, and finally the saved configuration variable.
 */
#include "support/appfixture.h"

#include "app/gfiletypes.h"
#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "menus/menu.h"
#include "support/moreview.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

AppFixture::AppFixture()
    : m_previousConfigHome(qgetenv("XDG_CONFIG_HOME"))
{
    // Set before the application object exists, so everything it builds later sees the test's
    // folder, which lives exactly as long as the fixture.
    qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
    moReview::LaunchCount = 0;
    moReview::Reviewed = false;
    moReview::Review_Title.clear();
    moReview::Review_Text.clear();
    // File types are set up once and kept across fixtures; later fixtures reuse them.
    if (!gFileTypes::Document())
        gFileTypes::_Initialize();
    m_app = std::make_unique<Main>();
    Menu::instance();
    m_app->registerMenuHandlers();
}

AppFixture::~AppFixture()
{
    // Deleting a window takes its pop-up lists with it, so collect the loan
    // windows first, guarded.
    QList<QPointer<Dlg_Loan>> loans;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *loan = qobject_cast<Dlg_Loan *>(window))
            loans.append(loan);
    }
    // Closing or deleting one loan window can destroy others, and the guard then reads null; that
    // is why it is checked again after close().
    for (const QPointer<Dlg_Loan> &loan : loans) {
        if (loan)
            loan->close();
        if (loan)
            delete loan.data();
    }
    // Windows queued with deleteLater() are destroyed here, while the application object they may
    // use still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_app.reset();
    qputenv("XDG_CONFIG_HOME", m_previousConfigHome);
}

QString AppFixture::configRoot() const
{
    return m_dir.path();
}

QString AppFixture::preferencesFile() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("Orvanto/Brellum/Preferences"));
}

void AppFixture::open()
{
    m_app->Event_Opening();
}
