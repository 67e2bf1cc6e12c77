/*
 * Exercises the program's own support service over real HTTPS against the local fake server. GETs
 * must report only later, through a living context object, and must deliver every complete reply
 * whatever its status. A failed GET stays silent unless the caller gave a failure handler, and a
 * destroyed context cancels its own request. POSTs block and return a reply that holds either a
 * status and body or an error, within the caller's time limit. Each test counts the connection
 * objects hung on a context to know when a request has ended, and cleanup resets the shared
 * network access between tests.
 */
#include "platform/httpconnection.h"
#include "platform/networkaccess.h"
#include "platform/webservice.h"
#include "support/fakeservice.h"
#include "support/httpsupportservice.h"
#include "support/supportservice.h"
#include "support/testmain.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QtTest>

#include <memory>

// Lets FakeReply values travel through the data-driven test columns.
Q_DECLARE_METATYPE(FakeReply)

namespace {

const QString kRatingPath = QStringLiteral("/store/get_rating_and_review_data.php");
const QString kTicketPath = QStringLiteral("/site/support/helpdesk.php");

// What a GET delivered to its handler.
struct Delivery
{
    // The handler counts its calls as well as keeping the reply, so a second delivery of the same
    // reply is caught.
    int calls = 0;
    ServiceReply reply;
};

// A context object that counts its requests still under way (the service
// hangs one connection object on it per request).
int requestsUnderWay(const QObject *context)
{
    // findChildren searches recursively. A result of 0 means every request on this context has
    // ended, or that none was started.
    return int(context->findChildren<HttpConnection *>().size());
}

// An https address on the loopback interface where nothing listens.
QUrl nobodyListening(const QString &path)
{
    QTcpServer server;
    // Listening on port 0 lets the system pick a free port. Closing the server straight away
    // leaves a port where a connection attempt is refused.
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    // The scheme stays https, so the failure comes from the refused connection and not from the
    // rule against plain http.
    return QUrl(QStringLiteral("https://localhost:%1%2").arg(port).arg(path));
}

} // namespace

// The program's own service over real HTTPS, against the local fake.
class HttpSupportServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void isTheProgramsOwn();
    void getDeliversEveryCompleteReplyLater_data();
    void getDeliversEveryCompleteReplyLater();
    void getDeliversNothingOnFailure_data();
    void getDeliversNothingOnFailure();
    void getDeliversNothingOnceTheContextIsGone();
    void handlerMayDestroyTheContext();
    void getWithoutContextSendsNothing();
    void postSendsTheBodyWithExactlyItsContentType();
    void postAnswersEveryCompleteReply_data();
    void postAnswersEveryCompleteReply();
    void postFailures_data();
    void postFailures();
    void postKeepsToTheCallersTimeLimit();
};

void HttpSupportServiceTest::cleanup()
{
    NetworkAccess::resetForTests();
}

void HttpSupportServiceTest::isTheProgramsOwn()
{
    // A default service is installed without any setup by the test. setSupportService returns the
    // service it replaced, which is nullptr while the default is current. Passing nullptr brings
    // back a default that is a different object from the one just used.
    QVERIFY(dynamic_cast<HttpSupportService *>(&supportService()));
    HttpSupportService other;
    QCOMPARE(setSupportService(&other), nullptr);
    QCOMPARE(&supportService(), &other);
    QCOMPARE(setSupportService(nullptr), &other);
    QVERIFY(dynamic_cast<HttpSupportService *>(&supportService()));
    QVERIFY(&supportService() != &other);
}

void HttpSupportServiceTest::getDeliversEveryCompleteReplyLater_data()
{
    QTest::addColumn<FakeReply>("served");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    // The fake's default reply is status 200 with the summary body 4.3;127.
    QTest::newRow("canned summary") << FakeReply() << 200 << QByteArray("4.3;127");
    // Any complete reply reaches the handler as it is. A 500 page or a 404 with a body is never
    // turned into a failure.
    QTest::newRow("error page") << FakeReply().status(500).body("<html><body>Internal error</body></html>") << 500
                                << QByteArray("<html><body>Internal error</body></html>");
    QTest::newRow("404 with a body") << FakeReply().status(404).body("1") << 404 << QByteArray("1");
    // The expected value is a null QByteArray, which compares equal to an empty body.
    QTest::newRow("empty") << FakeReply().body("") << 200 << QByteArray();
    QTest::newRow("chunked") << FakeReply().body("3.9;12").length(FakeReply::Length::Chunked) << 200
                             << QByteArray("3.9;12");
    // The redirect is followed, and the handler gets the target's status and body, not those of
    // the redirecting reply.
    QTest::newRow("redirected") << FakeReply().redirect(QStringLiteral("{base}/pads/getversion.php")) << 200
                                << QByteArray("2.9.3");
}

void HttpSupportServiceTest::getDeliversEveryCompleteReplyLater()
{
    QFETCH(FakeReply, served);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    fake.setReply(kRatingPath, served);

    QObject context;
    Delivery delivery;
    int failures = 0;
    HttpSupportService service;
    // The 60-second limit is far beyond the 10-second wait below, so only a real reply can end
    // this request.
    service.get(
        fake.url(kRatingPath + QStringLiteral("?sku=2")), 60000, &context,
        [&](const ServiceReply &reply) {
            ++delivery.calls;
            delivery.reply = reply;
        },
        [&](const QString &) { ++failures; });
    // Never from within the call itself.
    QCOMPARE(delivery.calls, 0);
    QCOMPARE(requestsUnderWay(&context), 1);

    // Spins the event loop for up to 10 s until the single delivery has happened.
    QTRY_COMPARE_WITH_TIMEOUT(delivery.calls, 1, 10000);
    QVERIFY(delivery.reply.complete);
    QCOMPARE(delivery.reply.status, status);
    QCOMPARE(delivery.reply.body, body);
    QVERIFY(delivery.reply.error.isEmpty());
    // The connection object goes once the reply is delivered.
    QTRY_COMPARE(requestsUnderWay(&context), 0);

    const QList<RecordedRequest> requests = fake.requests(kRatingPath);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QStringLiteral("GET"));
    QCOMPARE(requests.first().queryValue(QStringLiteral("sku")), QStringLiteral("2"));
    // A short wait with events running would catch a second delivery or a late failure.
    QTest::qWait(50);
    QCOMPARE(delivery.calls, 1);
    QCOMPARE(failures, 0);
}

void HttpSupportServiceTest::getDeliversNothingOnFailure_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<FakeReply>("served");
    QTest::addColumn<int>("timeoutMs");

    // The 400 ms limit ends the request long before the fake answers after 2.5 s.
    QTest::newRow("no answer in time") << "main" << FakeReply().delay(2500) << 400;
    // Headers and a first piece come at once, then the rest never does.
    QTest::newRow("reply stops half way") << "main" << FakeReply().body("4.3;127 and more").stallAfter(3) << 700;
    // The body is shorter than the 100 bytes announced. This must count as a failure even under
    // the generous limit.
    QTest::newRow("body cut short") << "main" << FakeReply().body("4.3;127").announcedLength(100) << 60000;
    // The TLS handshake has to reject a certificate issued for a different host name.
    QTest::newRow("certificate for another host") << "other" << FakeReply() << 60000;
    QTest::newRow("not https") << "http" << FakeReply() << 60000;
    QTest::newRow("nobody listening") << "closed" << FakeReply() << 60000;
}

void HttpSupportServiceTest::getDeliversNothingOnFailure()
{
    QFETCH(QString, target);
    QFETCH(FakeReply, served);
    QFETCH(int, timeoutMs);
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    fake.setReply(kRatingPath, served);

    const QString pathAndQuery = kRatingPath + QStringLiteral("?sku=2");
    QUrl address = fake.url(pathAndQuery);
    if (target == QLatin1String("other"))
        address = fake.otherHostUrl(pathAndQuery);
    else if (target == QLatin1String("http"))
        address.setScheme(QStringLiteral("http"));
    else if (target == QLatin1String("closed"))
        address = nobodyListening(pathAndQuery);

    QObject context;
    int calls = 0;
    HttpSupportService service;
    // This call gives no failure handler, so the failure must pass without any call.
    service.get(address, timeoutMs, &context, [&](const ServiceReply &) { ++calls; });
    QCOMPARE(requestsUnderWay(&context), 1);
    // The request ends, silently.
    QTRY_COMPARE_WITH_TIMEOUT(requestsUnderWay(&context), 0, 10000);
    QCOMPARE(calls, 0);

    // A caller that asks to hear of failures hears of this one, once, later.
    QObject listener;
    int listenerCalls = 0;
    QStringList failures;
    // The same address with a new context. This time the failure handler must run exactly once,
    // and only after get has returned.
    service.get(
        address, timeoutMs, &listener, [&](const ServiceReply &) { ++listenerCalls; },
        [&](const QString &error) { failures << error; });
    QVERIFY(failures.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(failures.size(), 1, 10000);
    QVERIFY(!failures.first().isEmpty());
    QTRY_COMPARE(requestsUnderWay(&listener), 0);

    // Nor does anything come when the slow reply would have arrived.
    if (target == QLatin1String("main"))
        QTest::qWait(2600);
    QCOMPARE(calls, 0);
    QCOMPARE(listenerCalls, 0);
    QCOMPARE(failures.size(), 1);
    // Neither plain http nor a closed port may let any request reach the fake.
    if (target == QLatin1String("http") || target == QLatin1String("closed"))
        QVERIFY(fake.requests().isEmpty());
}

void HttpSupportServiceTest::getDeliversNothingOnceTheContextIsGone()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    // The delay keeps both requests open while the first context is destroyed.
    fake.setReply(kRatingPath, FakeReply().delay(400));

    auto context = std::make_unique<QObject>();
    int calls = 0;
    HttpSupportService service;
    // Destroying the context stops the request: neither its reply nor a
    // failure is reported.
    service.get(
        fake.url(kRatingPath + QStringLiteral("?sku=2")), 60000, context.get(), [&](const ServiceReply &) { ++calls; },
        [&](const QString &) { ++calls; });
    // Another caller's request on the same service still gets its reply.
    QObject survivor;
    int survivorCalls = 0;
    service.get(fake.url(kRatingPath + QStringLiteral("?sku=2")), 60000, &survivor,
                [&](const ServiceReply &) { ++survivorCalls; });
    // Both requests must have reached the fake before the context goes. The destruction therefore
    // interrupts a live request rather than preventing one.
    QVERIFY(fake.waitForRequests(kRatingPath, 2));

    context.reset();
    QTRY_COMPARE_WITH_TIMEOUT(survivorCalls, 1, 10000);
    // Gives the aborted request time to surface as a reply or as a failure, if either were wrongly
    // reported.
    QTest::qWait(100);
    QCOMPARE(calls, 0);
}

void HttpSupportServiceTest::handlerMayDestroyTheContext()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));

    // The QPointer turns null when the handler deletes the object, and that ends the wait below.
    QPointer<QObject> context = new QObject;
    QByteArray body;
    HttpSupportService service;
    service.get(fake.url(kRatingPath + QStringLiteral("?sku=2")), 60000, context, [&](const ServiceReply &reply) {
        body = reply.body;
        // The context is deleted from inside its own handler while the service still holds that
        // request's connection object on it. The service must cope with this.
        delete context.data();
    });
    QTRY_VERIFY_WITH_TIMEOUT(!context, 10000);
    QCOMPARE(body, QByteArray("4.3;127"));
    // Runs any deleteLater calls queued during the delivery while the service and the fake still
    // exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void HttpSupportServiceTest::getWithoutContextSendsNothing()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    int calls = 0;
    HttpSupportService service;
    // A null context means nothing is sent and nothing is called back, as the empty request list
    // shows.
    service.get(fake.url(kRatingPath + QStringLiteral("?sku=2")), 60000, nullptr,
                [&](const ServiceReply &) { ++calls; });
    QTest::qWait(200);
    QCOMPARE(calls, 0);
    QVERIFY(fake.requests().isEmpty());
}

void HttpSupportServiceTest::postSendsTheBodyWithExactlyItsContentType()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));

    // The boundary and the UTF-8 text must arrive byte for byte, so the service must neither
    // rebuild nor re-encode the multipart body.
    const QByteArray contentType = "multipart/form-data; boundary=----FormBoundaryAbc0123456789xyzXYZ01";
    const QByteArray body = "------FormBoundaryAbc0123456789xyzXYZ01\r\nContent-Disposition: form-data; "
                            "name=\"message\"\r\n\r\n"
                            + QStringLiteral("Ligne un\r\nzwei \u2605").toUtf8()
                            + "\r\n------FormBoundaryAbc0123456789xyzXYZ01--";
    HttpSupportService service;
    // post blocks until the reply arrives or the 10 s limit ends it.
    const ServiceReply reply = service.post(fake.url(kTicketPath), body, contentType, 10000);
    QVERIFY2(reply.complete, qPrintable(reply.error));
    QCOMPARE(reply.body, QByteArray("1"));

    const QList<RecordedRequest> requests = fake.requests(kTicketPath);
    QCOMPARE(requests.size(), 1);
    const RecordedRequest &request = requests.first();
    QCOMPARE(request.method, QStringLiteral("POST"));
    // A POST address without a query must not gain one.
    QCOMPARE(request.query, QString());
    QCOMPARE(request.body, body);
    // The content type once, as given; besides it only what the HTTP client
    // itself always sends.
    const QSet<QByteArray> clientsOwn{"host", "content-length", "connection", "accept-encoding", "accept-language",
                                      "user-agent"};
    int contentTypes = 0;
    // Header names are compared in lower case because HTTP header names ignore case.
    for (const auto &[name, value] : request.headers) {
        if (name.toLower() == "content-type") {
            ++contentTypes;
            QCOMPARE(value, contentType);
        } else {
            QVERIFY2(clientsOwn.contains(name.toLower()), name.constData());
        }
    }
    QCOMPARE(contentTypes, 1);
    // Content-Length counts bytes. With the UTF-8 star in the body, that differs from the number
    // of characters.
    QCOMPARE(request.header("Content-Length"), QByteArray::number(body.size()));
}

void HttpSupportServiceTest::postAnswersEveryCompleteReply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("accepted") << 200 << QByteArray("1");
    // A complete reply is returned whatever its status or body. What 404 or a body of 0 means is
    // left to the caller.
    QTest::newRow("1 with status 404") << 404 << QByteArray("1");
    QTest::newRow("refused") << 200 << QByteArray("0");
    QTest::newRow("error page") << 500 << QByteArray("<html><body>Internal error</body></html>");
    QTest::newRow("empty") << 200 << QByteArray();
}

void HttpSupportServiceTest::postAnswersEveryCompleteReply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    fake.setReply(kTicketPath, FakeReply().status(status).body(body));

    HttpSupportService service;
    const ServiceReply reply = service.post(fake.url(kTicketPath), "x", "text/plain", 10000);
    QVERIFY2(reply.complete, qPrintable(reply.error));
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.body, body);
    QVERIFY(reply.error.isEmpty());
}

void HttpSupportServiceTest::postFailures_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("certificate for another host") << "other";
    QTest::newRow("not https") << "http";
    QTest::newRow("nobody listening") << "closed";
    QTest::newRow("body cut short") << "short";
}

void HttpSupportServiceTest::postFailures()
{
    QFETCH(QString, target);
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    // Every row serves a body shorter than announced, but only the "short" row ever receives it.
    // The other targets fail before any reply arrives.
    fake.setReply(kTicketPath, FakeReply().body("1").announcedLength(50));

    QUrl address = fake.url(kTicketPath);
    if (target == QLatin1String("other"))
        address = fake.otherHostUrl(kTicketPath);
    else if (target == QLatin1String("http"))
        address.setScheme(QStringLiteral("http"));
    else if (target == QLatin1String("closed"))
        address = nobodyListening(kTicketPath);

    HttpSupportService service;
    const ServiceReply reply = service.post(address, "x", "text/plain", 10000);
    QVERIFY(!reply.complete);
    QVERIFY(!reply.error.isEmpty());
    // A failed POST carries no status and no body, only a non-empty error.
    QCOMPARE(reply.status, 0);
    QVERIFY(reply.body.isEmpty());
}

void HttpSupportServiceTest::postKeepsToTheCallersTimeLimit()
{
    FakeService fake;
    QVERIFY2(fake.isRunning(), qPrintable(fake.errorString()));
    // Answered long after the program's own limit of ten seconds.
    fake.setReply(kTicketPath, FakeReply().delay(30000));

    HttpSupportService service;
    QElapsedTimer clock;
    clock.start();
    // The caller's limit of 300 ms is the one that must apply here.
    const ServiceReply reply = service.post(fake.url(kTicketPath), "x", "text/plain", 300);
    QVERIFY(!reply.complete);
    // The timeout error must contain the words "in time".
    QVERIFY2(reply.error.contains(QLatin1String("in time")), qPrintable(reply.error));
    // Ended by the caller's limit, well before the program's.
    QVERIFY(clock.elapsed() < 8000);
    // The request did reach the fake before it was abandoned.
    QCOMPARE(fake.requests(kTicketPath).size(), 1);

    // The connection is free again for the next submission.
    fake.setReply(kTicketPath, FakeReply().body("1"));
    // A normal submission on the same service must succeed afterwards, so the abandoned exchange
    // must not block the next one.
    const ServiceReply next = service.post(fake.url(kTicketPath), "x", "text/plain", 10000);
    QVERIFY2(next.complete, qPrintable(next.error));
    QCOMPARE(next.body, QByteArray("1"));
}

BRELLUM_TEST(HttpSupportServiceTest)
#include "tst_httpsupportservice.moc"
