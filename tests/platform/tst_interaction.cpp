#include "platform/interaction.h"
#include "support/scriptedinteraction.h"
#include "support/testmain.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Qt's own save dialog, in front, and its name field. Anything else in
// front is closed, so that the test fails and goes on.
QFileDialog *openSaveDialog(QLineEdit **name)
{
    // Gives null, with *name set to null, unless the front widget is a QFileDialog holding a child
    // named fileNameEdit.
    QWidget *modal = QApplication::activeModalWidget();
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!*name) {
        // Closing the stray window ends that modal call, so the test reaches its checks and
        // reports instead of hanging.
        if (modal)
            modal->close();
        return nullptr;
    }
    return dialog;
}

} // namespace

class InteractionTest : public QObject
{
    Q_OBJECT

private slots:
    void scriptedSeamRecordsAndAnswers();
    void scriptedSeamRestoresPrevious();
    void qtAlertShowsPlainText_data();
    void qtAlertShowsPlainText();
    void qtSaveDialogAddsTheDefaultSuffix_data();
    void qtSaveDialogAddsTheDefaultSuffix();
    void qtSaveDialogAsksBeforeReplacingTheSuffixedFile();
    void qtAlertOverItsWindow();
};

void InteractionTest::scriptedSeamRecordsAndAnswers()
{
    // While alive, the scripted seam is what interaction() returns, and queued answers are handed
    // out in the order given.
    ScriptedInteraction seam;
    seam.answer(2);
    seam.answer(QStringLiteral("/tmp/a.loan"));
    seam.answer(false);

    AlertSpec spec;
    spec.iconKind = 3;
    spec.title = QStringLiteral("Caution");
    spec.message = QStringLiteral("Save changes?");
    spec.actionCaption = QStringLiteral("Save");
    QCOMPARE(interaction().alert(spec), 2);
    QCOMPARE(interaction().saveFileName(nullptr, QStringLiteral("Save"), QStringLiteral("*.loan"),
                                        QStringLiteral("untitled.loan")),
             QStringLiteral("/tmp/a.loan"));
    QCOMPARE(interaction().openUrl(QUrl(QStringLiteral("https://example.org/a b"))), false);
    interaction().beep();
    // With the queue empty: the action button, a cancelled dialog, success.
    QCOMPARE(interaction().alert(spec), 1);
    QCOMPARE(interaction().openFileName(nullptr, {}, {}, {}), QString());
    QCOMPARE(interaction().openFile(QStringLiteral("/x")), true);

    // Every call, beep included, is logged by kind in the order made.
    QCOMPARE(seam.kinds(), QStringList({"alert", "saveFileName", "openUrl", "beep", "alert",
                                        "openFileName", "openFile"}));
    QCOMPARE(seam.calls().at(0).alert.iconKind, 3);
    // texts holds a call's string arguments in order, so index 2 is the default name.
    QCOMPARE(seam.calls().at(1).texts.at(2), QStringLiteral("untitled.loan"));
    // The URL is logged in encoded form, its space becoming %20.
    QCOMPARE(seam.calls().at(2).texts.at(0), QStringLiteral("https://example.org/a%20b"));
}

void InteractionTest::scriptedSeamRestoresPrevious()
{
    // Scripted seams nest: each installs itself and, when destroyed, restores the seam it
    // replaced.
    Interaction *outer = nullptr;
    {
        ScriptedInteraction first;
        outer = &interaction();
        {
            ScriptedInteraction second;
            QCOMPARE(&interaction(), static_cast<Interaction *>(&second));
        }
        QCOMPARE(&interaction(), outer);
    }
    // With no scripted seam left, interaction() falls back to the Qt implementation.
    QVERIFY(dynamic_cast<QtInteraction *>(&interaction()) != nullptr);
}

void InteractionTest::qtAlertShowsPlainText_data()
{
    QTest::addColumn<bool>("showCancel");
    QTest::addColumn<bool>("showAlternate");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("expected");

    // Each row presses a button by caption. alert returns 1 for the action, 0 for cancel and 2 for
    // the alternate.
    QTest::newRow("action") << true << true << "Do it" << 1;
    QTest::newRow("cancel") << true << true << "Stop" << 0;
    QTest::newRow("alternate") << true << true << "Other" << 2;
    // Hidden cancel and alternate buttons are not added to the box at all.
    QTest::newRow("action alone") << false << false << "Do it" << 1;
}

void InteractionTest::qtAlertShowsPlainText()
{
    QFETCH(bool, showCancel);
    QFETCH(bool, showAlternate);
    QFETCH(QString, press);
    QFETCH(int, expected);

    AlertSpec spec;
    spec.iconKind = 2;
    spec.title = QStringLiteral("Error");
    // Message and explanation carry markup that must show as typed, not be rendered.
    spec.message = QStringLiteral("<b>main</b>");
    spec.explanation = QStringLiteral("<i>explained</i>");
    spec.actionCaption = QStringLiteral("Do it");
    spec.cancelCaption = QStringLiteral("Stop");
    spec.alternateCaption = QStringLiteral("Other");
    spec.cancelVisible = showCancel;
    spec.alternateVisible = showAlternate;

    QStringList formats;
    QStringList buttons;
    // Fires once the box's event loop is running, and finds the box as the active modal widget.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QLabel *label : box->findChildren<QLabel *>()) {
            // Only labels showing the markup are checked, and the comparison below expects exactly
            // two of them, both plain text.
            if (label->text().contains(QLatin1Char('<')))
                formats << QString::number(int(label->textFormat()));
        }
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        // Clicking the matching button closes the box and gives alert its result.
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == press)
                button->click();
        }
    });
    QtInteraction qt;
    QCOMPARE(qt.alert(spec), expected);
    QCOMPARE(formats, QStringList({QString::number(int(Qt::PlainText)), QString::number(int(Qt::PlainText))}));
    // One button for the action plus one for each optional button that is visible.
    QCOMPARE(buttons.size(), 1 + int(showCancel) + int(showAlternate));
}

void InteractionTest::qtSaveDialogAddsTheDefaultSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("chosen");
    // The suffix is added only when the typed name lacks it, and not at all when the suffix is
    // empty.
    QTest::newRow("a bare name gets it") << "budget" << "loan" << "budget.loan";
    QTest::newRow("with it already") << "budget.loan" << "loan" << "budget.loan";
    QTest::newRow("export") << "schedule" << "txt" << "schedule.txt";
    QTest::newRow("no default suffix") << "budget" << "" << "budget";
}

void InteractionTest::qtSaveDialogAddsTheDefaultSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, suffix);
    QFETCH(QString, chosen);

    // The real dialog (Qt's own on the offscreen screen): the user types a
    // name and accepts.
    QTemporaryDir folder;
    QString startFolder;
    QTimer::singleShot(0, this, [&] {
        QLineEdit *name = nullptr;
        QFileDialog *dialog = openSaveDialog(&name);
        if (!dialog)
            return;
        // Recorded to prove the dialog opened in the folder of the default path.
        startFolder = dialog->directory().absolutePath();
        name->setText(typed);
        static_cast<QDialog *>(dialog)->accept(); // the dialog's own Save button
    });
    QtInteraction qt;
    const QString answer = qt.saveFileName(nullptr, QStringLiteral("Save"), QStringLiteral("Brellum Documents (*.loan)"),
                                           QDir(folder.path()).filePath(QStringLiteral("untitled.loan")), suffix);
    QCOMPARE(startFolder, QDir(folder.path()).absolutePath());
    // The answer is the full path inside that folder, suffixed as the row expects.
    QCOMPARE(answer, QDir(folder.path()).filePath(chosen));
}

void InteractionTest::qtSaveDialogAsksBeforeReplacingTheSuffixedFile()
{
    // "budget" typed where "budget.loan" exists: the dialog asks about
    // "budget.loan" before anything is chosen; the user declines and cancels.
    QTemporaryDir folder;
    QFile existing(QDir(folder.path()).filePath(QStringLiteral("budget.loan")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    // Read back to prove saveFileName asked for Qt's own dialog and not the native one.
    bool nativeRefused = false;
    QString question;
    QTimer::singleShot(0, this, [&] {
        QLineEdit *name = nullptr;
        QFileDialog *dialog = openSaveDialog(&name);
        if (!dialog)
            return;
        nativeRefused = dialog->testOption(QFileDialog::DontUseNativeDialog);
        name->setText(QStringLiteral("budget"));
        // Queued from inside the dialog, so it runs once the replace question is up. Rejecting the
        // box answers No.
        QTimer::singleShot(0, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                question = box->text();
                box->reject();
            }
        });
        static_cast<QDialog *>(dialog)->accept(); // asks, and stays open on No
        // After No the dialog is still open, so reject cancels it and saveFileName returns an
        // empty string.
        static_cast<QDialog *>(dialog)->reject();
    });
    QtInteraction qt;
    const QString answer = qt.saveFileName(nullptr, QString(), QStringLiteral("Brellum Documents (*.loan)"),
                                           QDir(folder.path()).filePath(QStringLiteral("untitled.loan")),
                                           QStringLiteral("loan"));
    QVERIFY(nativeRefused);
    // The question names the file with the suffix added, not the bare name typed.
    QVERIFY2(question.contains(QLatin1String("budget.loan")), qPrintable(question));
    QCOMPARE(answer, QString());
}

void InteractionTest::qtAlertOverItsWindow()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // About a window: over it and modal to it alone. About nothing in
    // particular: no parent, modal to the whole program.
    for (QWidget *about : {&window, static_cast<QWidget *>(nullptr)}) {
        AlertSpec spec;
        spec.title = QStringLiteral("Caution");
        spec.message = QStringLiteral("Save?");
        spec.actionCaption = QStringLiteral("Save");
        spec.window = about;
        // Starts at the window, so the check below proves the parent was really read from the box,
        // null included.
        QWidget *parent = &window;
        Qt::WindowModality modality = Qt::NonModal;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            parent = box->parentWidget();
            modality = box->windowModality();
            // Clicking the first button closes the box; the check below expects that button to be
            // the action.
            box->buttons().first()->click();
        });
        QtInteraction qt;
        QCOMPARE(qt.alert(spec), 1);
        QCOMPARE(parent, about);
        QCOMPARE(modality, about ? Qt::WindowModal : Qt::ApplicationModal);
    }
}

BRELLUM_TEST(InteractionTest)
#include "tst_interaction.moc"
