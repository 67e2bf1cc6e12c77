// The version history and licence agreement windows: who opens them with
// which page, loading again at every activation, the busy wheel, closing,
// the footer and the form at any size.
#include "infofixture.h"

#include "app/mainapp.h"
#include "platform/anchors.h"
#include "platform/busywheel.h"
#include "platform/htmlview.h"
#include "platform/pictures.h"
#include "platform/webservice.h"
#include "support/testmain.h"
#include "updates/appiconcanvas.h"
#include "updates/cversionchecker.h"
#include "updates/dlg_licenseagreement.h"
#include "updates/dlg_versionhistory.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

QString encoded(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

QString service(const char *pathAndQuery)
{
    return QStringLiteral("https://") + WebService::host() + QString::fromLatin1(pathAndQuery);
}

} // namespace

class WebPageWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    // Help > What's New: "What's new?", the history up to 2.9.2 from the
    // service's first version (an empty fromversion keeps its key).
    void whatsNewOpensTheHistoryUpToThisVersion()
    {
        InfoFixture f;
        f.app()->_HelpWhatsNewMenu_Action();
        const QList<WebPageWindow *> windows = InfoFixture::webPageWindows();
        QCOMPARE(windows.size(), 1);
        auto *window = qobject_cast<Dlg_VersionHistory *>(windows.first());
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("What's new?"));
        QCOMPARE(window->windowModality(), Qt::ApplicationModal);
        QVERIFY(InfoFixture::activate(window));
        QCOMPARE(f.engine().loadedUrls().size(), 1);
        QCOMPARE(encoded(f.engine().loadedUrls().first()),
                 service("/store/getnews.php?sku=2&fromversion=&toversion=2.9.2&output=html"));
    }

    // "What's new?" of an update offer: from the running version to the
    // offered one, and the caller goes on only once the window is closed.
    void anOffersHistoryWaitsUntilClosed()
    {
        InfoFixture f;
        QPointer<WebPageWindow> seen;
        bool loaded = false;
        // The modal wait goes through the seam; the user reads the page and
        // presses Close.
        f.seam().answerDialog([&](QDialog &dialog) {
            seen = qobject_cast<WebPageWindow *>(&dialog);
            if (!seen || !InfoFixture::activate(seen))
                return;
            loaded = QTest::qWaitFor([&] { return !f.engine().loadedUrls().isEmpty(); });
            seen->PB_Close()->click();
        });
        cVersionChecker::ShowWhatsNew(QStringLiteral("2"), QStringLiteral("2.9.2"), QStringLiteral("2.9.3"));
        QCOMPARE(f.seam().kinds(), QStringList({QStringLiteral("runDialog")}));
        QVERIFY(loaded);
        QCOMPARE(encoded(f.engine().loadedUrls().first()),
                 service("/store/getnews.php?sku=2&fromversion=2.9.2&toversion=2.9.3&output=html"));
        // Closed and released by the time the caller goes on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(seen.isNull());
    }

    void licenceAgreementAddress()
    {
        InfoFixture f;
        auto *window = new Dlg_LicenseAgreement(QStringLiteral("License Agreement"), QStringLiteral("2"));
        window->Show();
        QVERIFY(InfoFixture::activate(window));
        QCOMPARE(window->mSKU, QStringLiteral("2"));
        QVERIFY(window->mFromVersion.isEmpty());
        QVERIFY(window->mToVersion.isEmpty());
        QCOMPARE(f.engine().loadedUrls().size(), 1);
        QCOMPARE(encoded(f.engine().loadedUrls().first()),
                 service("/site/support/us/common/license_agreement.php?sku=2&output=html"));
    }

    // Every activation loads the page anew; the wheel spins until the
    // first page is complete and never comes back.
    void reloadsAtEveryActivationWheelOnce()
    {
        InfoFixture f;
        auto *window = new Dlg_VersionHistory(QStringLiteral("What's new?"), QStringLiteral("2"), QString(),
                                              QStringLiteral("2.9.2"));
        QVERIFY(!window->Progress_Wheel()->isHidden());
        window->Show();
        QVERIFY(InfoFixture::activate(window));
        QCOMPARE(f.engine().loadedUrls().size(), 1);
        QVERIFY(window->Progress_Wheel()->isVisible());

        f.engine().complete(window->HTML_Viewer(), QStringLiteral("What's new in Brellum"));
        QVERIFY(window->Progress_Wheel()->isHidden());

        InfoFixture::reactivate(window);
        QCOMPARE(f.engine().loadedUrls().size(), 2);
        QCOMPARE(f.engine().loadedUrls().at(1), f.engine().loadedUrls().at(0));
        QVERIFY(window->Progress_Wheel()->isHidden());
        InfoFixture::reactivate(window);
        QCOMPARE(f.engine().loadedUrls().size(), 3);
        QVERIFY(window->Progress_Wheel()->isHidden());
    }

    // A page that fails keeps the wheel turning.
    void aFailedPageKeepsTheWheel()
    {
        InfoFixture f;
        auto *window = new Dlg_VersionHistory(QStringLiteral("t"), QStringLiteral("2"), QString(), QStringLiteral("2.9.2"));
        window->Show();
        QVERIFY(InfoFixture::activate(window));
        f.engine().complete(window->HTML_Viewer(), QString(), false);
        QVERIFY(window->Progress_Wheel()->isVisible());
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Close button") << "button" << true;
        QTest::newRow("Return presses the default button") << "return" << true;
        QTest::newRow("title bar's close button") << "close" << true;
        QTest::newRow("Escape is not Close") << "escape" << false;
    }

    void closing()
    {
        QFETCH(QString, how);
        QFETCH(bool, closes);
        InfoFixture f;
        QPointer<WebPageWindow> window = new Dlg_LicenseAgreement(QStringLiteral("License Agreement"), QStringLiteral("2"));
        window->Show();
        QVERIFY(InfoFixture::activate(window));
        QVERIFY(window->PB_Close()->isDefault());
        if (how == QLatin1String("button"))
            QTest::mouseClick(window->PB_Close(), Qt::LeftButton);
        else if (how == QLatin1String("return"))
            QTest::keyClick(window, Qt::Key_Return);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(window, Qt::Key_Escape);
        else
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(window.isNull(), closes);
    }

    // The form: 900 x 500 to start, never below 600 x 300; the view fills
    // all but the 57-point footer, Close and the wheel keep to the bottom
    // right, the icon and the two lines to the bottom left.
    void formAtAnySize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("as opened") << QSize(900, 500);
        QTest::newRow("smallest") << QSize(600, 300);
        QTest::newRow("asked smaller") << QSize(200, 100);
        QTest::newRow("large") << QSize(1400, 900);
    }

    void formAtAnySize()
    {
        QFETCH(QSize, size);
        InfoFixture f;
        auto *window = new Dlg_VersionHistory(QStringLiteral("t"), QStringLiteral("2"), QString(), QStringLiteral("2.9.2"));
        QCOMPARE(window->size(), QSize(900, 500));
        QCOMPARE(window->minimumSize(), QSize(600, 300));
        window->Show();
        window->resize(size);
        QCoreApplication::processEvents();
        const QSize actual = window->size();
        QCOMPARE(actual, size.expandedTo(QSize(600, 300)));
        const int w = actual.width();
        const int h = actual.height();
        QCOMPARE(window->HTML_Viewer()->geometry(), QRect(0, 0, w, h - 57));
        QCOMPARE(window->PB_Close()->geometry(), QRect(w - 120, h - 40, 100, 20));
        QCOMPARE(window->Progress_Wheel()->geometry(), QRect(w - 148, h - 37, 16, 16));
        QCOMPARE(window->Canvas1()->geometry(), QRect(9, h - 44, 32, 32));
        QCOMPARE(window->StaticText7()->geometry(), QRect(50, h - 46, 420, 20));
        QCOMPARE(window->StaticText4()->geometry(), QRect(50, h - 28, 420, 20));
    }

    void footer()
    {
        InfoFixture f;
        auto *window = new Dlg_LicenseAgreement(QStringLiteral("License Agreement"), QStringLiteral("2"));
        QCOMPARE(window->StaticText7()->text(), QStringLiteral("Brellum"));
        QCOMPARE(window->StaticText4()->text(), QStringLiteral("2.9.2-US (7) 64bit"));
        QCOMPARE(window->StaticText4()->palette().color(QPalette::WindowText), QColor(0x2D, 0x53, 0x82));
        QCOMPARE(window->StaticText7()->palette().color(QPalette::WindowText), QColor(0x4F, 0x4F, 0x4F));
        QCOMPARE(window->PB_Close()->text(), QStringLiteral("Close"));
        // Tab order starts at the page.
        QCOMPARE(window->focusProxy(), static_cast<QWidget *>(window->HTML_Viewer()));
        delete window;

        // Without an application icon the default picture is drawn.
        f.app()->Prefs_AppIcon = QIcon();
        QCOMPARE(AppIconCanvas::currentIcon().cacheKey(), Pictures::icon(QStringLiteral("Icon_App_Default")).cacheKey());
        f.app()->Interface_initIcons();
        QCOMPARE(AppIconCanvas::currentIcon().cacheKey(), f.app()->Prefs_AppIcon.cacheKey());
    }
};

BRELLUM_TEST(WebPageWindowsTest)
#include "tst_webpagewindows.moc"
