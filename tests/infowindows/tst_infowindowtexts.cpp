// What the information windows work out without a window: the page
// addresses, the version line, the legal line, and light or dark.
#include "platform/webservice.h"
#include "support/testmain.h"
#include "updates/infowindows.h"

#include <QUrlQuery>
#include <QtTest>

// Each slot checks one InfoWindows helper with no window shown; each _data slot supplies rows that
// QtTest runs through the matching slot once per row.
class InfoWindowTextsTest : public QObject
{
    Q_OBJECT

private slots:
    // The host is global state set through WebService, so clearing it after every test keeps one
    // test's host out of the next.
    void cleanup() { WebService::setHost(QString()); }

    void versionHistoryAddress_data()
    {
        QTest::addColumn<QString>("sku");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        // An empty from-version still writes the fromversion key with no value, so the query keeps
        // all four items.
        QTest::newRow("What's New: no from-version, its key kept")
            << "2" << "" << "2.9.2"
            << "https://www.orvanto.com/store/getnews.php?sku=2&fromversion=&toversion=2.9.2&output=html";
        // A null QString gives the same address as an empty one.
        QTest::newRow("no from-version given at all")
            << "2" << QString() << "2.9.2"
            << "https://www.orvanto.com/store/getnews.php?sku=2&fromversion=&toversion=2.9.2&output=html";
        QTest::newRow("an update's history")
            << "2" << "2.9.2" << "2.9.3"
            << "https://www.orvanto.com/store/getnews.php?sku=2&fromversion=2.9.2&toversion=2.9.3&output=html";
        // The space, ampersand, equals sign, hash and plus in the reply are each percent-encoded;
        // left bare, the ampersand would start a new item, the hash a fragment, and a server could
        // read the plus back as a space.
        QTest::newRow("a reply with blanks and delimiters stays one value")
            << "2" << "2.9.2" << "3.0 b&os=mac#x+1"
            << "https://www.orvanto.com/store/getnews.php?sku=2&fromversion=2.9.2&toversion=3.0%20b%26os%3Dmac%23x%2B1"
               "&output=html";
    }

    void versionHistoryAddress()
    {
        QFETCH(QString, sku);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        WebService::setHost(QStringLiteral("www.orvanto.com"));
        const QUrl url = InfoWindows::versionHistoryAddress(sku, from, to);
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
        // Read back as a server would, every value is what was given.
        const QUrlQuery query(url);
        // The four items are sku, fromversion, toversion and output; an ampersand leaking out of a
        // value would make five.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 4);
        QCOMPARE(query.queryItemValue(QStringLiteral("toversion"), QUrl::FullyDecoded), to);
        QCOMPARE(query.queryItemValue(QStringLiteral("fromversion"), QUrl::FullyDecoded), from);
    }

    void licenseAgreementAddress()
    {
        // A host with a port goes into the address as given, still under https.
        WebService::setHost(QStringLiteral("localhost:8443"));
        QCOMPARE(InfoWindows::licenseAgreementAddress(QStringLiteral("2")).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://localhost:8443/site/support/us/common/license_agreement.php?sku=2&output=html"));
    }

    void versionLine_data()
    {
        QTest::addColumn<bool>("sandboxed");
        QTest::addColumn<QString>("line");
        // The build text is kept as given, " 64bit" follows it, and a sandboxed run adds "
        // (SandBoxed)" at the end.
        QTest::newRow("not sandboxed") << false << "2.9.2-US (7) 64bit";
        QTest::newRow("sandboxed") << true << "2.9.2-US (7) 64bit (SandBoxed)";
    }

    void versionLine()
    {
        QFETCH(bool, sandboxed);
        QFETCH(QString, line);
        QCOMPARE(InfoWindows::versionLine(QStringLiteral("2.9.2-US (7)"), sandboxed), line);
    }

    void legalLine_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("line");
        QTest::newRow("carriage return") << "© Orvanto.\rAll rights." << "© Orvanto. - All rights.";
        QTest::newRow("line feed") << "a\nb" << "a - b";
        // Each line break, whether CR, LF or the CR LF pair, becomes one " - " between lines; a
        // notice with no break comes back unchanged.
        QTest::newRow("CR LF is one break") << "a\r\nb" << "a - b";
        QTest::newRow("three lines") << "a\rb\rc" << "a - b - c";
        QTest::newRow("one line") << "a" << "a";
    }

    void legalLine()
    {
        QFETCH(QString, notice);
        QFETCH(QString, line);
        QCOMPARE(InfoWindows::legalLine(notice), line);
    }

    void looksDark_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light grey") << QColor(0xEF, 0xEF, 0xEF) << false;
        QTest::newRow("white") << QColor(Qt::white) << false;
        // Only the Window colour is set and the rest of the palette keeps its defaults; 0xEF grey
        // reads light, 0x2B grey dark.
        QTest::newRow("dark theme") << QColor(0x2B, 0x2B, 0x2B) << true;
        QTest::newRow("black") << QColor(Qt::black) << true;
    }

    void looksDark()
    {
        QFETCH(QColor, window);
        QFETCH(bool, dark);
        QPalette palette;
        palette.setColor(QPalette::Window, window);
        QCOMPARE(InfoWindows::looksDark(palette), dark);
    }

    // On a light window the fixed colour; on a dark one the same hue, as
    // light as the fixed colour was dark.
    void textColour_data()
    {
        QTest::addColumn<QColor>("fixed");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("grey, light window") << QColor(79, 79, 79) << false << QColor(79, 79, 79);
        // Worked case: grey 79 sits 79 above black, so on a dark window it becomes 255 - 79 = 176
        // in each channel.
        QTest::newRow("grey, dark window") << QColor(79, 79, 79) << true << QColor(176, 176, 176);
        QTest::newRow("blue-grey, light window") << QColor(45, 83, 130) << false << QColor(45, 83, 130);
        // Blue-grey 45, 83, 130 has HSL lightness (130 + 45) / 2 = 87.5; mirrored that is 167.5,
        // reached by adding 80 to each channel, which keeps hue and saturation: 125, 163, 210.
        QTest::newRow("blue-grey, dark window") << QColor(45, 83, 130) << true << QColor(125, 163, 210);
    }

    void textColour()
    {
        QFETCH(QColor, fixed);
        QFETCH(bool, dark);
        QFETCH(QColor, shown);
        const QColor colour = InfoWindows::textColour(fixed, dark);
        // One unit per channel is allowed for rounding through HSL; on failure the colour's name
        // is printed.
        QVERIFY2(qAbs(colour.red() - shown.red()) <= 1 && qAbs(colour.green() - shown.green()) <= 1
                     && qAbs(colour.blue() - shown.blue()) <= 1,
                 qPrintable(colour.name()));
        // Hue is checked only on a dark window, since on a light one the colour must equal the
        // fixed one anyway.
        if (dark)
            QCOMPARE(colour.hslHue(), fixed.hslHue());
    }
};

BRELLUM_TEST(InfoWindowTextsTest)
#include "tst_infowindowtexts.moc"
