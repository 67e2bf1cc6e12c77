/*
 * Tests the web-form helpers: random multipart boundaries, byte-exact multipart bodies built from
 * name/value fields, the multipart content-type header, placeholder filling in service path
 * templates, and the full service address. Boundaries are checked for shape, for variety between
 * calls and for use of every alphabet character at every position. Bodies are compared byte for
 * byte, including UTF-8 text and the review form's field order. The address test sets a host on
 * WebService and clears it before its checks, because that host is shared state the later summary
 * address reads.
 */
#include "platform/webservice.h"
#include "support/reviewform.h"
#include "support/testmain.h"
#include "support/webforms.h"

#include <QRandomGenerator>
#include <QSet>
#include <QUrlQuery>
#include <QtTest>

using WebForms::FormField;

class WebFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void boundaryShape();
    void boundariesDiffer();
    void boundaryUsesWholeAlphabet();
    void formBody_data();
    void formBody();
    void reviewBodyByteForByte();
    void contentType();
    void fillTemplate_data();
    void fillTemplate();
    void addressKeepsValueOneQueryValue();
};

void WebFormsTest::boundaryShape()
{
    const QString alphabet = WebForms::boundaryAlphabet();
    // The set size also reaching 62 proves the alphabet holds no repeated character.
    QCOMPARE(alphabet.size(), 62);
    QCOMPARE(QSet<QChar>(alphabet.begin(), alphabet.end()).size(), 62);
    for (int i = 0; i < 200; ++i) {
        const QString boundary = WebForms::makeBoundary();
        // 38 is the 16-character "----FormBoundary" prefix plus 22 drawn characters.
        QCOMPARE(boundary.size(), 38);
        QVERIFY(boundary.startsWith(QLatin1String("----FormBoundary")));
        // mid(16) skips the fixed prefix, so only the drawn characters are checked against the
        // alphabet.
        for (QChar c : boundary.mid(16))
            QVERIFY2(alphabet.contains(c), qPrintable(boundary));
    }
}

void WebFormsTest::boundariesDiffer()
{
    const QString first = WebForms::makeBoundary();
    const QString second = WebForms::makeBoundary();
    // Two draws from 62^22 possibilities colliding is negligible, so equality here means the draw
    // repeats itself.
    QVERIFY(first != second);
}

void WebFormsTest::boundaryUsesWholeAlphabet()
{
    // Every one of the 62 characters turns up, at every one of the 22
    // places: nothing narrows the draw.
    QRandomGenerator random(20240315);
    // One set per drawn position, 22 in all, each collecting the characters seen there.
    QList<QSet<QChar>> seen(22);
    for (int i = 0; i < 3000; ++i) {
        // A seeded generator keeps the run repeatable; with 3000 draws a character has about a
        // (61/62)^3000, roughly e^-48, chance of never appearing at a given position.
        const QString boundary = WebForms::makeBoundary(random);
        for (int place = 0; place < 22; ++place)
            seen[place].insert(boundary.at(16 + place));
    }
    for (int place = 0; place < 22; ++place)
        QCOMPARE(seen.at(place).size(), 62);
}

void WebFormsTest::formBody_data()
{
    QTest::addColumn<QList<FormField>>("fields");
    QTest::addColumn<QByteArray>("expected");

    // A fixed boundary lets the expected bodies be written out literally.
    const QByteArray b = "----FormBoundaryabcDEF0123456789xyzXYZ0";
    // Each part is "--" plus the boundary, CRLF, the disposition header, an empty line, the value
    // and CRLF; the closing delimiter ends in "--" with no CRLF after it.
    QTest::newRow("sku and public")
        << QList<FormField>{{"sku", "2"}, {"public", "1"}}
        << QByteArray("--" + b + "\r\nContent-Disposition: form-data; name=\"sku\"\r\n\r\n2\r\n"
                      "--" + b + "\r\nContent-Disposition: form-data; name=\"public\"\r\n\r\n1\r\n"
                      "--" + b + "--");
    QTest::newRow("empty value")
        << QList<FormField>{{"title", ""}}
        << QByteArray("--" + b + "\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\n\r\n--" + b + "--");
    // The value is not normalised: a bare \n stays as it is, and non-ASCII characters come out as
    // their UTF-8 bytes.
    QTest::newRow("line breaks and non-ASCII as UTF-8")
        << QList<FormField>{{"review", QString::fromUtf8("Très bien\r\nzweite Zeile\n\xF0\x9F\x98\x80")}}
        << QByteArray("--" + b + "\r\nContent-Disposition: form-data; name=\"review\"\r\n\r\n"
                      "Tr\xC3\xA8s bien\r\nzweite Zeile\n\xF0\x9F\x98\x80\r\n--" + b + "--");
    // With no fields the body is only the closing delimiter.
    QTest::newRow("no fields") << QList<FormField>{} << QByteArray("--" + b + "--");
}

void WebFormsTest::formBody()
{
    QFETCH(QList<FormField>, fields);
    QFETCH(QByteArray, expected);
    QCOMPARE(WebForms::formBody(QStringLiteral("----FormBoundaryabcDEF0123456789xyzXYZ0"), fields), expected);
}

void WebFormsTest::reviewBodyByteForByte()
{
    ReviewForm::Entry entry;
    entry.score = 4;
    entry.title = QStringLiteral("Great app");
    entry.review = QStringLiteral("Works well");
    entry.language = QStringLiteral("US");
    entry.name = QStringLiteral("Ann Lee");
    entry.email = QStringLiteral("ann@example.org");
    entry.anonymous = false;

    const QString b = QStringLiteral("----FormBoundary0123456789abcdefghijkl");
    QByteArray expected;
    // The review form's nine fields in their required order; sku and source are fixed, the score
    // is written as decimal text and public is "1" when not anonymous.
    const QList<QPair<QByteArray, QByteArray>> parts{
        {"sku", "2"},           {"score", "4"},     {"title", "Great app"}, {"review", "Works well"},
        {"language", "US"},     {"name", "Ann Lee"}, {"email", "ann@example.org"},
        {"source", "Brellum"},  {"public", "1"}};
    for (const auto &part : parts)
        expected += "--" + b.toLatin1() + "\r\nContent-Disposition: form-data; name=\"" + part.first + "\"\r\n\r\n"
            + part.second + "\r\n";
    expected += "--" + b.toLatin1() + "--";
    QCOMPARE(WebForms::formBody(b, ReviewForm::fields(entry)), expected);

    // Anonymous: the name and e-mail still go, public says "0".
    entry.anonymous = true;
    const QList<FormField> anonymous = ReviewForm::fields(entry);
    // Index 5 is name and index 8 is public, as in the order above.
    QCOMPARE(anonymous.at(5).value, QStringLiteral("Ann Lee"));
    QCOMPARE(anonymous.at(8).name, QStringLiteral("public"));
    QCOMPARE(anonymous.at(8).value, QStringLiteral("0"));
}

void WebFormsTest::contentType()
{
    QCOMPARE(WebForms::formContentType(QStringLiteral("----FormBoundaryX")),
             QByteArray("multipart/form-data; boundary=----FormBoundaryX"));
}

void WebFormsTest::fillTemplate_data()
{
    QTest::addColumn<QString>("pathTemplate");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // The placeholder matches regardless of letter case.
    QTest::newRow("placeholder named in lower case")
        << "/store/get_knowledge_base.php?sku=[SKU]" << "[sku]" << "2" << "/store/get_knowledge_base.php?sku=2";
    // Reserved characters are percent-encoded and a blank becomes %20, not "+", so the value
    // cannot split into several query items.
    QTest::newRow("blank and ampersand")
        << "/store/get_knowledge_base.php?id=[ID]" << "[ID]" << "a b&c=d"
        << "/store/get_knowledge_base.php?id=a%20b%26c%3Dd";
    QTest::newRow("non-ASCII, plus, hash and slash")
        << "/x?id=[ID]" << "[ID]" << QString::fromUtf8("é+#/?") << "/x?id=%C3%A9%2B%23%2F%3F";
    // Letters, digits and "-._~" are left unencoded.
    QTest::newRow("unreserved characters stay") << "/x?id=[ID]" << "[ID]" << "aZ09-._~" << "/x?id=aZ09-._~";
    // Only the first match is replaced, so "[Id]" stays even though it also matches
    // case-insensitively.
    QTest::newRow("first occurrence only") << "/x?a=[ID]&b=[Id]" << "[id]" << "7" << "/x?a=7&b=[Id]";
    QTest::newRow("no placeholder") << "/x?a=1" << "[ID]" << "7" << "/x?a=1";
    QTest::newRow("empty value") << "/x?id=[ID]" << "[ID]" << "" << "/x?id=";
}

void WebFormsTest::fillTemplate()
{
    QFETCH(QString, pathTemplate);
    QFETCH(QString, placeholder);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(WebForms::fillTemplate(pathTemplate, placeholder, value), expected);
}

void WebFormsTest::addressKeepsValueOneQueryValue()
{
    WebService::setHost(QStringLiteral("127.0.0.1:8443"));
    const QUrl address = WebForms::serviceAddress(QStringLiteral("/store/get_knowledge_base.php?id=[ID]"),
                                                  QStringLiteral("[ID]"), QStringLiteral("12 & 13"));
    // The host is cleared before any check runs, so a failing comparison cannot leave this host
    // set for later tests.
    WebService::setHost(QString());
    QVERIFY(address.isValid());
    QCOMPARE(address.toEncoded(), QByteArray("https://127.0.0.1:8443/store/get_knowledge_base.php?id=12%20%26%2013"));
    const QUrlQuery query(address);
    // The encoded "&" keeps "12 & 13" in one query item instead of two.
    QCOMPARE(query.queryItems().size(), 1);
    QCOMPARE(query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded), QStringLiteral("12 & 13"));

    // This address is built with whatever host is current after the reset, which is why the
    // expected string reads WebService::host().
    const QUrl summary = WebForms::serviceAddress(ReviewForm::summaryPathTemplate(), ReviewForm::summaryPlaceholder(),
                                                  ReviewForm::productNumber());
    QCOMPARE(summary.toString(), QStringLiteral("https://") + WebService::host()
                 + QStringLiteral("/store/get_rating_and_review_data.php?sku=2"));
}

BRELLUM_TEST(WebFormsTest)
#include "tst_webforms.moc"
