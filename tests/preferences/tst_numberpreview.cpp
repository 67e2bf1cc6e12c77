// The number format that the preferences window builds from its controls:
// the worked masks and their preview in two locales, and the mask that
// the loan windows take after Apply, the same for every combination.
#include "prefsfixture.h"

#include "app/mainapp.h"
#include "platform/numbermask.h"
#include "preferences/dlg_prefs.h"
#include "support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Sets the five number controls of the preferences window the way a user would leave them.
// position is the row of the symbol-position pop-up: 0 puts the symbol before the number and 1
// after it, as the worked rows show.
void setNumberControls(Dlg_Prefs *w, bool thousands, const QString &decimals, bool currency, const QString &symbol,
                       int position)
{
    w->CK_UseThousandsSeparator()->setChecked(thousands);
    w->ED_Decimals()->setText(decimals);
    w->CK_Currency()->setChecked(currency);
    w->CB_CurrencySymbol()->setEditText(symbol);
    w->Popup_SymbolPosition()->setCurrentIndex(position);
}

} // namespace

class NumberPreviewTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every data row, so a de_DE row never passes its locale on
    // to the next one; en_US is the locale the other rows expect.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void workedMasks_data();
    void workedMasks();
    void sameMaskAfterApplyForEveryCombination();
};

void NumberPreviewTest::workedMasks_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("thousands");
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<bool>("currency");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("preview");

    const QString us = QStringLiteral("en_US");
    const QString de = QStringLiteral("de_DE");
    // Mask and preview for 1500. The mask always starts with '-' and keeps nine digit places ahead
    // of the point, grouped or not: -###,###,##0 holds eight # and one 0, and so does -########0.
    // With the currency off, the symbol is ignored whatever it holds.
    QTest::newRow("grouped, 2") << us << true << "2" << false << "€" << 1 << "-###,###,##0.00" << "1,500.00";
    QTest::newRow("plain, 0") << us << false << "0" << false << "$" << 0 << "-########0" << "1500";
    // Each symbol character is escaped with a backslash. Before the number the symbol touches the
    // digits; after it, an escaped blank separates them.
    QTest::newRow("dollar before") << us << true << "2" << true << "$" << 0 << "-\\$###,###,##0.00" << "$1,500.00";
    QTest::newRow("euro after") << us << true << "2" << true << "€" << 1 << "-###,###,##0.00\\ \\€" << "1,500.00 €";
    QTest::newRow("yen after, 1") << us << true << "1" << true << "¥" << 1 << "-###,###,##0.0\\ \\¥" << "1,500.0 ¥";
    // Blanks around the symbol are trimmed, so ' US$ ' stands as US$ with no blank before the
    // digits.
    QTest::newRow("US$ with blanks around") << us << false << "3" << true << " US$ " << 0
                                            << "-\\U\\S\\$########0.000" << "US$1500.000";
    // An empty decimals field gives no point. A symbol of blanks only adds nothing, even though
    // the currency is on.
    QTest::newRow("empty decimals, blank symbol") << us << true << "" << true << "   " << 0 << "-###,###,##0" << "1,500";
    QTest::newRow("currency off keeps the symbol out") << us << true << "2" << false << "£" << 1 << "-###,###,##0.00"
                                                        << "1,500.00";
    QTest::newRow("nine decimals") << us << true << "9" << false << "" << 0 << "-###,###,##0.000000000"
                                   << "1,500.000000000";
    // A blank inside the symbol stays and is escaped like any other character.
    QTest::newRow("blank inside the symbol") << us << true << "2" << true << "R $" << 1
                                             << "-###,###,##0.00\\ \\R\\ \\$" << "1,500.00 R $";
    // Mask characters in the symbol are escaped too, so the preview shows a literal #0 and not
    // digits.
    QTest::newRow("mask characters shown as such") << us << false << "0" << true << "#0" << 0 << "-\\#\\0########0"
                                                   << "#01500";
    // de_DE changes only the preview: the mask keeps ',' and '.' as they are, while the formatter
    // shows 1.500,00.
    QTest::newRow("de: grouped, 2") << de << true << "2" << false << "$" << 0 << "-###,###,##0.00" << "1.500,00";
    QTest::newRow("de: euro after") << de << true << "2" << true << "€" << 1 << "-###,###,##0.00\\ \\€"
                                    << "1.500,00 €";
    QTest::newRow("de: plain, 3") << de << false << "3" << true << "EUR" << 0 << "-\\E\\U\\R########0.000"
                                  << "EUR1500,000";
}

void NumberPreviewTest::workedMasks()
{
    QFETCH(QString, locale);
    QFETCH(bool, thousands);
    QFETCH(QString, decimals);
    QFETCH(bool, currency);
    QFETCH(QString, symbol);
    QFETCH(int, position);
    QFETCH(QString, mask);
    QFETCH(QString, preview);

    // Set before the window opens, so the preview is built in this locale; cleanup puts en_US
    // back.
    QLocale::setDefault(QLocale(locale));
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    setNumberControls(w, thousands, decimals, currency, symbol, position);
    QCOMPARE(w->GenerateNumberFormat(), mask);
    QCOMPARE(w->ST_NumberPreview()->text(), preview);
    // Setting the controls counts as an edit, so Apply is on and the click below has something to
    // store.
    QVERIFY(w->PB_Apply()->isEnabled());

    // Once applied, the loan windows build the very mask the preview showed.
    QTest::mouseClick(w->PB_Apply(), Qt::LeftButton);
    QCOMPARE(fixture.app()->Interface_GenerateNumberFormat(), mask);
    // formatWithMask turns 1500 into the same text the preview showed, in the current locale.
    QCOMPARE(formatWithMask(1500.0, fixture.app()->Interface_GenerateNumberFormat()), preview);
}

void NumberPreviewTest::sameMaskAfterApplyForEveryCombination()
{
    PrefsFixture fixture;
    Dlg_Prefs *w = fixture.openPrefs();
    // Decimals: blank, lowest, middle and highest.
    const QStringList decimalTexts = {"", "0", "1", "5", "9"};
    // Symbols: empty, blanks only, one character, padded, several letters, one with an inner
    // blank, and mask characters with a backslash.
    const QStringList symbols = {"", "  ", "$", " € ", "US$", "R $", "#0.\\-"};
    // 2 x 5 x 2 x 7 x 2 gives 280 combinations, all run in one window. Each is saved straight
    // through Prefs_Save, without clicking Apply.
    for (bool thousands : {false, true}) {
        for (const QString &decimals : decimalTexts) {
            for (bool currency : {false, true}) {
                for (const QString &symbol : symbols) {
                    for (int position : {0, 1}) {
                        setNumberControls(w, thousands, decimals, currency, symbol, position);
                        const QString shown = w->GenerateNumberFormat();
                        w->Prefs_Save();
                        const QString stored = fixture.app()->Interface_GenerateNumberFormat();
                        // The combination is logged only on a mismatch, so a failing QCOMPARE can
                        // be traced to its controls without output on every pass.
                        if (stored != shown) {
                            qWarning() << thousands << decimals << currency << symbol << position;
                            QCOMPARE(stored, shown);
                        }
                    }
                }
            }
        }
    }
}

BRELLUM_TEST(NumberPreviewTest)
#include "tst_numberpreview.moc"
