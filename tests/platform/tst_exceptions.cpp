/*
 * Checks the exception reporting helpers. catchUnexpected runs a step, catches the program's own
 * exception types and the standard ones mapped onto them, reports the kind in a chosen style and
 * returns whether the step completed. guardEntry catches anything thrown. Reports show up as
 * message boxes recorded by ScriptedInteraction or as calls to the logger set with
 * Exceptions::setLogger, and nonNull and at throw these same types on bad input.
 */
#include "platform/exceptions.h"
#include "support/scriptedinteraction.h"
#include "support/testmain.h"

#include <QtTest>

#include <memory>
#include <stdexcept>

class ExceptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void reportStyles_data();
    void reportStyles();
    void otherExceptionsPassOn();
    void stepsAfterTheFailureAreSkipped();
    void entryGuardStopsEverything();
    void nonNullAndAt();
};

namespace {
using Thrower = std::function<void()>;
}
// Lets a std::function be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(Thrower)

void ExceptionsTest::reportStyles_data()
{
    QTest::addColumn<Thrower>("thrower");
    QTest::addColumn<QString>("kind");

    // kind is the text the report names. The std::out_of_range and std::bad_cast rows expect the
    // same texts as OutOfBounds and IllegalCast.
    QTest::newRow("nil object") << Thrower([] { throw NilObjectException(); }) << "Nil Object Exception";
    QTest::newRow("out of bounds") << Thrower([] { throw OutOfBoundsException(); }) << "Out of Bounds Exception";
    QTest::newRow("type mismatch") << Thrower([] { throw TypeMismatchException(); }) << "Type Mismatch Exception";
    QTest::newRow("illegal cast") << Thrower([] { throw IllegalCastException(); }) << "Illegal cast Exception";
    QTest::newRow("stack overflow") << Thrower([] { throw StackOverflowException(); }) << "Stack overflow Exception";
    QTest::newRow("std::out_of_range") << Thrower([] { throw std::out_of_range("x"); }) << "Out of Bounds Exception";
    QTest::newRow("std::bad_cast") << Thrower([] { throw std::bad_cast(); }) << "Illegal cast Exception";
}

void ExceptionsTest::reportStyles()
{
    QFETCH(Thrower, thrower);
    QFETCH(QString, kind);

    ScriptedInteraction seam;
    QStringList logged;
    // The logger captures logged by reference, so it is reset at the end before logged goes out of
    // scope.
    Exceptions::setLogger([&](const QString &place, const QString &text) { logged << place << text; });

    // LineBreak puts the kind on a new line after the place, Blank after a space, and Log sends
    // place and kind to the logger without a box. That gives two boxes and one log entry.
    QVERIFY(!catchUnexpected(QStringLiteral("[Prefs_Load]"), ExceptionReport::LineBreak, thrower));
    QVERIFY(!catchUnexpected(QStringLiteral("[EnableMenuItem]"), ExceptionReport::Blank, thrower));
    QVERIFY(!catchUnexpected(QStringLiteral("[ShowDialog]"), ExceptionReport::Log, thrower));

    const auto boxes = seam.callsOf(QStringLiteral("messageBox"));
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0).texts.at(0), QStringLiteral("[Prefs_Load]\n") + kind);
    QCOMPARE(boxes.at(1).texts.at(0), QStringLiteral("[EnableMenuItem] ") + kind);
    QCOMPARE(logged, QStringList({QStringLiteral("[ShowDialog]"), kind}));
    Exceptions::setLogger({});
}

void ExceptionsTest::otherExceptionsPassOn()
{
    ScriptedInteraction seam;
    bool passed = false;
    try {
        // runtime_error is not a handled kind: it leaves catchUnexpected without any report and
        // reaches the caller.
        catchUnexpected(QStringLiteral("[Open]"), ExceptionReport::LineBreak,
                        [] { throw std::runtime_error("disk on fire"); });
    } catch (const std::runtime_error &) {
        passed = true;
    }
    QVERIFY(passed);
    QCOMPARE(seam.calls().size(), 0);
}

void ExceptionsTest::stepsAfterTheFailureAreSkipped()
{
    ScriptedInteraction seam;
    QStringList steps;
    const bool completed = catchUnexpected(QStringLiteral("[Prefs_Save]"), ExceptionReport::LineBreak, [&] {
        steps << QStringLiteral("one");
        // The throw ends the step, so "two" is never added and catchUnexpected returns false.
        throw TypeMismatchException();
        steps << QStringLiteral("two");
    });
    QVERIFY(!completed);
    QCOMPARE(steps, QStringList{QStringLiteral("one")});
    // A step that completes makes catchUnexpected return true.
    QVERIFY(catchUnexpected(QStringLiteral("[x]"), ExceptionReport::Log, [] {}));
}

void ExceptionsTest::entryGuardStopsEverything()
{
    ScriptedInteraction seam;
    QVERIFY(!guardEntry([] { throw std::runtime_error("boom"); }));
    // guardEntry catches even a thrown int; each failure shows one box and returns false.
    QVERIFY(!guardEntry([] { throw 42; }));
    QVERIFY(!guardEntry([] { throw NilObjectException(); }));
    QVERIFY(guardEntry([] {}));

    const auto boxes = seam.callsOf(QStringLiteral("messageBox"));
    QCOMPARE(boxes.size(), 3);
    QVERIFY(boxes.at(0).texts.at(0).contains(QStringLiteral("boom")));
    // The thrown int carries no message, so its box reads Unknown exception.
    QVERIFY(boxes.at(1).texts.at(0).contains(QStringLiteral("Unknown exception")));
    QVERIFY(boxes.at(2).texts.at(0).contains(QStringLiteral("Nil Object Exception")));
}

void ExceptionsTest::nonNullAndAt()
{
    int value = 3;
    QCOMPARE(Exceptions::nonNull(&value), &value);
    QVERIFY_THROWS_EXCEPTION(NilObjectException, Exceptions::nonNull(static_cast<int *>(nullptr)));

    QList<int> list{1, 2, 3};
    QCOMPARE(Exceptions::at(list, 2), 3);
    // at returns a reference into the list, so assigning through it changes the first element.
    Exceptions::at(list, 0) = 9;
    QCOMPARE(list.first(), 9);
    // Index 3 equals the size and -1 is negative, and both throw OutOfBoundsException.
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, Exceptions::at(list, 3));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, Exceptions::at(list, -1));
}

BRELLUM_TEST(ExceptionsTest)
#include "tst_exceptions.moc"
