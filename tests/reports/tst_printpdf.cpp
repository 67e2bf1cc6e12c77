// One real print run: a 120-row schedule printed through Qt into a PDF
// file, read back with the poppler tools.
#include "reportsfixture.h"

#include "app/mainapp.h"
#include "loan/dlg_loan.h"
#include "loan/schedulemodel.h"
#include "platform/pagesetup.h"
#include "platform/printing.h"
#include "support/testmain.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The program gets at most 60 seconds. A failed start, a timeout or a nonzero exit code all give
// an empty string, which callers test with isEmpty().
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    // Only standard output is returned; standard error is dropped.
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class PrintPdfTest : public QObject
{
    Q_OBJECT

private slots:
    void printsScheduleToPdf();
    void pageRangeOfTheQtPrinter_data();
    void pageRangeOfTheQtPrinter();
};

void PrintPdfTest::printsScheduleToPdf()
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Both poppler tools are located on PATH; without either, the test is skipped rather than
    // failed.
    if (pdfinfo.isEmpty() || pdftotext.isEmpty())
        QSKIP("needs pdfinfo and pdftotext (poppler-utils, in tools/install-deps)");
    // US English fixes the number text checked later, such as "150,000.00" and "5.5%".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    ReportsFixture fixture;
    // A4 with 15 mm margins, stored as Page Setup keeps it: 756 points of
    // printable height, 47 rows on the first page and 51 on later ones.
    fixture.app()->Prefs_PrinterSettings = PageSetupText::encode(PageSetup::defaults());
    // Ten years of monthly payments, hence the 120 rows checked next.
    Dlg_Loan *w = fixture.computedWindow(QStringLiteral("10"));
    QCOMPARE(w->scheduleModel()->rowCount(), 120);
    const QString pdf = fixture.path(QStringLiteral("schedule.pdf"));
    // The print dialog's answer is set to the PDF path before printing. The check after printing
    // expects exactly one print dialog to have been asked for.
    fixture.seam().answer(pdf);
    w->Repayment_PrintList();
    QCOMPARE(fixture.seam().kinds(), QStringList{"printDialog"});

    const QString info = run(pdfinfo, {pdf});
    QVERIFY2(!info.isEmpty(), "pdfinfo could not read the file");
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    QVERIFY(pages.hasMatch());
    // 47 rows on page 1 and 51 on page 2 make 98, leaving 22 of 120 for page 3, so three pages.
    QCOMPARE(pages.captured(1).toInt(), 3);
    // 595 by 842 points is A4, matching the page setup stored above.
    QVERIFY2(info.contains(QStringLiteral("595 x 842 pts (A4)")), qPrintable(info));

    const QString text = run(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // pdftotext ends each page with a form feed; SkipEmptyParts drops the empty piece after the
    // last one.
    const QStringList pageTexts = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pageTexts.size(), 3);
    for (int p = 0; p < 3; ++p) {
        QVERIFY2(pageTexts.at(p).contains(QStringLiteral("- Page %1 -").arg(p + 1)), qPrintable(pageTexts.at(p)));
        // Every page has the headings.
        QVERIFY(pageTexts.at(p).contains(QStringLiteral("#/120")));
    }
    QVERIFY(pageTexts.at(0).contains(QStringLiteral("untitled")));
    QVERIFY(pageTexts.at(0).contains(QStringLiteral("Repayment list (Monthly) for an amount of 150,000.00 in 10 year(s) with an interest rate of 5.5% (nominal)")));
    // Rows 47 and 48 are the last of page 1 and the first of page 2; row
    // 120 closes page 3.
    const QRegularExpression rowStart(QStringLiteral("^\\s*(\\d+)\\s+\\S"), QRegularExpression::MultilineOption);
    QList<QList<int>> rows(3);
    for (int p = 0; p < 3; ++p) {
        for (auto it = rowStart.globalMatch(pageTexts.at(p)); it.hasNext();)
            rows[p].append(it.next().captured(1).toInt());
    }
    QCOMPARE(rows.at(0).size(), 47);
    QCOMPARE(rows.at(0).last(), 47);
    QCOMPARE(rows.at(1).first(), 48);
    // Page 2 holds rows 48 to 98.
    QCOMPARE(rows.at(1).size(), 51);
    QCOMPARE(rows.at(2).last(), 120);
}

void PrintPdfTest::pageRangeOfTheQtPrinter_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("lastPage");
    // "All pages" leaves Qt's range at 0, which must mean no limit.
    QTest::newRow("all pages") << 0 << 0 << 0;
    QTest::newRow("pages 1 to 2") << 1 << 2 << 2;
    QTest::newRow("pages 3 to 5") << 3 << 5 << 5;
}

// Only the page range is set on the Qt printer before begin(). lastPage() is expected to be the
// range's end, or 0 for all pages.
void PrintPdfTest::pageRangeOfTheQtPrinter()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, lastPage);
    // The temporary directory and the PDF in it are removed when the test function returns.
    QTemporaryDir dir;
    std::unique_ptr<Printer> printer = printing().createPrinter();
    QPrinter *qtPrinter = printer->qtPrinter();
    QVERIFY(qtPrinter);
    qtPrinter->setOutputFormat(QPrinter::PdfFormat);
    qtPrinter->setOutputFileName(dir.filePath(QStringLiteral("range.pdf")));
    if (from > 0) {
        qtPrinter->setPrintRange(QPrinter::PageRange);
        qtPrinter->setFromTo(from, to);
    } else {
        qtPrinter->setPrintRange(QPrinter::AllPages);
    }
    // begin() must return graphics for every row; a null result fails the case before lastPage()
    // is read.
    std::unique_ptr<PrinterGraphics> graphics = printer->begin();
    QVERIFY(graphics);
    QCOMPARE(graphics->lastPage(), lastPage);
}

BRELLUM_TEST(PrintPdfTest)
#include "tst_printpdf.moc"
