/*
 * Exercises HttpConnection against FakeService, a local fake of the web service. The fake answers
 * from canned replies, or from FakeReply rules that a test sets per path, and it records every
 * request it receives. Each GET test attaches a Recorder to log the connection's signals in order,
 * waits with QTRY until content or a failure arrives, then compares the events with the requests
 * the fake saw. The tests cover error statuses, bodies framed in different ways, streamed large
 * bodies, time-outs, redirects, the https and certificate checks, calls made from inside slots,
 * and the blocking postAndWait. cleanup() calls NetworkAccess::resetForTests() after each test
 * function, so limits a test sets there do not carry into the next.
 */
#include "platform/httpconnection.h"
#include "platform/networkaccess.h"
#include "platform/webservice.h"
#include "fakeservice/generatedbody.h"
#include "support/fakeservice.h"
#include "support/testmain.h"

#include <QNetworkReply>
#include <QPointer>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

// Registered so that QTest data columns can carry FakeReply values and its Length enum.
Q_DECLARE_METATYPE(FakeReply)
Q_DECLARE_METATYPE(FakeReply::Length)

namespace {

// Everything a connection reported for one GET, in order.
struct Recorder
{
    // A "piece" entry is added only when the last event was not already a piece, so a whole run of
    // pieces shows as one entry; a normal GET reads "headers", "piece", "content".
    QStringList events; // "headers", "piece", "content", "failed"
    int headerStatus = 0;
    QUrl url;
    int status = 0;
    QByteArray body;
    QByteArray pieces;
    qint64 piecesSize = 0;
    // -2 means no piece arrived yet. Each piece overwrites it with the announced total, which is
    // -1 when the reply announced no length.
    qint64 total = -2;
    bool contiguous = true;  // every piece starts where the one before ended
    // Set before get() for large bodies: each piece is compared with GeneratedBody::slice at its
    // offset and then dropped, so `pieces` stays empty.
    bool generated = false;  // check pieces against the generated body instead of keeping them
    bool generatedMatches = true;
    HttpError error;

    // Each lambda uses the connection as its context object and writes into this Recorder's
    // fields.
    explicit Recorder(HttpConnection &connection)
    {
        QObject::connect(&connection, &HttpConnection::headersReceived, &connection, [this](int s) {
            events << QStringLiteral("headers");
            headerStatus = s;
        });
        QObject::connect(&connection, &HttpConnection::pieceReceived, &connection,
                         [this](qint64 before, qint64 announced, const QByteArray &piece) {
                             if (events.isEmpty() || events.last() != QStringLiteral("piece"))
                                 events << QStringLiteral("piece");
                             // `before` is the piece's offset in the body; it has to equal the
                             // bytes counted so far. For example, pieces of 100 and 50 bytes must
                             // arrive with offsets 0 and 100.
                             contiguous = contiguous && before == piecesSize;
                             total = announced;
                             if (generated)
                                 generatedMatches = generatedMatches && piece == GeneratedBody::slice(before, piece.size());
                             else
                                 pieces += piece;
                             piecesSize += piece.size();
                         });
        QObject::connect(&connection, &HttpConnection::contentReceived, &connection,
                         [this](const QUrl &u, int s, const QByteArray &b) {
                             events << QStringLiteral("content");
                             url = u;
                             status = s;
                             body = b;
                         });
        QObject::connect(&connection, &HttpConnection::failed, &connection, [this](const HttpError &e) {
            events << QStringLiteral("failed");
            error = e;
        });
    }

    // True once content or a failure was recorded; the tests poll it through QTRY.
    bool done() const
    {
        return events.contains(QStringLiteral("content")) || events.contains(QStringLiteral("failed"));
    }
};

const QString kVersionPath = QStringLiteral("/pads/getversion.php");
// A fixed browser-like User-Agent. The tests check that the fake receives it byte for byte,
// including on followed redirects and on follow-up requests.
const QByteArray kAgent = "Mozilla/5.0 (Macintosh; U; Intel Mac OS X 10_6_2; en-us) AppleWebKit/531.21.8 "
                          "(KHTML, like Gecko) Version/4.0.4 Safari/531.21.10";

} // namespace

class HttpConnectionTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void getDeliversHeadersPiecesAndBody();
    void requestHeadersStayOnTheConnection();
    void errorStatusIsAReply_data();
    void errorStatusIsAReply();
    void bodyWithoutAnnouncedLength_data();
    void bodyWithoutAnnouncedLength();
    void largeBodyArrivesInPiecesWithoutBeingKept();
    void shortBodyIsAFailure();
    void silenceFailsWithATimeOut_data();
    void silenceFailsWithATimeOut();
    void redirects_data();
    void redirects();
    void redirectsLeftToTheCaller();
    void certificateNotTrustedIsRefused_data();
    void certificateNotTrustedIsRefused();
    void onlyHttpsIsSent_data();
    void onlyHttpsIsSent();
    void abortFromASlotEndsTheRequest();
    void deleteFromASlot();
    void newGetReplacesTheOutstandingOne();
    void nextGetFromTheReplySlot();
    void postAndWait_data();
    void postAndWait();
    void postTimesOutAndLetsEventsRun();
    void postRefusesInsecureAddresses();
    void cannedEndpoints_data();
    void cannedEndpoints();
    void cannedArticleIsUtf8InBase64();
    void cannedSubmissionsAccept_data();
    void cannedSubmissionsAccept();
    void fixtureForgetsRequestsAndReplies();
};

// QTest runs this after every test function.
void HttpConnectionTest::cleanup()
{
    NetworkAccess::resetForTests();
}

void HttpConnectionTest::getDeliversHeadersPiecesAndBody()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    // Replaces the canned reply for this path with the 6-byte body "2.9.3\n" and an extra header.
    fake.setReply(kVersionPath, FakeReply().body("2.9.3\n").header("X-Served-By", "fake"));

    HttpConnection connection;
    connection.setRequestHeader("User-Agent", kAgent);
    Recorder recorder(connection);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("sku"), QStringLiteral("2"));
    query.addQueryItem(QStringLiteral("os"), QStringLiteral("linux"));
    // The address is built through WebService rather than fake.url. Its host is checked to be
    // localhost, so in this test run the service address leads to the fake.
    const QUrl address = WebService::url(kVersionPath, query);
    QCOMPARE(address.host(), QStringLiteral("localhost"));
    connection.get(address);
    // The connection is busy from get() until the reply is delivered, and idle again afterwards.
    QVERIFY(connection.isBusy());
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done(), 10000);

    QCOMPARE(recorder.events, (QStringList{"headers", "piece", "content"}));
    QCOMPARE(recorder.headerStatus, 200);
    QCOMPARE(recorder.status, 200);
    QCOMPARE(recorder.url, address);
    QCOMPARE(recorder.body, QByteArray("2.9.3\n"));
    QCOMPARE(recorder.pieces, QByteArray("2.9.3\n"));
    // The announced total is the Content-Length, 6 bytes for "2.9.3\n".
    QCOMPARE(recorder.total, 6);
    QVERIFY(!connection.isBusy());
    QCOMPARE(connection.status(), 200);
    // Response header lookup ignores letter case. An absent header such as Location reads back as
    // an empty array.
    QCOMPARE(connection.responseHeader("x-served-by"), QByteArray("fake"));
    QCOMPARE(connection.responseHeader("Content-Length"), QByteArray("6"));
    QCOMPARE(connection.responseHeader("Location"), QByteArray());

    const QList<RecordedRequest> requests = fake.requests(kVersionPath);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QStringLiteral("GET"));
    QCOMPARE(requests.first().queryValue(QStringLiteral("sku")), QStringLiteral("2"));
    QCOMPARE(requests.first().queryValue(QStringLiteral("os")), QStringLiteral("linux"));
    QCOMPARE(requests.first().header("user-agent"), kAgent);
    // The request arrived on the fake's own address, not on its second one.
    QVERIFY(!requests.first().otherHost);
}

void HttpConnectionTest::requestHeadersStayOnTheConnection()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    HttpConnection connection;
    connection.setRequestHeader("User-Agent", kAgent);
    connection.setRequestHeader("X-Trace", "one");
    // Both GETs reuse the same connection, so headers set before the loop apply to each of them.
    for (int i = 0; i < 2; ++i) {
        Recorder recorder(connection);
        connection.get(fake.url(kVersionPath));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.done(), 10000);
        QCOMPARE(recorder.status, 200);
        // After the first GET, X-Trace is set to an empty value; the second request then carries
        // the User-Agent but no X-Trace value.
        connection.setRequestHeader("X-Trace", QByteArray());
    }
    const QList<RecordedRequest> requests = fake.requests(kVersionPath);
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).header("User-Agent"), kAgent);
    QCOMPARE(requests.at(1).header("User-Agent"), kAgent);
    QCOMPARE(requests.at(0).header("X-Trace"), QByteArray("one"));
    QCOMPARE(requests.at(1).header("X-Trace"), QByteArray());
}

void HttpConnectionTest::errorStatusIsAReply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("400") << 400 << QByteArray("bad");
    QTest::newRow("401") << 401 << QByteArray("who are you");
    QTest::newRow("404, body 1") << 404 << QByteArray("1");
    QTest::newRow("500, ERROR") << 500 << QByteArray("ERROR");
    // A 503 with an empty body still ends in "content", not "failed".
    QTest::newRow("503, empty") << 503 << QByteArray();
}

// The callers decide what a status means (the update check treats 400 and
// more as an error, the support requests read the body whatever the
// status), so a whole reply is a reply.
void HttpConnectionTest::errorStatusIsAReply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    fake.setReply(kVersionPath, FakeReply().status(status).body(body));

    // A caller that writes a download's pieces itself still gets an error
    // page whole.
    for (const bool keepBody : {true, false}) {
        HttpConnection connection;
        connection.setKeepBody(keepBody);
        Recorder recorder(connection);
        connection.get(fake.url(kVersionPath));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.done(), 10000);
        QCOMPARE(recorder.events.first(), QStringLiteral("headers"));
        QCOMPARE(recorder.events.last(), QStringLiteral("content"));
        QCOMPARE(recorder.headerStatus, status);
        QCOMPARE(recorder.status, status);
        QCOMPARE(recorder.body, body);
    }
}

void HttpConnectionTest::bodyWithoutAnnouncedLength_data()
{
    QTest::addColumn<FakeReply::Length>("length");
    QTest::addColumn<qint64>("expectedTotal");
    // The body is 300000 generated bytes. The announced total is 300000 only when a Content-Length
    // is sent; it is -1 both for close-delimited and for chunked replies.
    QTest::newRow("announced") << FakeReply::Length::Announced << qint64(300000);
    QTest::newRow("ends at close") << FakeReply::Length::None << qint64(-1);
    QTest::newRow("chunked") << FakeReply::Length::Chunked << qint64(-1);
}

void HttpConnectionTest::bodyWithoutAnnouncedLength()
{
    QFETCH(FakeReply::Length, length);
    QFETCH(qint64, expectedTotal);
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    fake.setReply(QStringLiteral("/downloads/file"), FakeReply().generated(300000).length(length));

    HttpConnection connection;
    Recorder recorder(connection);
    connection.get(fake.url(QStringLiteral("/downloads/file")));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done(), 10000);
    QCOMPARE(recorder.events, (QStringList{"headers", "piece", "content"}));
    QCOMPARE(recorder.total, expectedTotal);
    QVERIFY(recorder.contiguous);
    QCOMPARE(recorder.pieces.size(), 300000);
    QVERIFY(recorder.pieces == GeneratedBody::slice(0, 300000));
    // With the default keepBody, the content signal carries the whole body, identical to the
    // pieces joined together.
    QVERIFY(recorder.body == recorder.pieces);
}

void HttpConnectionTest::largeBodyArrivesInPiecesWithoutBeingKept()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    // 24 * 1024 * 1024 + 17 = 25,165,841 bytes, so the size is not a round multiple of any power
    // of two.
    const qint64 size = 24 * 1024 * 1024 + 17;
    fake.setReply(QStringLiteral("/downloads/big"), FakeReply().generated(size));

    HttpConnection connection;
    // Content still arrives, but with an empty body, as checked below; only the pieces carry the
    // bytes.
    connection.setKeepBody(false);
    Recorder recorder(connection);
    recorder.generated = true;
    connection.get(fake.url(QStringLiteral("/downloads/big")));
    // The wait is longer here, 60 s, to allow for the larger transfer.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done(), 60000);
    QCOMPARE(recorder.events.last(), QStringLiteral("content"));
    QCOMPARE(recorder.piecesSize, size);
    QCOMPARE(recorder.total, size);
    QVERIFY(recorder.contiguous);
    QVERIFY(recorder.generatedMatches);
    QVERIFY(recorder.body.isEmpty());
}

// A connection that closes before the announced length is a broken
// transfer, never a finished one.
void HttpConnectionTest::shortBodyIsAFailure()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    // The fake announces 5000 bytes as the Content-Length but has only 1000 to send, so the
    // connection ends short.
    fake.setReply(QStringLiteral("/downloads/file"), FakeReply().generated(1000).announcedLength(5000));

    HttpConnection connection;
    Recorder recorder(connection);
    connection.get(fake.url(QStringLiteral("/downloads/file")));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done(), 10000);
    QCOMPARE(recorder.events.last(), QStringLiteral("failed"));
    QVERIFY(recorder.error.number != 0);
    // Not a time-out: a short body fails with its own error, unlike the silences tested next.
    QVERIFY(!recorder.error.isTimeout());
}

void HttpConnectionTest::silenceFailsWithATimeOut_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<qint64>("bytesBeforeSilence"); // -1: silent before the headers
    // The fake sends 70000 of the 200000 bytes, then stops without closing the connection.
    QTest::newRow("stall in the body") << FakeReply().generated(200000).stallAfter(70000) << qint64(70000);
    // The status line is held back 20 s, far past the limit set below, so the headers never
    // arrive.
    QTest::newRow("no headers") << FakeReply().body("2.9.3").delay(20000) << qint64(-1);
}

void HttpConnectionTest::silenceFailsWithATimeOut()
{
    QFETCH(FakeReply, reply);
    QFETCH(qint64, bytesBeforeSilence);
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    fake.setReply(kVersionPath, reply);
    // The 700 ms first limit ends both silences long before the 20 s delay, well within the 15 s
    // wait.
    NetworkAccess::setTimeoutsForTests(700ms, 0ms);

    HttpConnection connection;
    Recorder recorder(connection);
    connection.get(fake.url(kVersionPath));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done(), 15000);
    QCOMPARE(recorder.events.last(), QStringLiteral("failed"));
    QVERIFY2(recorder.error.isTimeout(), qPrintable(recorder.error.text));
    // A time-out carries error number 4.
    QCOMPARE(recorder.error.number, 4);
    // Headers are seen only when the silence comes after them. The bytes delivered are 70000 for
    // the stall and 0 when nothing arrived.
    QCOMPARE(recorder.events.contains(QStringLiteral("headers")), bytesBeforeSilence >= 0);
    QCOMPARE(recorder.piecesSize, qMax<qint64>(0, bytesBeforeSilence));
}

void HttpConnectionTest::redirects_data()
{
    QTest::addColumn<QString>("target"); // "{same}", "{other}" or "{http}" then the path
    QTest::addColumn<bool>("arrives");
    QTest::addColumn<int>("errorNumber");
    // Rows expect one request for a single redirect. For the loop, 11 requests to the
    // self-redirecting address end in TooManyRedirectsError.
    QTest::addColumn<int>("hops"); // requests for the redirecting address
    QTest::newRow("to https, same host") << QStringLiteral("{same}/downloads/file") << true << 0 << 1;
    QTest::newRow("relative") << QStringLiteral("/downloads/file") << true << 0 << 1;
    // Blanks around the Location value are trimmed and the redirect is still followed.
    QTest::newRow("blanks around") << QStringLiteral("  {same}/downloads/file  ") << true << 0 << 1;
    QTest::newRow("to http") << QStringLiteral("{http}/downloads/file") << false
                             << int(QNetworkReply::InsecureRedirectError) << 1;
    QTest::newRow("to ftp") << QStringLiteral("ftp://localhost/downloads/file") << false
                            << int(QNetworkReply::InsecureRedirectError) << 1;
    // The second address serves a certificate made out to another host, so that hop fails its
    // handshake.
    QTest::newRow("to another host's certificate") << QStringLiteral("{other}/downloads/file") << false
                                                   << int(QNetworkReply::SslHandshakeFailedError) << 1;
    QTest::newRow("in a loop") << QStringLiteral("{same}/downloads/latest") << false
                               << int(QNetworkReply::TooManyRedirectsError) << 11;
}

// Every hop is checked like the first request: https only, and a
// certificate for the host of that hop. The hops' own pages are not
// reported.
void HttpConnectionTest::redirects()
{
    QFETCH(QString, target);
    QFETCH(bool, arrives);
    QFETCH(int, errorNumber);
    QFETCH(int, hops);
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    target.replace(QStringLiteral("{same}"), fake.url(QString()).toString());
    target.replace(QStringLiteral("{other}"), fake.otherHostUrl(QString()).toString());
    target.replace(QStringLiteral("{http}"), QStringLiteral("http://") + fake.host());
    fake.setReply(QStringLiteral("/downloads/latest"), FakeReply().redirect(target));
    fake.setReply(QStringLiteral("/downloads/file"), FakeReply().body("the file"));

    HttpConnection connection;
    connection.setRequestHeader("User-Agent", kAgent);
    Recorder recorder(connection);
    connection.get(fake.url(QStringLiteral("/downloads/latest")));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done(), 10000);

    // The count of requests that reached the redirecting path equals the expected hops for the
    // row.
    QCOMPARE(fake.requests(QStringLiteral("/downloads/latest")).size(), hops);
    const QList<RecordedRequest> files = fake.requests(QStringLiteral("/downloads/file"));
    if (arrives) {
        QCOMPARE(recorder.events, (QStringList{"headers", "piece", "content"}));
        QCOMPARE(recorder.status, 200);
        QCOMPARE(recorder.pieces, QByteArray("the file"));
        QCOMPARE(recorder.body, QByteArray("the file"));
        QCOMPARE(recorder.url, fake.url(QStringLiteral("/downloads/file")));
        // The connection's url() is the final hop's address, not the one first asked for.
        QCOMPARE(connection.url(), recorder.url);
        QCOMPARE(files.size(), 1);
        // The User-Agent set on the connection goes along to the followed hop.
        QCOMPARE(files.first().header("User-Agent"), kAgent);
    } else {
        QCOMPARE(recorder.events, QStringList{"failed"});
        QCOMPARE(recorder.error.number, errorNumber);
        // For every refused hop, no request reached /downloads/file: the checks stop it before
        // anything is sent.
        QVERIFY(files.isEmpty());
    }
}

void HttpConnectionTest::redirectsLeftToTheCaller()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    // The canned reply of /downloads/latest redirects to this file address, as the Location check
    // below shows.
    const QUrl file = fake.url(QStringLiteral("/downloads/Brellum-2.9.3-linux-x86_64.tar.gz"));

    // Not following: the redirect is the reply.
    HttpConnection manual;
    // With following off, the 302 itself arrives as content, and its Location header can be read.
    manual.setFollowRedirects(false);
    Recorder first(manual);
    manual.get(fake.url(QStringLiteral("/downloads/latest")));
    QTRY_VERIFY_WITH_TIMEOUT(first.done(), 10000);
    QCOMPARE(first.events.last(), QStringLiteral("content"));
    QCOMPARE(first.status, 302);
    QCOMPARE(manual.responseHeader("location"), file.toEncoded());
    // Not following means the file was never asked for.
    QVERIFY(fake.requests(file.path()).isEmpty());

    // A redirect without a Location header is a reply even when following:
    // its page carries the link.
    HttpConnection following;
    Recorder second(following);
    // The canned /downloads/moved answers 302 without a Location header, with the link in its
    // page.
    following.get(fake.url(QStringLiteral("/downloads/moved")));
    QTRY_VERIFY_WITH_TIMEOUT(second.done(), 10000);
    QVERIFY2(second.events.last() == QStringLiteral("content"), qPrintable(QString::number(second.error.number) + second.error.text));
    QCOMPARE(second.status, 302);
    QVERIFY(second.body.contains("<A HREF=\"" + file.toEncoded() + "\">"));
}

void HttpConnectionTest::certificateNotTrustedIsRefused_data()
{
    QTest::addColumn<bool>("otherHost");
    QTest::addColumn<bool>("trusted");
    // "made out to another host" keeps the fake's authority trusted but uses the second address.
    // "authority not trusted" resets NetworkAccess first, so that authority is no longer trusted.
    QTest::newRow("made out to another host") << true << true;
    QTest::newRow("authority not trusted") << false << false;
}

void HttpConnectionTest::certificateNotTrustedIsRefused()
{
    QFETCH(bool, otherHost);
    QFETCH(bool, trusted);
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    if (!trusted)
        NetworkAccess::resetForTests();
    HttpConnection connection;
    Recorder recorder(connection);
    connection.get(otherHost ? fake.otherHostUrl(kVersionPath) : fake.url(kVersionPath));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done(), 10000);
    QCOMPARE(recorder.events, QStringList{"failed"});
    QVERIFY2(recorder.error.isCertificate(), qPrintable(recorder.error.text));
    // A certificate error carries number 6. The fake recorded nothing, because the handshake fails
    // before any HTTP request is sent.
    QCOMPARE(recorder.error.number, 6);
    QVERIFY(fake.requests().isEmpty());
}

void HttpConnectionTest::onlyHttpsIsSent_data()
{
    QTest::addColumn<QString>("address"); // "{host}" stands for the fake's host and port
    QTest::newRow("http") << QStringLiteral("http://{host}/pads/getversion.php");
    QTest::newRow("ftp") << QStringLiteral("ftp://{host}/pads/getversion.php");
    // With no scheme, or with only a path, the address is not https either, so it is refused.
    QTest::newRow("no scheme") << QStringLiteral("{host}/pads/getversion.php");
    QTest::newRow("bare path") << QStringLiteral("/pads/getversion.php");
    QTest::newRow("empty") << QString();
}

void HttpConnectionTest::onlyHttpsIsSent()
{
    QFETCH(QString, address);
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    address.replace(QStringLiteral("{host}"), fake.host());
    HttpConnection connection;
    Recorder recorder(connection);
    connection.get(QUrl(address));
    // Even a refused address is reported from the event loop, so get() emits nothing before it
    // returns.
    QVERIFY(recorder.events.isEmpty()); // reported later, never from inside get()
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done(), 10000);
    QCOMPARE(recorder.events, QStringList{"failed"});
    QVERIFY(recorder.error.isInsecureAddress());
    // The 100 ms pause gives a stray request time to reach the fake before the check that none
    // did.
    QTest::qWait(100);
    QVERIFY(fake.requests().isEmpty());
}

void HttpConnectionTest::abortFromASlotEndsTheRequest()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    // A 4 MiB body, so many pieces would follow if the transfer went on.
    fake.setReply(QStringLiteral("/downloads/file"), FakeReply().generated(4 * 1024 * 1024));
    HttpConnection connection;
    Recorder recorder(connection);
    int pieces = 0;
    // Aborting inside the first piece's slot stops all further signals: no more pieces, no content
    // and no failure, and the connection is idle.
    connect(&connection, &HttpConnection::pieceReceived, &connection, [&]() {
        ++pieces;
        connection.abort();
    });
    connection.get(fake.url(QStringLiteral("/downloads/file")));
    QTRY_COMPARE_WITH_TIMEOUT(pieces, 1, 10000);
    // 300 ms for any late signal to show up.
    QTest::qWait(300);
    QCOMPARE(pieces, 1);
    QVERIFY(!recorder.done());
    QVERIFY(!connection.isBusy());
}

void HttpConnectionTest::deleteFromASlot()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    fake.setReply(QStringLiteral("/downloads/file"), FakeReply().generated(1024 * 1024));
    // For each of the three signals, the connection is deleted from inside a slot for that signal;
    // the loop passes when each deletion completes and the QPointer turns null.
    for (const char *signal : {"headers", "piece", "content"}) {
        // The QPointer becomes null when the object is deleted, which is what the wait below polls
        // for.
        QPointer<HttpConnection> connection = new HttpConnection;
        const QString which = QString::fromLatin1(signal);
        if (which == QStringLiteral("headers"))
            connect(connection, &HttpConnection::headersReceived, connection, [&]() { delete connection.data(); });
        else if (which == QStringLiteral("piece"))
            connect(connection, &HttpConnection::pieceReceived, connection, [&]() { delete connection.data(); });
        else
            connect(connection, &HttpConnection::contentReceived, connection, [&]() { delete connection.data(); });
        connection->get(fake.url(QStringLiteral("/downloads/file")));
        QTRY_VERIFY_WITH_TIMEOUT(connection.isNull(), 10000);
    }
}

void HttpConnectionTest::newGetReplacesTheOutstandingOne()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    // This reply waits 500 ms and is set for the query id=17; the id=23 request gets the canned
    // article, whose body starts with "23\t".
    fake.setReply(QStringLiteral("/store/get_knowledge_base.php"),
                  FakeReply().body("slow").delay(500).query(QStringLiteral("id"), QStringLiteral("17")));
    HttpConnection connection;
    Recorder recorder(connection);
    connection.get(fake.url(QStringLiteral("/store/get_knowledge_base.php?id=17")));
    // The first request has to reach the fake before the second get() replaces it.
    QVERIFY(fake.waitForRequests(QStringLiteral("/store/get_knowledge_base.php"), 1));
    connection.get(fake.url(QStringLiteral("/store/get_knowledge_base.php?id=23")));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done(), 10000);
    // 700 ms outlasts the first reply's 500 ms delay, so a late "slow" reply would be counted;
    // only the id=23 content arrives.
    QTest::qWait(700);
    QCOMPARE(recorder.events.count(QStringLiteral("content")), 1);
    QVERIFY(recorder.body.startsWith("23\t"));
}

// The update check asks for the download's address, then, from the reply's
// slot, for the download itself on the same connection.
void HttpConnectionTest::nextGetFromTheReplySlot()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    HttpConnection connection;
    connection.setRequestHeader("User-Agent", kAgent);
    QList<int> statuses;
    QByteArrayList bodies;
    connect(&connection, &HttpConnection::contentReceived, &connection,
            [&](const QUrl &, int status, const QByteArray &body) {
                statuses << status;
                bodies << body;
                // The second get() is started from inside the slot for the first reply, and only
                // for that first reply, so it does not repeat.
                if (statuses.size() == 1)
                    connection.get(QUrl(QString::fromUtf8(body)));
            });
    connection.get(fake.url(QStringLiteral("/pads/download.php?sku=2&lang=US&os=linux")));
    QTRY_COMPARE_WITH_TIMEOUT(statuses.size(), 2, 10000);
    QCOMPARE(statuses, (QList<int>{200, 200}));
    // The canned download.php body is the full encoded address of the file on the fake.
    QCOMPARE(bodies.first(), fake.url(QStringLiteral("/downloads/Brellum-2.9.3-linux-x86_64.tar.gz")).toEncoded());
    // The canned file is 1 MiB of the generated body.
    QVERIFY(bodies.last() == GeneratedBody::slice(0, 1024 * 1024));
    QCOMPARE(connection.status(), 200);
    QCOMPARE(connection.url(), QUrl(QString::fromUtf8(bodies.first())));
    const QList<RecordedRequest> requests = fake.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.last().header("User-Agent"), kAgent);
}

void HttpConnectionTest::postAndWait_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("accepted") << 200 << QByteArray("1");
    QTest::newRow("refused") << 200 << QByteArray("0");
    QTest::newRow("404 with body 1") << 404 << QByteArray("1");
}

void HttpConnectionTest::postAndWait()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    const QString path = QStringLiteral("/store/add_rating_and_review.php");
    fake.setReply(path, FakeReply().status(status).body(reply).method(QStringLiteral("POST")));

    const QByteArray boundary = "----FormBoundaryabcdefghijklmnopqrstuv";
    // A multipart body with UTF-8 text and CRLF line ends inside a field, which must reach the
    // fake byte for byte.
    const QByteArray body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\n"
                            + QStringLiteral("Très bien\r\nligne 2").toUtf8() + "\r\n--" + boundary + "--";
    HttpConnection connection;
    // postAndWait blocks until the reply or the limit. A reply of any status counts as completed,
    // so 404 with body "1" is completed too.
    const HttpResponse response = connection.postAndWait(WebService::url(path), body,
                                                         "multipart/form-data; boundary=" + boundary);
    QVERIFY2(response.completed, qPrintable(response.error.text));
    QCOMPARE(response.status, status);
    QCOMPARE(response.body, reply);

    const QList<RecordedRequest> requests = fake.requests(path);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QStringLiteral("POST"));
    QCOMPARE(requests.first().body, body);
    QCOMPARE(requests.first().header("Content-Type"), "multipart/form-data; boundary=" + boundary);
    // Content-Length is the body's byte count, which counts the accented letter as its UTF-8
    // bytes.
    QCOMPARE(requests.first().header("Content-Length"), QByteArray::number(body.size()));
}

// The wait ends at the limit; meanwhile timers and other replies go on.
void HttpConnectionTest::postTimesOutAndLetsEventsRun()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    const QString path = QStringLiteral("/site/support/helpdesk.php");
    // The reply is delayed 20 s; the 3000 ms second limit below ends the post's wait long before
    // that.
    fake.setReply(path, FakeReply().delay(20000));
    NetworkAccess::setTimeoutsForTests(0ms, 3000ms);

    HttpConnection reader;
    Recorder recorder(reader);
    // This GET is started before postAndWait and has to finish while the post waits, which shows
    // that the wait runs the event loop.
    reader.get(fake.url(QStringLiteral("/store/get_rating_and_review_data.php?sku=2")));
    bool timerRan = false;
    // The 50 ms timer likewise has to fire during the wait.
    QTimer::singleShot(50, [&]() { timerRan = true; });

    HttpConnection connection;
    QElapsedTimer clock;
    clock.start();
    const HttpResponse response = connection.postAndWait(fake.url(path), "x", "text/plain");
    QVERIFY(!response.completed);
    QVERIFY2(response.error.isTimeout(), qPrintable(response.error.text));
    QVERIFY(clock.elapsed() < 15000);
    QVERIFY(timerRan);
    QVERIFY(recorder.done());
    QCOMPARE(recorder.body, QByteArray("4.3;127"));
    // The post did reach the fake once; only the wait for its reply timed out.
    QCOMPARE(fake.requests(path).size(), 1);
}

void HttpConnectionTest::postRefusesInsecureAddresses()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    HttpConnection connection;
    // A plain http address is refused before anything is sent.
    const HttpResponse plain = connection.postAndWait(
        QUrl(QStringLiteral("http://") + fake.host() + QStringLiteral("/site/support/helpdesk.php")), "x", "text/plain");
    QVERIFY(!plain.completed);
    QVERIFY(plain.error.isInsecureAddress());
    // The second address's certificate is made out to another host, so the post fails with a
    // certificate error.
    const HttpResponse other = connection.postAndWait(fake.otherHostUrl(QStringLiteral("/site/support/helpdesk.php")),
                                                      "x", "text/plain");
    QVERIFY(!other.completed);
    QVERIFY2(other.error.isCertificate(), qPrintable(other.error.text));
    // An https post redirected to http is refused as an insecure address, and /x is never asked
    // for.
    fake.setReply(QStringLiteral("/site/support/helpdesk.php"), FakeReply().redirect(QStringLiteral("http://") + fake.host() + QStringLiteral("/x")));
    const HttpResponse redirected = connection.postAndWait(fake.url(QStringLiteral("/site/support/helpdesk.php")), "x", "text/plain");
    QVERIFY(!redirected.completed);
    QVERIFY(redirected.error.isInsecureAddress());
    QVERIFY(fake.requests(QStringLiteral("/x")).isEmpty());
}

void HttpConnectionTest::cannedEndpoints_data()
{
    QTest::addColumn<QString>("pathAndQuery");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contains");
    QTest::newRow("version") << QStringLiteral("/pads/getversion.php?sku=2&os=linux") << 200 << QByteArray("2.9.3");
    QTest::newRow("download location") << QStringLiteral("/pads/download.php?sku=2&lang=US&os=linux") << 200
                                       << QByteArray("/downloads/Brellum-2.9.3-linux-x86_64.tar.gz");
    QTest::newRow("version history") << QStringLiteral("/store/getnews.php?sku=2&fromversion=&toversion=2.9.2&output=html")
                                     << 200 << QByteArray("<h2>2.9.3</h2>");
    QTest::newRow("licence") << QStringLiteral("/site/support/us/common/license_agreement.php?sku=2&output=html")
                             << 200 << QByteArray("License Agreement");
    QTest::newRow("rating") << QStringLiteral("/store/get_rating_and_review_data.php?sku=2") << 200
                            << QByteArray("4.3;127");
    QTest::newRow("knowledge base") << QStringLiteral("/store/get_knowledge_base.php?sku=2") << 200
                                    << QByteArray("17\t2024-03-18\t0\tInstalling Brellum on Linux\t1\n");
    // An unknown article id still gets 200, with an empty body.
    QTest::newRow("unknown article") << QStringLiteral("/store/get_knowledge_base.php?id=999") << 200 << QByteArray();
    QTest::newRow("unknown path") << QStringLiteral("/nothing/here") << 404 << QByteArray("Not found");
}

void HttpConnectionTest::cannedEndpoints()
{
    QFETCH(QString, pathAndQuery);
    QFETCH(int, status);
    QFETCH(QByteArray, contains);
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    HttpConnection connection;
    Recorder recorder(connection);
    connection.get(fake.url(pathAndQuery));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done(), 10000);
    QCOMPARE(recorder.status, status);
    QVERIFY2(recorder.body.contains(contains), recorder.body.left(200).constData());
    // An empty `contains` matches any body, so an empty expectation is checked for explicitly.
    if (contains.isEmpty())
        QVERIFY(recorder.body.isEmpty());
}

void HttpConnectionTest::cannedArticleIsUtf8InBase64()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    HttpConnection connection;
    Recorder recorder(connection);
    connection.get(fake.url(QStringLiteral("/store/get_knowledge_base.php?id=42")));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.done(), 10000);
    // The article reply has five tab-separated fields: the id first, and the page as UTF-8 in
    // base64 last. With AbortOnBase64DecodingErrors, bad base64 decodes to nothing and the text
    // check fails.
    const QList<QByteArray> fields = recorder.body.split('\t');
    QCOMPARE(fields.size(), 5);
    QCOMPARE(fields.first(), QByteArray("42"));
    const QString page = QString::fromUtf8(QByteArray::fromBase64(fields.at(4), QByteArray::AbortOnBase64DecodingErrors));
    QVERIFY(page.contains(QStringLiteral("séparateur décimal")));
}

void HttpConnectionTest::cannedSubmissionsAccept_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("review") << QStringLiteral("/store/add_rating_and_review.php");
    QTest::newRow("ticket") << QStringLiteral("/site/support/helpdesk.php");
}

void HttpConnectionTest::cannedSubmissionsAccept()
{
    QFETCH(QString, path);
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    HttpConnection connection;
    // A minimal multipart body is enough for both canned submission paths to answer "1".
    const HttpResponse response = connection.postAndWait(fake.url(path), "--b--", "multipart/form-data; boundary=b");
    QVERIFY2(response.completed, qPrintable(response.error.text));
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, QByteArray("1"));
}

void HttpConnectionTest::fixtureForgetsRequestsAndReplies()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    // Each fetch uses a new connection and waits up to 10 s, answering "(none)" when no reply
    // came.
    const auto fetch = [&]() {
        HttpConnection connection;
        Recorder recorder(connection);
        connection.get(fake.url(kVersionPath));
        return QTest::qWaitFor([&]() { return recorder.done(); }, 10000) ? recorder.body : QByteArray("(none)");
    };
    // A later setReply for the same path replaces the earlier one, as the second fetch shows.
    fake.setReply(kVersionPath, FakeReply().body("3.0.0"));
    QCOMPARE(fetch(), QByteArray("3.0.0"));
    fake.setReply(kVersionPath, FakeReply().body("3.0.1"));
    QCOMPARE(fetch(), QByteArray("3.0.1"));
    QCOMPARE(fake.requests().size(), 2);
    // Forgets the recorded requests only; the reply set for the path stays.
    fake.clearRequests();
    QVERIFY(fake.requests().isEmpty());
    // Drops the replies set by the test, so the canned "2.9.3" answers again; requests are still
    // recorded afresh.
    fake.clearReplies();
    QCOMPARE(fetch(), QByteArray("2.9.3"));
    QCOMPARE(fake.requests(kVersionPath).size(), 1);
    // Each recorded request also keeps the status the fake answered it with.
    QCOMPARE(fake.requests(kVersionPath).first().status, 200);
}

BRELLUM_TEST(HttpConnectionTest)
#include "tst_httpconnection.moc"
