// The exports from a computed loan window: the File menu's items and the
// toolbar's Export button through the export options dialog, cancelling,
// the files they write and what happens when a file cannot be written.
#include "reportsfixture.h"

#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "loan/schedulemodel.h"
#include "menus/toolbar_main.h"
#include "platform/commandrouter.h"
#include "reports/dlg_exportformat.h"
#include "support/testfiles.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <csignal>
#include <linux/fs.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A click on the button's mark: a radio button takes clicks on its mark
// and caption only, not on the empty rest of its width.
void clickRadio(QRadioButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

QList<QByteArray> linesOf(const QByteArray &bytes)
{
    // Content that ends in a newline leaves one empty piece after the split, and dropping it keeps
    // only real lines. For example, "a\nb\n" gives "a" and "b".
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    return lines;
}

// A dialog script: choose the format button and delimiter row, then press
// Export (or Cancel).
std::function<void(QDialog &)> choose(const QString &format, int delimiterRow, bool confirm)
{
    // The values are captured by copy because the script runs later, when the seam shows the
    // options dialog.
    return [format, delimiterRow, confirm](QDialog &dialog) {
        // The cast relies on the dialog being a Dlg_ExportFormat; toolbarRunsTheChosenExport
        // checks that name on the first recorded call.
        auto &options = static_cast<Dlg_ExportFormat &>(dialog);
        QRadioButton *button = dialog.findChild<QRadioButton *>(format);
        QVERIFY(button);
        clickRadio(button);
        // A row of -1 leaves the delimiter pop-up as it stands.
        if (delimiterRow >= 0)
            options.Popup_Delimiter()->setCurrentIndex(delimiterRow);
        QTest::mouseClick(confirm ? options.Push_Export() : options.Push_Cancel(), Qt::LeftButton);
    };
}

} // namespace

class ExportCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    // init runs before every test function, and US English fixes the number forms the files are
    // compared with, such as 150,000.00.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void menuExportsWriteTheirFiles_data();
    void menuExportsWriteTheirFiles();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void tabTextIsTheSpreadsheetFile();
    void toolbarRunsTheChosenExport_data();
    void toolbarRunsTheChosenExport();
    void menuTextExportTakesLastDelimiter();
    void exportsKeepTheComputedNumberFormat();
    void existingFileIsReplaced();

    void missingFolderShowsAlert();
    void fileSizeLimitKeepsOldFile();
    void readOnlyFolderShowsAlert();
};

void ExportCommandsTest::menuExportsWriteTheirFiles_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QStringList>("calls");

    // There are 361 lines: one heading line plus 360 payment rows for 30 years of monthly
    // repayments, matching the schedule's row count.
    QTest::newRow("text") << "FileExportAsText" << "Text files (*.txt)" << "txt"
                          << QByteArray("N#\tDate\tPrincipal\tInterest\tRepayment\tBalance\tInterest")
                          << 361 << QStringList{"saveFileName"};
    QTest::newRow("spreadsheet") << "FileExportAsExcelSheet" << "Excel text (*.xls)" << "xls"
                                 << QByteArray("N#\tDate\tPrincipal\tInterest\tRepayment\tBalance\tInterest")
                                 << 361 << QStringList{"saveFileName"};
    // The expected count is 24 + 9 × 360 = 3264 lines, so each of the 360 rows adds nine lines to
    // the page.
    QTest::newRow("HTML page") << "FileExportAsHTML" << "HTML pages (*.html)" << "html"
                               << QByteArray("<html>") << 24 + 9 * 360
                               << QStringList{"saveFileName", "openFile"};
}

void ExportCommandsTest::menuExportsWriteTheirFiles()
{
    QFETCH(QString, item);
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    QFETCH(QByteArray, firstLine);
    QFETCH(int, lines);
    QFETCH(QStringList, calls);

    ReportsFixture fixture;
    Dlg_Loan *w = fixture.computedWindow();
    QVERIFY(w);
    const QString file = fixture.path(QStringLiteral("out.") + suffix);
    // The seam answers the next save dialog with this path.
    fixture.seam().answer(file);
    CommandRouter::instance().dispatch(item);

    // kinds() lists the interactions in the order they happened; only the HTML export opens its
    // file afterwards.
    QCOMPARE(fixture.seam().kinds(), calls);
    // From the checks below, the save dialog's texts hold the filter at index 1, the suggested
    // path at 2 and the suffix at 3.
    const QStringList dialog = fixture.seam().callsOf(QStringLiteral("saveFileName")).first().texts;
    QCOMPARE(QFileInfo(dialog.at(2)).fileName(), QStringLiteral("untitled.") + suffix);
    QCOMPARE(dialog.at(1), filter);
    QCOMPARE(dialog.at(3), suffix);
    if (calls.contains(QStringLiteral("openFile")))
        QCOMPARE(fixture.seam().callsOf(QStringLiteral("openFile")).first().texts.first(), file);

    const QList<QByteArray> written = linesOf(ReportsFixture::contentOf(file));
    QCOMPARE(written.size(), lines);
    QCOMPARE(written.first(), firstLine);
    // A successful export does not mark the window as changed.
    QVERIFY(!w->Changed);
    // The folder holds only the target file, so no temporary or backup file is left behind.
    QCOMPARE(ReportsFixture::entries(fixture.folder()), QStringList{QStringLiteral("out.") + suffix});

    if (suffix == QLatin1String("html")) {
        // The page takes the window's title, caption and headings.
        QCOMPARE(written.at(4), QByteArray("<title>untitled</title>"));
        QVERIFY(written.at(9).contains("Repayment list (Monthly) for an amount of 150,000.00 in 30 "
                                       "year(s) with an interest rate of 5.5% (nominal)</font>"));
        QVERIFY(written.at(12).contains("<b>#/360</b>"));
    }
}

void ExportCommandsTest::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("changed");
    QTest::newRow("text") << "FileExportAsText" << false;
    // This row starts out changed, to show that cancelling does not clear an existing mark either.
    QTest::newRow("spreadsheet, changed window") << "FileExportAsExcelSheet" << true;
    QTest::newRow("HTML page") << "FileExportAsHTML" << false;
}

void ExportCommandsTest::cancelChangesNothing()
{
    QFETCH(QString, item);
    QFETCH(bool, changed);
    ReportsFixture fixture;
    Dlg_Loan *w = fixture.computedWindow();
    w->Changed = changed;
    const QString title = w->windowTitle();
    CommandRouter::instance().dispatch(item); // the dialog answers nothing: cancelled

    // Only the save dialog was asked for; no file was written or opened.
    QCOMPARE(fixture.seam().kinds(), QStringList{"saveFileName"});
    QVERIFY(ReportsFixture::entries(fixture.folder()).isEmpty());
    QCOMPARE(w->Changed, changed);
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->scheduleModel()->rowCount(), 360);
}

void ExportCommandsTest::tabTextIsTheSpreadsheetFile()
{
    ReportsFixture fixture;
    Dlg_Loan *w = fixture.computedWindow();
    // The default delimiter is a tab, which is why the two exports can match byte for byte.
    QCOMPARE(fixture.app()->Prefs_ExportDelimiter, QStringLiteral("\t"));
    fixture.seam().answer(fixture.path(QStringLiteral("a.txt")));
    w->Export_Text();
    fixture.seam().answer(fixture.path(QStringLiteral("a.xls")));
    w->Export_Excel();
    const QByteArray text = ReportsFixture::contentOf(fixture.path(QStringLiteral("a.txt")));
    QCOMPARE(linesOf(text).size(), 361);
    QCOMPARE(text, ReportsFixture::contentOf(fixture.path(QStringLiteral("a.xls"))));
}

void ExportCommandsTest::toolbarRunsTheChosenExport_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("delimiterRow");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArray>("firstLine");

    // Row 3 of the delimiter pop-up gives the semicolon seen in the expected first line.
    QTest::newRow("spreadsheet") << "Radio_Excel" << -1 << true << QStringList{"runDialog", "saveFileName"}
                                 << "Excel text (*.xls)" << QByteArray("N#\tDate\tPrincipal\tInterest\tRepayment\tBalance\tInterest");
    QTest::newRow("text, semicolon") << "Radio_PlainText" << 3 << true << QStringList{"runDialog", "saveFileName"}
                                     << "Text files (*.txt)" << QByteArray("N#;Date;Principal;Interest;Repayment;Balance;Interest");
    QTest::newRow("HTML") << "Radio_HTML" << -1 << true << QStringList{"runDialog", "saveFileName", "openFile"}
                          << "HTML pages (*.html)" << QByteArray("<html>");
    // When the export is cancelled, the filter and first line go unread because the test returns
    // early.
    QTest::newRow("cancelled") << "Radio_HTML" << -1 << false << QStringList{"runDialog"} << QString() << QByteArray();
}

void ExportCommandsTest::toolbarRunsTheChosenExport()
{
    QFETCH(QString, format);
    QFETCH(int, delimiterRow);
    QFETCH(bool, confirm);
    QFETCH(QStringList, calls);
    QFETCH(QString, filter);
    QFETCH(QByteArray, firstLine);

    ReportsFixture fixture;
    Dlg_Loan *w = fixture.computedWindow();
    fixture.seam().answerDialog(choose(format, delimiterRow, confirm));
    const QString file = fixture.path(QStringLiteral("toolbar.out"));
    // Both answers are queued before the press: one script for the options dialog and a path for
    // the save dialog.
    fixture.seam().answer(file);
    emit w->toolbar()->pressed(w->toolbar()->ExportButton());

    QCOMPARE(fixture.seam().kinds(), calls);
    // The first recorded call is the options dialog, named by its first text.
    QCOMPARE(fixture.seam().calls().first().texts.first(), QStringLiteral("Dlg_ExportFormat"));
    // The dialog is gone once it has answered.
    QVERIFY(!w->findChild<Dlg_ExportFormat *>());
    if (!confirm) {
        QVERIFY(!QFile::exists(file));
        return;
    }
    QCOMPARE(fixture.seam().callsOf(QStringLiteral("saveFileName")).first().texts.at(1), filter);
    QCOMPARE(linesOf(ReportsFixture::contentOf(file)).first(), firstLine);
    QVERIFY(!w->Changed);
}

void ExportCommandsTest::menuTextExportTakesLastDelimiter()
{
    // Plain text and Semicolon chosen, then Cancel: the File menu's text
    // export uses the semicolon.
    ReportsFixture fixture;
    Dlg_Loan *w = fixture.computedWindow();
    fixture.seam().answerDialog(choose(QStringLiteral("Radio_PlainText"), 3, false));
    emit w->toolbar()->pressed(w->toolbar()->ExportButton());
    // The format and delimiter chosen in the dialog are kept even though Cancel was pressed.
    QCOMPARE(fixture.app()->Prefs_ExportFormat, QStringLiteral("txt"));
    QCOMPARE(fixture.app()->Prefs_ExportDelimiter, QStringLiteral(";"));
    QVERIFY(!fixture.app()->Transfer_Bool_Data);

    fixture.seam().answer(fixture.path(QStringLiteral("menu.txt")));
    CommandRouter::instance().dispatch(QStringLiteral("FileExportAsText"));
    const QList<QByteArray> lines = linesOf(ReportsFixture::contentOf(fixture.path(QStringLiteral("menu.txt"))));
    QCOMPARE(lines.first(), QByteArray("N#;Date;Principal;Interest;Repayment;Balance;Interest"));
    // With a semicolon delimiter the data fields come quoted, so row 1 begins with "1" in quotes.
    QVERIFY(lines.at(1).startsWith("\"1\";\""));
}

void ExportCommandsTest::exportsKeepTheComputedNumberFormat()
{
    ReportsFixture fixture;
    Dlg_Loan *w = fixture.computedWindow();
    Main *app = fixture.app();
    const QString balance = w->scheduleModel()->cellText(0, ScheduleModel::BalanceColumn);
    // After the first monthly repayment on 150,000.00, the balance starts with "149,".
    QVERIFY(balance.startsWith(QStringLiteral("149,")));

    // A currency symbol applied in the preferences reaches the mask when
    // the window is activated; the schedule keeps its figures until it is
    // computed again.
    app->Prefs_Numbers_DisplayCurrencySymbol = 1;
    app->Prefs_Numbers_CurrencySymbol = QStringLiteral("$");
    app->Prefs_Numbers_SymbolPosition = 0;
    w->Event_Activated();
    // With the symbol before the number, the mask starts with an escaped dollar sign.
    QCOMPARE(app->Prefs_NumberFormatStr, QStringLiteral("-\\$###,###,##0.00"));

    fixture.seam().answer(fixture.path(QStringLiteral("before.xls")));
    w->Export_Excel();
    // Field 5 is Balance (N#, Date, Principal, Interest, Repayment, Balance), and it still shows
    // the text computed before the symbol was set.
    QCOMPARE(linesOf(ReportsFixture::contentOf(fixture.path(QStringLiteral("before.xls")))).at(1).split('\t').at(5),
             balance.toUtf8());

    // Computing again applies the new mask, so the same balance now carries the "$".
    w->Compute(true);
    fixture.seam().answer(fixture.path(QStringLiteral("after.xls")));
    w->Export_Excel();
    QCOMPARE(linesOf(ReportsFixture::contentOf(fixture.path(QStringLiteral("after.xls")))).at(1).split('\t').at(5),
             "$" + balance.toUtf8());
}

void ExportCommandsTest::existingFileIsReplaced()
{
    ReportsFixture fixture;
    Dlg_Loan *w = fixture.computedWindow(QStringLiteral("1"));
    const QString file = fixture.path(QStringLiteral("old.xls"));
    // The old file is far larger than the new export, so a leftover tail would change the line
    // count.
    ReportsFixture::writeFile(file, QByteArray(100000, 'x'));
    fixture.seam().answer(file);
    w->Export_Excel();
    // One year gives 12 monthly rows plus the heading, which is 13 lines.
    QCOMPARE(linesOf(ReportsFixture::contentOf(file)).size(), 13);
    // The file is replaced in place, and no second file is left beside it.
    QCOMPARE(ReportsFixture::entries(fixture.folder()), QStringList{"old.xls"});
}

void ExportCommandsTest::missingFolderShowsAlert()
{
    ReportsFixture fixture;
    Dlg_Loan *w = fixture.computedWindow();
    // The "gone" folder is never created, so the write fails.
    const QString file = fixture.path(QStringLiteral("gone/out.html"));
    fixture.seam().answer(file);
    w->Export_HTML();

    // A beep comes before the alert.
    QCOMPARE(fixture.seam().kinds(), QStringList({"saveFileName", "beep", "alert"}));
    const AlertSpec alert = fixture.seam().callsOf(QStringLiteral("alert")).first().alert;
    QCOMPARE(alert.title, QStringLiteral("Error"));
    QCOMPARE(alert.message, QStringLiteral("The file \"%1\" could not be written.").arg(file));
    // The explanation is the system's text for the missing-folder error.
    QCOMPARE(alert.explanation, QStringLiteral("No such file or directory"));
    // Nothing was opened, and the window goes on working.
    w->Compute(true);
    QCOMPARE(w->scheduleModel()->rowCount(), 360);
    QVERIFY(!w->Changed);
}

void ExportCommandsTest::fileSizeLimitKeepsOldFile()
{
    // A file-size limit makes the system refuse a write half-way, as a full
    // disk would.
    ReportsFixture fixture;
    Dlg_Loan *w = fixture.computedWindow();
    const QString file = fixture.path(QStringLiteral("kept.txt"));
    const QByteArray old("an earlier export\n");
    ReportsFixture::writeFile(file, old);
    fixture.seam().answer(file);

    // The current limit is saved so it can be restored after the export.
    struct rlimit saved {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignoring it makes
    // the write fail with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    // 4096 bytes is the soft limit, well below 361 tab-separated lines of figures.
    tight.rlim_cur = 4096;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    w->Export_Text();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(fixture.seam().count(QStringLiteral("alert")), 1);
    const AlertSpec alert = fixture.seam().callsOf(QStringLiteral("alert")).first().alert;
    QVERIFY(alert.message.contains(file));
    // "File too large" is the system's text for EFBIG.
    QCOMPARE(alert.explanation, QStringLiteral("File too large"));
    // The old content survives whole, and the folder holds only kept.txt, so no partial file is
    // left.
    QCOMPARE(ReportsFixture::contentOf(file), old);
    QCOMPARE(ReportsFixture::entries(fixture.folder()), QStringList{"kept.txt"});
}

void ExportCommandsTest::readOnlyFolderShowsAlert()
{
    ReportsFixture fixture;
    Dlg_Loan *w = fixture.computedWindow();
    const QString folder = fixture.path(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(folder));
    const QString file = folder + QStringLiteral("/out.xls");
    const QByteArray old("an earlier sheet\n");
    ReportsFixture::writeFile(file, old);
    // The immutable flag stops root as well; without the right to set it,
    // a folder without write permission stops an ordinary user.
    const bool immutable = TestFiles::setInodeFlags(folder, FS_IMMUTABLE_FL);
    if (!immutable) {
        // Root passes over permission bits, so without the immutable flag nothing here could block
        // the write.
        if (::geteuid() == 0)
            QSKIP("needs the right to set the immutable flag, or an account other than root");
        // With read and search permission only, the owner can no longer add or replace entries.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    fixture.seam().answer(file);
    w->Export_Excel();
    // Write access is restored so the temporary folder can be deleted at the end.
    if (immutable)
        TestFiles::setInodeFlags(folder, 0);
    else
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(fixture.seam().count(QStringLiteral("alert")), 1);
    const AlertSpec alert = fixture.seam().callsOf(QStringLiteral("alert")).first().alert;
    QVERIFY(alert.message.contains(file));
    // The explanation depends on which mechanism refused the write, so the test only checks that
    // there is one.
    QVERIFY(!alert.explanation.isEmpty());
    QCOMPARE(ReportsFixture::contentOf(file), old);
    // The locked folder still holds only the original file.
    QCOMPARE(ReportsFixture::entries(folder), QStringList{"out.xls"});
}

BRELLUM_TEST(ExportCommandsTest)
#include "tst_exportcommands.moc"
