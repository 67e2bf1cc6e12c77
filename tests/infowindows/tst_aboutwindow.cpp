// The About window: one instance, its lines, the logo for the light or the
// dark appearance, File > Close; and its tools menu: the licence agreement
// and restoring the factory settings (also when the file cannot go).
#include "infofixture.h"

#include "app/mainapp.h"
#include "menus/menu.h"
#include "platform/commandrouter.h"
#include "support/testfiles.h"
#include "support/testmain.h"
#include "texts/texts.h"
#include "updates/abouttools.h"
#include "updates/appiconcanvas.h"
#include "updates/dlg_about.h"
#include "updates/dlg_licenseagreement.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <linux/fs.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file only ever compares
// equal to empty contents.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    // A failed or short write only warns and the test goes on; a later byte comparison of the file
    // is what exposes it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
        qWarning("could not write %s", qPrintable(path));
}

// A user's settings: far from the defaults in every stored value.
const QByteArray kUsersSettings = "\\FileVersion=\t2\n"
                                  "\\LaunchCount=\t40\n"
                                  "\\Reviewed=\t1\n"
                                  "\\CheckForUpdatesAtLaunch=\t1\n"
                                  "\\LastUpdateCheckDate=\t20240102\n"
                                  "\\WindowLeft=\t300\n"
                                  "\\WindowTop=\t200\n"
                                  "\\WindowHeight=\t640\n"
                                  "\\WindowWidth=\t720\n"
                                  "\\KnowledgeBaseWindow_Width=\t800\n"
                                  "\\Numbers_UseThousandsSeparator=\t0\n"
                                  "\\Numbers_DisplayDecimalPlaces=\t4\n"
                                  "\\Numbers_DisplayCurrencySymbol=\t1\n"
                                  "\\Numbers_CurrencySymbol=\t€\n"
                                  "\\Numbers_SymbolPosition=\t1\n"
                                  "\\DefaultPeriod=\t5\n"
                                  "\\DefaultInterestType=\t2\n"
                                  "\\DefaultCompounding=\t7\n";

// The preferences file a first run writes.
QByteArray firstRunFile()
{
    // The fixture is destroyed when this returns. In restoreConfirmed that happens before the test
    // builds its own InfoFixture.
    AppFixture fresh;
    fresh.open();
    return contentsOf(fresh.preferencesFile());
}

void pressTools(Dlg_About *about)
{
    // Clicks at a point inside the tools control's 26 by 18 geometry checked in form(). The press
    // goes through real mouse handling instead of calling CV_Tools_MouseDown directly.
    QTest::mouseClick(about->CV_Tools(), Qt::LeftButton, {}, QPoint(5, 5));
}

} // namespace

class AboutWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Asking for About twice reuses the open window. A new window opens only after the first is
    // closed and its deferred deletion has run.
    void oneWindowAtATime()
    {
        InfoFixture f;
        QVERIFY(!Dlg_About::openWindow());
        f.app()->_AppleAboutMenu_Action();
        QPointer<Dlg_About> first = Dlg_About::openWindow();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        f.app()->_AppleAboutMenu_Action();
        QCOMPARE(Dlg_About::openWindow(), first.data());
        // Counts visible About windows among all top-level widgets, so a second instance is caught
        // even if openWindow() returns the first.
        int abouts = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            abouts += qobject_cast<Dlg_About *>(w) && w->isVisible() ? 1 : 0;
        QCOMPARE(abouts, 1);

        first->close();
        // The closed window is destroyed through a deferred delete; flushing the queue is what
        // lets the QPointer become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        f.app()->_AppleAboutMenu_Action();
        QVERIFY(Dlg_About::openWindow());
    }

    void form()
    {
        InfoFixture f;
        Dlg_About *about = Dlg_About::instance();
        QCOMPARE(about->size(), QSize(420, 233));
        // Equal minimum and maximum sizes keep the window from being resized.
        QCOMPARE(about->minimumSize(), about->maximumSize());
        QVERIFY(about->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(about->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(about->ST_Version()->text(), QStringLiteral("2.9.2-US (7) 64bit"));
        QCOMPARE(about->StaticText7()->text(), QStringLiteral("Brellum"));
        QVERIFY(!Version::kAppCopyright().contains(QStringLiteral(" - ")));
        QCOMPARE(about->StaticText1()->text(), QString(Version::kAppCopyright()).replace(QLatin1Char('\r'), QStringLiteral(" - ")));
        // The legal line fits its label on one line: nothing wraps out of sight.
        const QFontMetrics legal(about->StaticText1()->font());
        // The text's pixel advance in the label's own font must not exceed the label's width. On
        // failure the message shows the measured advance.
        QVERIFY2(legal.horizontalAdvance(about->StaticText1()->text()) <= about->StaticText1()->width(),
                 qPrintable(QString::number(legal.horizontalAdvance(about->StaticText1()->text()))));
        QVERIFY(legal.height() <= about->StaticText1()->height());
        QCOMPARE(about->ST_Version()->palette().color(QPalette::WindowText), QColor(45, 83, 130));
        QCOMPARE(about->StaticText7()->palette().color(QPalette::WindowText), QColor(79, 79, 79));
        QCOMPARE(about->Canvas1()->geometry(), QRect(178, 16, 64, 64));
        QCOMPARE(about->CV_Tools()->geometry(), QRect(386, 11, 26, 18));
        QCOMPARE(about->Canvas4()->geometry(), QRect(165, 147, 90, 20));
        // Every child widget must refuse focus, not only the labels named above.
        for (QWidget *control : about->findChildren<QWidget *>())
            QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    }

    void sandboxedVersionLine()
    {
        InfoFixture f;
        // The flag is set before the window is first requested, so the version line is built with
        // the sandbox suffix.
        f.app()->isSandBoxed = true;
        QCOMPARE(Dlg_About::instance()->ST_Version()->text(), QStringLiteral("2.9.2-US (7) 64bit (SandBoxed)"));
    }

    // The logo suits the window's background, and follows a change of it.
    void logoForTheAppearance()
    {
        InfoFixture f;
        Dlg_About *about = Dlg_About::instance();
        // Only the Window colour changes. setPalette alone must switch the logo and the label
        // colours, with no further call.
        QPalette dark = about->palette();
        dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
        about->setPalette(dark);
        QCOMPARE(about->logoPicture(), QStringLiteral("LogoOrvanto_Inverted"));
        // The text stays readable: lighter than the dark background.
        QVERIFY(about->StaticText7()->palette().color(QPalette::WindowText).lightness() > 150);
        QVERIFY(about->ST_Version()->palette().color(QPalette::WindowText).lightness() > 150);
        QPalette light = about->palette();
        light.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
        // Going back to a light background must restore the exact colours that form() expects, not
        // just any darker ones.
        about->setPalette(light);
        QCOMPARE(about->logoPicture(), QStringLiteral("LogoOrvanto"));
        QCOMPARE(about->StaticText7()->palette().color(QPalette::WindowText), QColor(79, 79, 79));
        QCOMPARE(about->ST_Version()->palette().color(QPalette::WindowText), QColor(45, 83, 130));
    }

    // File > Close reaches the About window when it is in front, by the
    // router and by its shortcut; the item is enabled meanwhile.
    void fileClose_data()
    {
        QTest::addColumn<bool>("byShortcut");
        QTest::newRow("command") << false;
        QTest::newRow("Ctrl+W") << true;
    }

    void fileClose()
    {
        QFETCH(bool, byShortcut);
        InfoFixture f;
        QPointer<Dlg_About> about = Dlg_About::instance();
        // The window must be active for File > Close to reach it; refresh then recomputes which
        // menu items are enabled.
        QVERIFY(InfoFixture::activate(about));
        CommandRouter::instance().refresh();
        QVERIFY(Menu::instance().item(QStringLiteral("FileClose"))->isEnabled());
        if (byShortcut) {
            QTest::keyClick(about, Qt::Key_W, Qt::ControlModifier);
        } else {
            // The handler returns false. The window goes through the deferred delete flushed
            // below, in both rows.
            QCOMPARE(about->_FileClose_Action(), false);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(about.isNull());
        QVERIFY(!Dlg_About::openWindow());
    }

    void toolsMenuDismissed()
    {
        InfoFixture f;
        const QByteArray before = contentsOf(f.base().preferencesFile());
        Dlg_About *about = Dlg_About::instance();
        // With no answer scripted, the menu ends with nothing chosen, and the pop-up is the only
        // interaction recorded.
        QCOMPARE(about->CV_Tools_MouseDown(3, 4), false);
        QCOMPARE(f.seam().kinds(), QStringList{QStringLiteral("popUpMenu")});
        // The "-" entry between the two choices is a separator, which is why only entries 0 and 2
        // are checked for a picture.
        QCOMPARE(f.seam().calls().first().texts,
                 (QStringList{QStringLiteral("License Agreement"), QStringLiteral("-"),
                              QStringLiteral("Restore Factory Settings")}));
        QVERIFY(InfoFixture::webPageWindows().isEmpty());
        QCOMPARE(contentsOf(f.base().preferencesFile()), before);
        // Each entry has its picture.
        const QList<PopUpMenuEntry> entries = AboutTools::menuEntries();
        QVERIFY(!entries.at(0).icon.isNull());
        QVERIFY(!entries.at(2).icon.isNull());
    }

    // Two choices, two windows, each titled "License Agreement" and loading
    // the agreement; the About window stays.
    void licenseAgreementTwice()
    {
        InfoFixture f;
        Dlg_About *about = Dlg_About::instance();
        // One answer is queued for each menu. The first press comes from a mouse click and the
        // second from the handler directly, and each opens its own window.
        f.seam().answer(QStringLiteral("License Agreement"));
        pressTools(about);
        f.seam().answer(QStringLiteral("License Agreement"));
        QCOMPARE(about->CV_Tools_MouseDown(0, 0), false);
        const QList<WebPageWindow *> windows = InfoFixture::webPageWindows();
        QCOMPARE(windows.size(), 2);
        for (WebPageWindow *window : windows) {
            QVERIFY(qobject_cast<Dlg_LicenseAgreement *>(window));
            QCOMPARE(window->windowTitle(), QStringLiteral("License Agreement"));
            QCOMPARE(window->mSKU, QStringLiteral("2"));
        }
        QVERIFY(Dlg_About::openWindow());
        // The newest is in front and loads the agreement.
        QTRY_VERIFY(!f.engine().loadedUrls().isEmpty());
        for (const QUrl &url : f.engine().loadedUrls())
            QCOMPARE(url.path(), QStringLiteral("/site/support/us/common/license_agreement.php"));
    }

    // The confirmation, and Cancel: nothing changes, byte for byte.
    void restoreCancelled()
    {
        InfoFixture f;
        // The user's settings are written and loaded first, so a reset would show both in the file
        // and in the values in memory.
        writeFile(f.base().preferencesFile(), kUsersSettings);
        f.app()->Prefs_Load();
        const QByteArray before = contentsOf(f.base().preferencesFile());
        f.seam().answer(QStringLiteral("Restore Factory Settings"));
        // Scripted answers are used in order: the menu choice, then the alert's button. Here 0
        // picks Cancel; restoreConfirmed uses 1 for OK.
        f.seam().answer(0);
        QCOMPARE(Dlg_About::instance()->CV_Tools_MouseDown(1, 1), false);
        // A beep comes before the confirmation alert, and nothing follows a cancel.
        QCOMPARE(f.seam().kinds(), (QStringList{"popUpMenu", "beep", "alert"}));
        const AlertSpec alert = f.seam().callsOf(QStringLiteral("alert")).first().alert;
        QCOMPARE(alert.iconKind, 1);
        QCOMPARE(alert.title, QStringLiteral("Warning"));
        QCOMPARE(alert.message,
                 QStringLiteral("Do you really want to reset the Brellum preferences to the factory default settings?"));
        QCOMPARE(alert.explanation, kGenericAlerts::kAlert_ResetPreferencesToFactoryDefaultComment());
        QCOMPARE(alert.actionCaption, QStringLiteral("OK"));
        QCOMPARE(alert.cancelCaption, QStringLiteral("Cancel"));
        QVERIFY(alert.cancelVisible);
        QVERIFY(!alert.alternateVisible);
        // The byte comparison covers the file, and the decimal places still at the user's 4 cover
        // the settings in memory.
        QCOMPARE(contentsOf(f.base().preferencesFile()), before);
        QCOMPARE(f.app()->Prefs_Numbers_DisplayDecimalPlaces, 4);
    }

    // OK: the old file goes, a first-run file takes its place, and the
    // defaults are the settings in effect, for every later save too.
    void restoreConfirmed_data()
    {
        QTest::addColumn<bool>("fileThere");
        QTest::newRow("with a preferences file") << true;
        QTest::newRow("without one") << false;
    }

    void restoreConfirmed()
    {
        QFETCH(bool, fileThere);
        // The reference first-run file is taken before this test's fixture exists. It must hold
        // the default compounding 3, unlike the user's 7.
        const QByteArray fresh = firstRunFile();
        QVERIFY(fresh.contains("\\DefaultCompounding=\t3"));
        InfoFixture f;
        writeFile(f.base().preferencesFile(), kUsersSettings);
        f.app()->Prefs_Load();
        QCOMPARE(f.app()->Prefs_DefaultPeriod, 5);
        // Printer settings are not in the written file, so they are set in memory. This checks
        // that the reset clears state that was not read from disk.
        f.app()->Prefs_PrinterSettings = QStringLiteral("a page setup");
        if (!fileThere)
            QVERIFY(QFile::remove(f.base().preferencesFile()));

        f.seam().answer(QStringLiteral("Restore Factory Settings"));
        f.seam().answer(1);
        QCOMPARE(Dlg_About::instance()->CV_Tools_MouseDown(1, 1), false);
        QCOMPARE(f.seam().count(QStringLiteral("alert")), 1);
        QCOMPARE(f.seam().count(QStringLiteral("messageBox")), 0);

        // After the reset the file is exactly the first-run file, whether or not a file was there
        // before.
        QCOMPARE(contentsOf(f.base().preferencesFile()), fresh);
        Main *app = f.app();
        // Every value here differs from kUsersSettings, for example DefaultPeriod 5 becomes 2 and
        // decimal places 4 become 2. So each compare shows a reset, not a leftover.
        QCOMPARE(app->Prefs_CheckForUpdatesAtLaunch, -1);
        QCOMPARE(app->Prefs_LastUpdateCheckDate, 0);
        QCOMPARE(app->Prefs_Numbers_UseThousandsSeparator, 1);
        QCOMPARE(app->Prefs_Numbers_DisplayDecimalPlaces, 2);
        QCOMPARE(app->Prefs_Numbers_DisplayCurrencySymbol, 0);
        QCOMPARE(app->Prefs_Numbers_CurrencySymbol, QString());
        QCOMPARE(app->Prefs_DefaultPeriod, 2);
        QCOMPARE(app->Prefs_DefaultInterestType, 0);
        QCOMPARE(app->Prefs_DefaultCompounding, 3);
        QCOMPARE(app->Prefs_Window_Left, 0);
        QCOMPARE(app->Prefs_Window_Width, 0);
        QCOMPARE(app->Prefs_KnowledgeBaseWindow_Width, 0);
        QVERIFY(app->Prefs_PrinterSettings.isEmpty());

        // The next save starts from the defaults.
        app->Prefs_Save();
        const QByteArray saved = contentsOf(f.base().preferencesFile());
        QVERIFY(saved.contains("\\Numbers_DisplayDecimalPlaces=\t2\n"));
        QVERIFY(saved.contains("\\DefaultPeriod=\t2\n"));
        QVERIFY(saved.contains("\\WindowWidth=\t0\n"));
        // The user's currency symbol must not return on a later save from any value still held in
        // memory.
        QVERIFY(!saved.contains("€"));
    }

    // A file that cannot be deleted (its folder is locked): an error, and
    // the settings and the file stay as they were.
    void restoreWhenTheFileCannotGo()
    {
        InfoFixture f;
        const QString path = f.base().preferencesFile();
        const QString folder = QFileInfo(path).absolutePath();
        writeFile(path, kUsersSettings);
        f.app()->Prefs_Load();
        const QByteArray before = contentsOf(path);
        // On Linux the immutable inode flag on a folder forbids removing its entries, so deleting
        // the preferences file fails. If the flag cannot be set, the test is skipped.
        if (!TestFiles::setInodeFlags(folder, FS_IMMUTABLE_FL))
            QSKIP("this file system or account cannot lock a folder");

        f.seam().answer(QStringLiteral("Restore Factory Settings"));
        f.seam().answer(1);
        Dlg_About::instance()->CV_Tools_MouseDown(1, 1);
        // The flag is cleared right after the action and before any check, so a failing check
        // cannot leave the folder locked.
        TestFiles::setInodeFlags(folder, 0);

        // There are two alerts, the confirmation and then the error, and the error is the last
        // interaction recorded.
        QCOMPARE(f.seam().count(QStringLiteral("alert")), 2);
        const AlertSpec error = f.seam().callsOf(QStringLiteral("alert")).at(1).alert;
        QCOMPARE(error.iconKind, 2);
        QCOMPARE(error.title, QStringLiteral("Error"));
        QCOMPARE(error.message,
                 QStringLiteral("The Brellum preferences could not be reset to the factory default settings."));
        // The explanation must name the file's path; on failure the message prints the whole
        // explanation.
        QVERIFY2(error.explanation.contains(path), qPrintable(error.explanation));
        QCOMPARE(f.seam().kinds().last(), QStringLiteral("alert"));
        // The file and the loaded values, such as the window width of 720, keep the user's
        // settings.
        QCOMPARE(contentsOf(path), before);
        QCOMPARE(f.app()->Prefs_Numbers_DisplayDecimalPlaces, 4);
        QCOMPARE(f.app()->Prefs_DefaultPeriod, 5);
        QCOMPARE(f.app()->Prefs_Window_Width, 720);
    }
};

BRELLUM_TEST(AboutWindowTest)
#include "tst_aboutwindow.moc"
