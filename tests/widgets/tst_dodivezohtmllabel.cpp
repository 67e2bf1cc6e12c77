/*
 * Checks DodivezoHTMLLabel as a widget: its defaults and setters, when it repaints, how a paint
 * turns the set text into prepared rows and link records, and how presses and moves are matched
 * against those records. CountingLabel counts paints and can fake a display density.
 * paintedLinks() shows the label, waits for it to be exposed and paints it synchronously, so
 * Links() then holds that paint's records. Expected positions are measured through LabelFonts, and
 * ScriptedInteraction counts calls such as openUrl and messageBox.
 */
#include "labelfonts.h"
#include "platform/exceptions.h"
#include "support/scriptedinteraction.h"
#include "support/testmain.h"
#include "widgets/dodivezohtmllabel.h"

#include <QMouseEvent>
#include <QtTest>

#include <cmath>

namespace {

// A label that counts its paints and can pretend to sit on a display of
// another density.
class CountingLabel : public DodivezoHTMLLabel
{
public:
    // Raised on each paintEvent; tests set it to 0 and then read how many paints followed.
    int paints = 0;
    double scale = 0.0; // 0: the display's own

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        DodivezoHTMLLabel::paintEvent(event);
    }
    // Any positive scale overrides the display's factor; 0 or below falls back to the label's own.
    double scaleFactor() const override
    {
        return scale > 0.0 ? scale : DodivezoHTMLLabel::scaleFactor();
    }
};

// Moves carry no button and other types carry the left one, so a move never looks like a drag. The
// event is sent rather than posted, so the label's handler and any signal it emits have run before
// this returns.
void sendMouse(QWidget *widget, QEvent::Type type, QPointF at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

QPointF middleOf(const LinkRecord &link)
{
    // Centre of the record's box; for example X1 10 and X2 40 give x 25.
    return QPointF((link.X1 + link.X2) / 2, (link.Y1 + link.Y2) / 2);
}

} // namespace

class DodivezoHTMLLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaults();
    void spacingsAsStored_data();
    void spacingsAsStored();
    void settersAskForARepaint_data();
    void settersAskForARepaint();
    void textStaysAsSetUntilAPaintPreparesIt();
    void labelWithoutAreaDrawsNothing_data();
    void labelWithoutAreaDrawsNothing();
    void pictureFollowsTheDensity_data();
    void pictureFollowsTheDensity();
    void pressOnALinkReportsIt_data();
    void pressOnALinkReportsIt();
    void pressAwayOrBeforeThePaintReportsNothing();
    void recordsOfThePreviousPaintServeUntilTheNext();
    void cursorFollowsTheLinks();
    void partialRepaintDrawsEverything();
    void openIsRaisedOnce();
    void failingHandlerIsStoppedAtTheLabel();
    void densityChangeRepaintsAtOnce();

private:
    QList<LinkRecord> paintedLinks(CountingLabel &label);
};

void DodivezoHTMLLabelTest::initTestCase()
{
    // Skipping here skips every test in the class, since all expected sizes are measured in
    // DejaVu.
    if (!LabelFonts::install())
        QSKIP("DejaVu fonts (fonts-dejavu-core) are not installed");
}

QList<LinkRecord> DodivezoHTMLLabelTest::paintedLinks(CountingLabel &label)
{
    label.show();
    // Returns an empty list when the window never appears, so the caller's size check fails.
    if (!QTest::qWaitForWindowExposed(&label))
        return {};
    // repaint() paints at once, so Links() below holds the records of this paint.
    label.repaint();
    return label.Links();
}

void DodivezoHTMLLabelTest::defaults()
{
    DodivezoHTMLLabel label;
    QCOMPARE(label.CharacterSpacing(), 1.0);
    QCOMPARE(label.LineSpacing(), 1.0);
    QCOMPARE(label.LinkColor(), QColor(0, 0, 0));
    QCOMPARE(label.Text(), QString());
    QCOMPARE(label.WorkText(), QString());
    QCOMPARE(label.TextAlign(), 0);
    QCOMPARE(label.TextAlignVertical(), DodivezoHTMLLabel::VerticalAlignments::Top);
    QVERIFY(label.Links().isEmpty());
    QCOMPARE(label.focusPolicy(), Qt::NoFocus);
}

void DodivezoHTMLLabelTest::spacingsAsStored_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("lineSpacing");
    QTest::addColumn<double>("characterSpacing");
    // Line spacing under 1 reads back as 1 (0.5 and -2 both become 1), while character spacing
    // keeps any value, negatives included.
    QTest::newRow("0.5") << 0.5 << 1.0 << 0.5;
    QTest::newRow("1.0") << 1.0 << 1.0 << 1.0;
    QTest::newRow("2.5") << 2.5 << 2.5 << 2.5;
    QTest::newRow("negative") << -2.0 << 1.0 << -2.0;
}

void DodivezoHTMLLabelTest::spacingsAsStored()
{
    QFETCH(double, value);
    QFETCH(double, lineSpacing);
    QFETCH(double, characterSpacing);
    DodivezoHTMLLabel label;
    label.setLineSpacing(value);
    label.setCharacterSpacing(value);
    QCOMPARE(label.LineSpacing(), lineSpacing);
    QCOMPARE(label.CharacterSpacing(), characterSpacing);
    // NaN is not kept. It reads back as 1 even in the row where 2.5 was stored just before.
    label.setLineSpacing(std::nan(""));
    QCOMPARE(label.LineSpacing(), 1.0);
}

void DodivezoHTMLLabelTest::settersAskForARepaint_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<bool>("atOnce");
    // atOnce means the setter paints before returning; otherwise the paint waits for the event
    // loop.
    QTest::newRow("CharacterSpacing") << "CharacterSpacing" << true;
    QTest::newRow("LineSpacing") << "LineSpacing" << true;
    QTest::newRow("LinkColor") << "LinkColor" << true;
    QTest::newRow("Text") << "Text" << false;
    QTest::newRow("TextAlign") << "TextAlign" << false;
    QTest::newRow("TextAlignVertical") << "TextAlignVertical" << false;
}

// Setting a property to the value it already has still repaints: at once
// for the spacings and the link colour, at the next update for the others.
void DodivezoHTMLLabelTest::settersAskForARepaint()
{
    QFETCH(QString, property);
    QFETCH(bool, atOnce);
    CountingLabel label;
    label.resize(80, 30);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QTRY_VERIFY(label.paints > 0);
    // Lets any paint still queued from showing land before the count is cleared, so only the
    // setter's paints are counted.
    QTest::qWait(20);
    label.paints = 0;

    // Reads the property and writes it back by name through Qt's property system, so the value
    // written is the one it already holds.
    const QVariant same = label.property(property.toLatin1());
    QVERIFY(label.setProperty(property.toLatin1(), same));
    // Read before the event loop runs: 1 means the setter painted itself, 0 means it only queued
    // an update.
    QCOMPARE(label.paints, atOnce ? 1 : 0);
    // Runs the event loop until the queued paint arrives or the wait times out.
    QTRY_VERIFY(label.paints >= 1);
}

void DodivezoHTMLLabelTest::textStaysAsSetUntilAPaintPreparesIt()
{
    CountingLabel label;
    label.resize(120, 60);
    const QString text = QStringLiteral("one<br>two\r\nthree<BR/><br>");
    label.setText(text);
    QCOMPARE(label.Text(), text);
    QCOMPARE(label.WorkText(), text);
    paintedLinks(label);
    QCOMPARE(label.Text(), text);
    // Traced: each <br> becomes a newline, \r\n is dropped so that "two" and "three" run together,
    // and the two breaks after "three" give a row holding one blank, so the text ends in "\n \n".
    QCOMPARE(label.WorkText(), QStringLiteral("one\ntwothree\n \n"));
    // Built from the text as set each time: preparing again changes nothing.
    label.PrepText();
    QCOMPARE(label.WorkText(), QStringLiteral("one\ntwothree\n \n"));
}

void DodivezoHTMLLabelTest::labelWithoutAreaDrawsNothing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("0 wide") << QSize(0, 20);
    QTest::newRow("0 high") << QSize(20, 0);
}

void DodivezoHTMLLabelTest::labelWithoutAreaDrawsNothing()
{
    QFETCH(QSize, size);
    CountingLabel label;
    label.setText(QStringLiteral("<a href=u>x</a>"));
    // Seeds a stale record, with fields in the order X1, X2, Y1, Y2, URL, Row, so the test can see
    // it cleared.
    label.setLinks({LinkRecord{0, 10, 0, 10, QStringLiteral("old"), 0}});
    label.resize(size);
    // Rendered without showing the label. An empty area gives a null picture, drops the old
    // records and leaves the text unprepared.
    QVERIFY(label.renderPicture().isNull());
    QVERIFY(label.Links().isEmpty());
    QCOMPARE(label.WorkText(), label.Text());
}

void DodivezoHTMLLabelTest::pictureFollowsTheDensity_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("points");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("scale 1") << 1.0 << QSize(32, 32) << QSize(32, 32);
    QTest::newRow("scale 2") << 2.0 << QSize(32, 32) << QSize(64, 64);
    // The pixel size is the point size times the scale, cut down: 33 × 1.5 = 49.5 gives 49, and 20
    // × 1.5 = 30.
    QTest::newRow("scale 1.5 truncates") << 1.5 << QSize(33, 20) << QSize(49, 30);
}

void DodivezoHTMLLabelTest::pictureFollowsTheDensity()
{
    QFETCH(double, scale);
    QFETCH(QSize, points);
    QFETCH(QSize, pixels);
    CountingLabel label;
    label.scale = scale;
    label.resize(points);
    label.setText(QStringLiteral("x"));
    QCOMPARE(label.renderPicture().size(), pixels);
}

void DodivezoHTMLLabelTest::pressOnALinkReportsIt_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("scale 1") << 1.0;
    QTest::newRow("scale 2") << 2.0;
}

void DodivezoHTMLLabelTest::pressOnALinkReportsIt()
{
    QFETCH(double, scale);
    ScriptedInteraction seam;
    CountingLabel label;
    label.scale = scale;
    label.resize(200, 60);
    label.setText(QStringLiteral("Read <a href='https://example.org/help'>the help</a> first"));
    const QList<LinkRecord> links = paintedLinks(label);
    QCOMPARE(links.size(), 1);
    // Records stay in points whatever the density.
    const double start = LabelFonts::advance(QStringLiteral("Read "), LabelFonts::font(12 * scale)) / scale;
    QCOMPARE(links.at(0).X1, start);

    QSignalSpy spy(&label, &DodivezoHTMLLabel::LinkClick);
    sendMouse(&label, QEvent::MouseButtonPress, middleOf(links.at(0)));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("https://example.org/help"));
    // The label itself opens nothing.
    QCOMPARE(seam.count(QStringLiteral("openUrl")), 0);
}

void DodivezoHTMLLabelTest::pressAwayOrBeforeThePaintReportsNothing()
{
    CountingLabel label;
    label.resize(200, 60);
    label.setText(QStringLiteral("<a href=u>link</a> text"));
    QSignalSpy spy(&label, &DodivezoHTMLLabel::LinkClick);
    sendMouse(&label, QEvent::MouseButtonPress, QPointF(3, 3)); // never painted
    QCOMPARE(spy.size(), 0);

    const QList<LinkRecord> links = paintedLinks(label);
    QCOMPARE(links.size(), 1);
    // One point past the right edge, then one point past the bottom: neither lies inside the box.
    sendMouse(&label, QEvent::MouseButtonPress, QPointF(links.at(0).X2 + 1, 3));
    sendMouse(&label, QEvent::MouseButtonPress, QPointF(3, links.at(0).Y2 + 1));
    QCOMPARE(spy.size(), 0);
    // The bottom-right corner itself counts, since the box edges are inclusive.
    sendMouse(&label, QEvent::MouseButtonPress, QPointF(links.at(0).X2, links.at(0).Y2));
    QCOMPARE(spy.size(), 1);
}

void DodivezoHTMLLabelTest::recordsOfThePreviousPaintServeUntilTheNext()
{
    CountingLabel label;
    label.resize(200, 60);
    label.setText(QStringLiteral("<a href=old>link</a>"));
    const QList<LinkRecord> links = paintedLinks(label);
    QCOMPARE(links.size(), 1);

    // setText() only queues a repaint, so until that repaint runs the old records still answer
    // presses.
    label.setText(QStringLiteral("plain"));
    QSignalSpy spy(&label, &DodivezoHTMLLabel::LinkClick);
    sendMouse(&label, QEvent::MouseButtonPress, middleOf(links.at(0)));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("old"));

    // Waits for the queued paint, which finds no link in "plain" and clears the records, so the
    // same press then reports nothing.
    QTRY_VERIFY(label.Links().isEmpty());
    sendMouse(&label, QEvent::MouseButtonPress, middleOf(links.at(0)));
    QCOMPARE(spy.size(), 1);
}

void DodivezoHTMLLabelTest::cursorFollowsTheLinks()
{
    CountingLabel label;
    label.resize(200, 60);
    label.setText(QStringLiteral("<a href=u>link</a> and plain text"));
    const QList<LinkRecord> links = paintedLinks(label);
    QCOMPARE(links.size(), 1);
    // Tracking is on, so moves made without a pressed button still reach the label.
    QVERIFY(label.hasMouseTracking());

    sendMouse(&label, QEvent::MouseMove, middleOf(links.at(0)));
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    sendMouse(&label, QEvent::MouseMove, QPointF(links.at(0).X1 + 1, links.at(0).Y1 + 1));
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    sendMouse(&label, QEvent::MouseMove, QPointF(links.at(0).X2 + 5, 3));
    QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
}

void DodivezoHTMLLabelTest::partialRepaintDrawsEverything()
{
    CountingLabel label;
    label.resize(200, 80);
    label.setText(QStringLiteral("<a href=top>top</a><br><br><br><a href=bottom>bottom</a>"));
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    // Clears the records so that only the partial paint below can fill them.
    label.setLinks({});
    // Only a 4×4 corner is dirty, yet both links are recorded, so the whole text is laid out on
    // any paint. "bottom" sits on row 3 because three breaks put two blank rows between it and
    // "top".
    label.repaint(QRect(0, 0, 4, 4));
    QCOMPARE(label.Links().size(), 2);
    QCOMPARE(label.Links().at(1).URL, QStringLiteral("bottom"));
    QCOMPARE(label.Links().at(1).Row, 3);
}

void DodivezoHTMLLabelTest::openIsRaisedOnce()
{
    CountingLabel label;
    QSignalSpy spy(&label, &DodivezoHTMLLabel::Open);
    label.show();
    // Open is emitted on the first show only; hiding and showing again adds nothing.
    QCOMPARE(spy.size(), 1);
    label.hide();
    label.show();
    QCOMPARE(spy.size(), 1);
}

void DodivezoHTMLLabelTest::failingHandlerIsStoppedAtTheLabel()
{
    ScriptedInteraction seam;
    CountingLabel label;
    label.resize(200, 60);
    label.setText(QStringLiteral("<a href=u>link</a>"));
    const QList<LinkRecord> links = paintedLinks(label);
    QCOMPARE(links.size(), 1);
    // Both ends live on one thread, so the throw happens inside the label's own emit during the
    // press below.
    connect(&label, &DodivezoHTMLLabel::LinkClick, &label, [](const QString &) {
        throw NilObjectException();
    });
    sendMouse(&label, QEvent::MouseButtonPress, middleOf(links.at(0)));
    // The label catches the exception and shows one message box, and nothing reaches the test.
    QCOMPARE(seam.count(QStringLiteral("messageBox")), 1);
}

void DodivezoHTMLLabelTest::densityChangeRepaintsAtOnce()
{
    CountingLabel label;
    label.resize(60, 20);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QTRY_VERIFY(label.paints > 0);
    label.paints = 0;
    // Sent synchronously and checked without running the event loop, so the label must repaint
    // while it handles the event.
    QEvent change(QEvent::ScreenChangeInternal);
    QCoreApplication::sendEvent(&label, &change);
    QVERIFY(label.paints >= 1);
}

BRELLUM_TEST(DodivezoHTMLLabelTest)
#include "tst_dodivezohtmllabel.moc"
