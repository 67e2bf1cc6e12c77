#include "docfixture.h"

#include "app/mainapp.h"
#include "app/preferencesformat.h"
#include "documents/loandocument.h"
#include "documents/loandocumentfile.h"
#include "loan/cents.h"
#include "loan/dlg_loan.h"
#include "loan/loansolver.h"
#include "loan/schedulemodel.h"
#include "menus/crecentmenuitem.h"
#include "menus/menu.h"
#include "platform/anchors.h"
#include "platform/commandrouter.h"
#include "platform/exceptions.h"
#include "platform/numberreading.h"
#include "platform/screens.h"
#include "support/testmain.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QtTest>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A complete document of a five-year loan, written by the program's own
// writer; rows of the table below add lines after it (the last line of a
// key wins).
QByteArray baseDocument()
{
    LoanDocument document;
    document.left = 300;
    document.top = 200;
    document.amountText = QStringLiteral("10,000.00");
    document.interestText = QStringLiteral("6.00");
    document.yearsText = QStringLiteral("5.00");
    document.interestType = 0;
    document.termsYear = 12;
    document.compounding = 12;
    document.startDayText = QStringLiteral("15");
    document.startMonth = 2;
    document.startYearText = QStringLiteral("2026");
    return LoanDocumentFormat::write(document);
}

// What a window shows of its loan: its inputs, the instalment and every
// cell of the schedule, as text.
QStringList shownLoan(const Dlg_Loan *w)
{
    QStringList shown{w->ImportePrestadoField()->text(),
                      w->InteresField()->text(),
                      w->AnosField()->text(),
                      QString::number(w->Popup_InterestType()->currentIndex()),
                      QString::number(w->Popup_Period()->currentIndex()),
                      QString::number(w->TermsYear),
                      QString::number(w->Popup_Compounding()->currentIndex()),
                      QString::number(w->Compounding),
                      w->ED_StartDay()->text(),
                      QString::number(w->Popup_StartMonth()->currentIndex()),
                      w->ED_StartYear()->text(),
                      w->ImportePlazoField()->text()};
    const ScheduleModel *schedule = w->scheduleModel();
    for (int row = 0; row < schedule->rowCount(); ++row) {
        for (int column = 0; column < schedule->columnCount(); ++column)
            shown << schedule->index(row, column).data().toString();
    }
    return shown;
}

QStringList visibleWindowMenuTexts()
{
    QStringList texts;
    for (QAction *action : Menu::instance().WindowMenu()->actions()) {
        if (action->isVisible() && MenuItems::tag(action).isValid())
            texts << MenuItems::text(action);
    }
    return texts;
}

// While it lives, this thread opens files with the rights of the user
// "nobody" (its file-system user), when asked to and when the test runs as
// the superuser, who could otherwise read any file. Other accounts keep
// their own rights, which a file without read permission already refuses.
class OrdinaryUserFiles
{
public:
    explicit OrdinaryUserFiles(bool wanted)
    {
        if (!wanted || ::geteuid() != 0)
            return;
        ::setfsuid(65534);
        m_switched = true;
        m_ready = int(::setfsuid(uid_t(-1))) == 65534;
    }
    ~OrdinaryUserFiles()
    {
        if (m_switched)
            ::setfsuid(0);
    }
    OrdinaryUserFiles(const OrdinaryUserFiles &) = delete;
    OrdinaryUserFiles &operator=(const OrdinaryUserFiles &) = delete;

    bool ready() const { return m_ready; }

private:
    bool m_switched = false;
    bool m_ready = true;
};

[[noreturn]] void throwKind(int kind)
{
    switch (kind) {
    case 0:
        throw NilObjectException();
    case 1:
        throw OutOfBoundsException();
    case 2:
        throw TypeMismatchException();
    case 3:
        throw IllegalCastException();
    default:
        throw StackOverflowException();
    }
}

} // namespace

class OpeningWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openedDocumentFillsTheWindow_data();
    void openedDocumentFillsTheWindow();
    void unreadableDocument_data();
    void unreadableDocument();
    void failedReadingLeavesNoWindow_data();
    void failedReadingLeavesNoWindow();
    void savedLoanSurvivesCloseAndOpen();
    void solvedTermSurvivesSaveAndOpen_data();
    void solvedTermSurvivesSaveAndOpen();
    void typedNumbersSurviveSaveAndOpen();
    void documentKeepsTheFormArea();
    void documentWindowStaysOnScreen_data();
    void documentWindowStaysOnScreen();
    void openFromRecentDocuments();
};

void OpeningWindowTest::init()
{
    Screens::setOverride(QList<ScreenRecord>{{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)}});
}

void OpeningWindowTest::cleanup()
{
    LoanDocumentFile::setOpenFault({});
    Screens::setOverride(std::nullopt);
}

void OpeningWindowTest::openedDocumentFillsTheWindow_data()
{
    QTest::addColumn<QByteArray>("extraLines");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("interestType");
    QTest::addColumn<int>("periodRow"); // -1: where a new window has it
    QTest::addColumn<int>("termsYear");
    QTest::addColumn<int>("compoundingRow");
    QTest::addColumn<int>("compounding");
    QTest::addColumn<bool>("compoundingEnabled");
    QTest::addColumn<int>("payments");

    QTest::newRow("as written") << QByteArray() << "10,000.00" << 0 << 2 << 12 << 3 << 12 << true << 60;
    QTest::newRow("24 payments a year") << QByteArray("Loan_TimesYear\t24\n") << "10,000.00" << 0 << 7 << 24
                                        << 3 << 12 << true << 120;
    QTest::newRow("continuous compounding") << QByteArray("Loan_Compounding\t365\n") << "10,000.00" << 0 << 2
                                            << 12 << 0 << 365 << true << 60;
    QTest::newRow("compounded interest") << QByteArray("Loan_InterestType\t2\n") << "10,000.00" << 2 << 2 << 12
                                         << 3 << 12 << false << 60;
    QTest::newRow("7 payments, no row for it") << QByteArray("Loan_TimesYear\t7\n") << "10,000.00" << 0 << -1
                                               << 7 << 3 << 12 << true << 35;
    // Frequencies the loan cannot be worked out with: the window opens, and
    // the quiet recomputation finds the input incomplete.
    QTest::newRow("no payments a year") << QByteArray("Loan_TimesYear\t0\n") << "10,000.00" << 0 << 2 << 0 << 3
                                        << 12 << true << 0;
    QTest::newRow("two billion payments a year") << QByteArray("Loan_TimesYear\t2000000000\n") << "10,000.00" << 0
                                                 << 2 << 2000000000 << 3 << 12 << true << 0;
    QTest::newRow("negative compounding") << QByteArray("Loan_Compounding\t-12\n") << "10,000.00" << 0 << 2 << 12
                                          << 3 << -12 << true << 0;
    QTest::newRow("another locale's amount, CRLF")
        << QByteArray("Loan_Amount\t1.234.567,89\r\nloan_interest\t6,5\r\n") << "1,234,567.89" << 0 << 2 << 12 << 3
        << 12 << true << 60;
}

void OpeningWindowTest::openedDocumentFillsTheWindow()
{
    QFETCH(QByteArray, extraLines);
    QFETCH(QString, amount);
    QFETCH(int, interestType);
    QFETCH(int, periodRow);
    QFETCH(int, termsYear);
    QFETCH(int, compoundingRow);
    QFETCH(int, compounding);
    QFETCH(bool, compoundingEnabled);
    QFETCH(int, payments);

    DocFixture fixture;
    // A new window first, to know where a pop-up stands by default.
    const int defaultPeriodRow = fixture.newWindow()->Popup_Period()->currentIndex();
    QCOMPARE(defaultPeriodRow, 2);
    const QString file = fixture.path(QStringLiteral("Loan.loan"));
    QVERIFY(DocFixture::writeFile(file, baseDocument() + extraLines));

    Dlg_Loan *w = fixture.openDocument(file);
    QVERIFY(w);
    QVERIFY(fixture.seam().calls().isEmpty());
    QCOMPARE(w->ImportePrestadoField()->text(), amount);
    QCOMPARE(w->Popup_InterestType()->currentIndex(), interestType);
    QCOMPARE(w->Popup_Period()->currentIndex(), periodRow < 0 ? defaultPeriodRow : periodRow);
    QCOMPARE(w->TermsYear, qint64(termsYear));
    QCOMPARE(w->Popup_Compounding()->currentIndex(), compoundingRow);
    QCOMPARE(w->Compounding, qint64(compounding));
    QCOMPARE(w->Popup_Compounding()->isEnabled(), compoundingEnabled);
    QCOMPARE(w->ED_StartDay()->text(), QStringLiteral("15"));
    QCOMPARE(w->Popup_StartMonth()->currentIndex(), 2);
    QCOMPARE(w->ED_StartYear()->text(), QStringLiteral("2026"));

    // Recomputed from what it read, quietly (no beep, even when the input
    // is incomplete), and not a change of the user's.
    QCOMPARE(w->scheduleModel()->rowCount(), payments);
    QCOMPARE(w->ImportePlazoField()->text().isEmpty(), payments == 0);
    QVERIFY(!w->Changed);

    // Named after its file, listed in the Window menu and Recent Documents.
    QCOMPARE(w->windowTitle(), QStringLiteral("Loan"));
    QCOMPARE(w->LoanFile, file);
    QCOMPARE(visibleWindowMenuTexts(), QStringList({"untitled", "Loan"}));
    QCOMPARE(fixture.recentFiles(), QStringList{file});
    QVERIFY(DocFixture::contentOf(fixture.preferencesFile()).contains(PreferencesFormat::toBase64(file).toUtf8()));
    QCOMPARE(fixture.app().MainWindowCount, 2);

    // Closing it asks nothing.
    DocFixture::choose(w, "FileClose");
    QVERIFY(fixture.seam().calls().isEmpty());
    QCOMPARE(fixture.app().MainWindowCount, 1);
}

void OpeningWindowTest::unreadableDocument_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing (also one named on the command line)") << "missing" << "Selected file cannot be found.";
    QTest::newRow("a folder") << "folder" << "The selected item is a folder, not a document.";
    QTest::newRow("no permission to read") << "unreadable"
                                           << "You do not have permission to read the selected file.";
    QTest::newRow("a pipe") << "pipe" << "The selected file cannot be read.";
}

void OpeningWindowTest::unreadableDocument()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    DocFixture fixture;
    Main &app = fixture.app();
    const QString file = fixture.path(QStringLiteral("Lost.loan"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(file));
    } else if (kind == QLatin1String("unreadable")) {
        QVERIFY(DocFixture::writeFile(file, baseDocument()));
        QVERIFY(QFile::setPermissions(file, QFile::WriteOwner));
    } else if (kind == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    }
    const QByteArray prefs = DocFixture::contentOf(fixture.preferencesFile());
    const qint64 number = app.Window_Number;

    {
        // The superuser reads any file: opened as an ordinary user.
        OrdinaryUserFiles asUser(kind == QLatin1String("unreadable"));
        if (!asUser.ready())
            QSKIP("this account cannot take an ordinary user's file rights");
        QVERIFY(!fixture.openDocument(file));
    }

    // The alert says why; no window opens, and nothing is recorded, so no
    // later File > Save can write a new window's defaults over the file.
    QCOMPARE(fixture.seam().kinds(), QStringList({"beep", "alert"}));
    const AlertSpec alert = fixture.seam().callsOf(QStringLiteral("alert")).first().alert;
    QCOMPARE(alert.iconKind, 2);
    QCOMPARE(alert.title, QStringLiteral("Error"));
    QCOMPARE(alert.message, QStringLiteral("An unexpected error has occurred."));
    QCOMPARE(alert.explanation, why);
    QCOMPARE(app.MainWindowCount, 0);
    QCOMPARE(DocFixture::visibleLoanWindows(), 0);
    QCOMPARE(app.Window_Number, number);
    QCOMPARE(app.OpenedDoc.size(), 1);
    QVERIFY(fixture.recentFiles().isEmpty());
    QCOMPARE(DocFixture::contentOf(fixture.preferencesFile()), prefs);
    if (kind == QLatin1String("unreadable")) {
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(DocFixture::contentOf(file), baseDocument());
    }
}

void OpeningWindowTest::failedReadingLeavesNoWindow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("kindText");
    QTest::newRow("nil object") << 0 << "Nil Object Exception";
    QTest::newRow("out of bounds") << 1 << "Out of Bounds Exception";
    QTest::newRow("type mismatch") << 2 << "Type Mismatch Exception";
    QTest::newRow("illegal cast") << 3 << "Illegal cast Exception";
    QTest::newRow("stack overflow") << 4 << "Stack overflow Exception";
}

void OpeningWindowTest::failedReadingLeavesNoWindow()
{
    QFETCH(int, kind);
    QFETCH(QString, kindText);

    DocFixture fixture;
    Main &app = fixture.app();
    Dlg_Loan *other = fixture.newWindow();
    const QString file = fixture.path(QStringLiteral("Loan.loan"));
    QVERIFY(DocFixture::writeFile(file, baseDocument()));
    const QByteArray prefs = DocFixture::contentOf(fixture.preferencesFile());
    const qint64 storedWidth = app.Prefs_Window_Width;
    const qint64 storedLeft = app.Prefs_Window_Left;
    const qsizetype documents = app.OpenedDoc.size();

    // The failure strikes half-way through filling the window, which by
    // then counts as changed.
    QPointer<Dlg_Loan> failed;
    LoanDocumentFile::setOpenFault([&](const QString &) {
        failed = app.LoanDlg.data();
        failed->Changed = true;
        throwKind(kind);
    });
    app.Event_DocumentOpened(file);
    LoanDocumentFile::setOpenFault({});

    // Reported once, and the window is gone: no closing question, not
    // counted, not listed, its bounds not taken for the next new window.
    QCOMPARE(fixture.seam().kinds(), QStringList{"messageBox"});
    QCOMPARE(fixture.seam().calls().first().texts.first(), QStringLiteral("[OpenLoanFile]\n") + kindText);
    QVERIFY(failed);
    QVERIFY(!failed->isVisible());
    QCOMPARE(app.MainWindowCount, 1);
    QVERIFY(!app.LoanDlg);
    QCOMPARE(app.OpenedDoc.size(), documents);
    QCOMPARE(visibleWindowMenuTexts(), QStringList{"untitled"});
    QVERIFY(fixture.recentFiles().isEmpty());
    QCOMPARE(app.Prefs_Window_Width, storedWidth);
    QCOMPARE(app.Prefs_Window_Left, storedLeft);
    QCOMPARE(DocFixture::contentOf(fixture.preferencesFile()), prefs);
    DocFixture::releaseClosed();
    QVERIFY(!failed);

    // The file opens normally the next time: nothing of the failed window
    // stands in its way.
    Dlg_Loan *w = fixture.openDocument(file);
    QVERIFY(w);
    QCOMPARE(w->ImportePrestadoField()->text(), QStringLiteral("10,000.00"));
    QCOMPARE(app.MainWindowCount, 2);
    QCOMPARE(visibleWindowMenuTexts(), QStringList({"untitled", "Loan"}));
    QVERIFY(other->isVisible());
}

void OpeningWindowTest::savedLoanSurvivesCloseAndOpen()
{
    DocFixture fixture;
    QPointer<Dlg_Loan> w = fixture.newWindow();
    DocFixture::type(w->AnosField(), QStringLiteral("30"));
    DocFixture::type(w->InteresField(), QStringLiteral("4.5"));
    DocFixture::type(w->ED_StartDay(), QStringLiteral("3"));
    DocFixture::type(w->ED_StartYear(), QStringLiteral("2027"));
    w->selectPopupRow(w->Popup_StartMonth(), 10);
    w->selectPopupRow(w->Popup_Period(), 7);      // Semimonthly
    w->selectPopupRow(w->Popup_Compounding(), 0); // Continuous
    w->selectPopupRow(w->Popup_InterestType(), 1);
    DocFixture::type(w->ImportePrestadoField(), QStringLiteral("250000"));
    DocFixture::choose(w, "ComputeCompute");
    const QStringList before = shownLoan(w);
    QCOMPARE(w->scheduleModel()->rowCount(), 720);
    QCOMPARE(before.at(0), QStringLiteral("250,000.00"));

    const QString file = fixture.path(QStringLiteral("Mortgage.loan"));
    fixture.seam().answer(file);
    DocFixture::choose(w, "FileSave");
    DocFixture::choose(w, "FileClose");
    QCOMPARE(fixture.seam().kinds(), QStringList{"saveFileName"});
    DocFixture::releaseClosed();
    QVERIFY(!w);

    // Opened again as the command line names it: relative to the folder
    // the program was started in.
    const QString startedIn = QDir::currentPath();
    QDir::setCurrent(QFileInfo(file).absolutePath());
    Dlg_Loan *reopened = fixture.openDocument(QStringLiteral("Mortgage.loan"));
    QDir::setCurrent(startedIn);
    QVERIFY(reopened);
    QCOMPARE(reopened->LoanFile, file);
    QCOMPARE(shownLoan(reopened), before);
    QVERIFY(!reopened->Changed);
}

void OpeningWindowTest::solvedTermSurvivesSaveAndOpen_data()
{
    QTest::addColumn<int>("periodRow");
    QTest::addColumn<int>("perYear");
    QTest::addColumn<int>("payments");
    QTest::newRow("monthly, 241") << 2 << 12 << 241;
    QTest::newRow("monthly, 359") << 2 << 12 << 359;
    QTest::newRow("monthly, 240 (whole years)") << 2 << 12 << 240;
    QTest::newRow("weekly, 15") << 0 << 52 << 15;
    QTest::newRow("two-weekly, 27") << 1 << 26 << 27;
    QTest::newRow("semimonthly, 25") << 7 << 24 << 25;
    QTest::newRow("4 weeks, 14") << 8 << 13 << 14;
    QTest::newRow("4 months, 7") << 10 << 3 << 7;
    QTest::newRow("quarterly, 7") << 3 << 4 << 7;
    QTest::newRow("annually, 3") << 5 << 1 << 3;
}

void OpeningWindowTest::solvedTermSurvivesSaveAndOpen()
{
    QFETCH(int, periodRow);
    QFETCH(int, perYear);
    QFETCH(int, payments);

    // The instalment typed is the one the program itself shows for
    // `payments` payments (what a user who worked out the instalment first
    // and then the term would have): the term is solved to that count, and
    // the document, which keeps the term but not the instalment, gives back
    // the same loan. An amount is picked whose instalment rounds up, since a
    // cent less than the exact instalment needs one payment more.
    const double perPeriod = LoanSolver::effectiveAnnualRate(0.06, 0, 12) / perYear;
    double amount = 100000;
    double exact = 0;
    double instalment = 0;
    for (;; amount += 1) {
        exact = LoanSolver::Loan_GetTerm(amount, perPeriod, payments, LoanSolver::kPaymentAtEnd);
        instalment = LoanMoney::roundToCents(exact);
        if (instalment >= exact)
            break;
    }
    QCOMPARE(LoanSolver::Loan_getTerms(amount, perPeriod, instalment, LoanSolver::kPaymentAtEnd), qint64(payments));
    const QString typed = QString::number(instalment, 'f', 2);

    // The loan a window shows, with the term as the number its text stands
    // for: a solved 20 is written "20", an opened one shows "20.00".
    const auto loanOf = [](const Dlg_Loan *window) {
        QStringList shown = shownLoan(window);
        shown[2] = QString::number(NumberReading::readLocale(shown.at(2)), 'g', 17);
        return shown;
    };

    DocFixture fixture;
    QPointer<Dlg_Loan> w = fixture.newWindow();
    w->selectPopupRow(w->Popup_Period(), periodRow);
    DocFixture::type(w->ImportePrestadoField(), QString::number(amount, 'f', 0));
    DocFixture::type(w->InteresField(), QStringLiteral("6"));
    DocFixture::type(w->ImportePlazoField(), typed);
    DocFixture::choose(w, "ComputeCompute");
    QCOMPARE(w->scheduleModel()->rowCount(), payments);
    const QStringList before = loanOf(w);

    const QString file = fixture.path(QStringLiteral("Solved.loan"));
    fixture.seam().answer(file);
    DocFixture::choose(w, "FileSave");
    DocFixture::choose(w, "FileClose");
    DocFixture::releaseClosed();
    QVERIFY(!w);

    // Opened, the term keeps every digit it was saved with, and the silent
    // computation gives the same loan...
    Dlg_Loan *reopened = fixture.openDocument(file);
    QVERIFY(reopened);
    QCOMPARE(loanOf(reopened), before);
    const QString years = reopened->AnosField()->text();

    // ...as does Compute, also after the term field had the focus.
    DocFixture::choose(reopened, "ComputeCompute");
    QCOMPARE(loanOf(reopened), before);
    reopened->AnosField()->setFocus(Qt::MouseFocusReason);
    QCOMPARE(NumberReading::readLocale(reopened->AnosField()->text()), NumberReading::readLocale(years));
    DocFixture::choose(reopened, "ComputeCompute");
    QCOMPARE(loanOf(reopened), before);
}

void OpeningWindowTest::typedNumbersSurviveSaveAndOpen()
{
    // What the number fields take, typed or pasted, and saved while one of
    // them is being edited (its plain text is what the document keeps),
    // opens as the same numbers.
    DocFixture fixture;
    QPointer<Dlg_Loan> w = fixture.newWindow();
    DocFixture::type(w->AnosField(), QStringLiteral("12.3456"));
    w->ImportePrestadoField()->setFocus(Qt::MouseFocusReason);
    w->ImportePrestadoField()->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("1,234"));
    QTest::keyClick(w->ImportePrestadoField(), Qt::Key_V, Qt::ControlModifier);
    DocFixture::type(w->InteresField(), QStringLiteral("1e300")); // saved as typed
    const auto numbers = [](const Dlg_Loan *window) {
        return QList<double>{NumberReading::readLocale(window->ImportePrestadoField()->text()),
                             NumberReading::readLocale(window->InteresField()->text()),
                             NumberReading::readLocale(window->AnosField()->text())};
    };
    const QList<double> typed = numbers(w);

    const QString file = fixture.path(QStringLiteral("Typed.loan"));
    fixture.seam().answer(file);
    DocFixture::choose(w, "FileSave");
    DocFixture::choose(w, "FileClose");
    Dlg_Loan *reopened = fixture.openDocument(file);
    QVERIFY(reopened);
    QCOMPARE(numbers(reopened), typed);
    QCOMPARE(reopened->InteresField()->text(), QStringLiteral("1,300.00"));
    QCOMPARE(reopened->ImportePrestadoField()->text(), QStringLiteral("1,234.00"));
    QCOMPARE(reopened->AnosField()->text(), QStringLiteral("12.346"));
}

void OpeningWindowTest::documentKeepsTheFormArea()
{
    DocFixture fixture;
    Dlg_Loan *w = fixture.newWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The form's area lies below the menu bar and the toolbar.
    const auto formArea = [](const Dlg_Loan *window) {
        return QRect(window->contentArea()->mapToGlobal(QPoint(0, 0)), window->contentArea()->size());
    };
    QCOMPARE(w->contentGeometry(), formArea(w));
    QVERIFY(w->contentGeometry().top() > w->geometry().top());

    const QRect area(300, 200, 620, 560);
    w->setContentGeometry(area);
    QTRY_COMPARE(formArea(w), area);
    QCOMPARE(w->contentGeometry(), area);

    // What a save keeps is that area, and opening puts the form back there.
    const QString file = fixture.path(QStringLiteral("Placed.loan"));
    fixture.seam().answer(file);
    DocFixture::choose(w, "FileSave");
    const std::optional<LoanDocumentContent> stored = LoanDocumentFile::open(file);
    QVERIFY(stored);
    QCOMPARE(QRect(stored->left, stored->top, stored->width.value_or(0), stored->height.value_or(0)), area);
    DocFixture::choose(w, "FileClose");

    Dlg_Loan *reopened = fixture.openDocument(file);
    QVERIFY(reopened);
    QTRY_COMPARE(formArea(reopened), area);
    QCOMPARE(reopened->contentGeometry(), area);
}

void OpeningWindowTest::documentWindowStaysOnScreen_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<QPoint>("formCorner"); // (0, 0): moved for its frame

    // The screen's available area is (0, 25) to (1440, 900); the offscreen
    // platform gives windows a frame of 2 all round.
    QTest::newRow("form where it was") << 300 << 300 << QPoint(300, 300);
    // A top below 100 is not taken: the window keeps its own top, which a
    // window not placed yet does not have.
    QTest::newRow("top not taken") << 300 << 40 << QPoint();
    // The form just below 100: the window's menu bar and toolbar above it
    // would reach past the top of the screen.
    QTest::newRow("form high up") << 300 << 100 << QPoint();
    QTest::newRow("left of the screen") << -80 << 300 << QPoint();
    QTest::newRow("past the bottom") << 300 << 800 << QPoint();
}

void OpeningWindowTest::documentWindowStaysOnScreen()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(QPoint, formCorner);

    DocFixture fixture;
    const QString file = fixture.path(QStringLiteral("High.loan"));
    QVERIFY(DocFixture::writeFile(file, baseDocument() + "WindowLeft\t" + QByteArray::number(left)
                                            + "\nWindowTop\t" + QByteArray::number(top) + "\n"));
    Dlg_Loan *w = fixture.openDocument(file);
    QVERIFY(w);
    // The whole window, frame and title bar included, lies on the available
    // area, moved no further than it had to be.
    const QRect available(0, 25, 1440, 875);
    QTRY_VERIFY2(available.contains(w->frameGeometry()),
                 qPrintable(QStringLiteral("frame at %1, %2").arg(w->frameGeometry().left()).arg(w->frameGeometry().top())));
    if (!formCorner.isNull()) {
        QCOMPARE(w->contentGeometry().topLeft(), formCorner);
    } else {
        const QRect frame = w->frameGeometry();
        QVERIFY(frame.left() == 0 || frame.top() == 25 || frame.bottom() == available.bottom());
        QCOMPARE(w->geometry().left(), std::max(left, 2));
    }
}

void OpeningWindowTest::openFromRecentDocuments()
{
    DocFixture fixture;
    const QString file = fixture.path(QStringLiteral("Recent.loan"));
    QVERIFY(DocFixture::writeFile(file, baseDocument() + "Loan_TimesYear\t24\n"));
    Dlg_Loan *w = fixture.openDocument(file);
    QVERIFY(w);
    DocFixture::choose(w, "FileClose");
    QCOMPARE(fixture.app().MainWindowCount, 0);
    QCOMPARE(fixture.recentFiles(), QStringList{file});

    // Choosing the entry opens the document; choosing it again brings the
    // same window forward.
    QAction *entry = fixture.app().RecentMenuItem.first();
    CommandRouter::instance().dispatch(entry);
    QPointer<Dlg_Loan> opened = fixture.app().LoanDlg.data();
    QVERIFY(opened && opened->isVisible());
    QCOMPARE(opened->windowTitle(), QStringLiteral("Recent"));
    QCOMPARE(opened->Popup_Period()->currentIndex(), 7);
    QCOMPARE(opened->scheduleModel()->rowCount(), 120);
    QVERIFY(!opened->Changed);
    CommandRouter::instance().dispatch(fixture.app().RecentMenuItem.first());
    QCOMPARE(fixture.app().MainWindowCount, 1);
    QVERIFY(fixture.seam().calls().isEmpty());
}

BRELLUM_TEST(OpeningWindowTest)
#include "tst_openingwindow.moc"
