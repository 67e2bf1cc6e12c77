// What the loan window's number fields take of a typed or pasted text, and
// that whatever they take comes back unchanged from a document.
#include "documents/loandocument.h"
#include "loan/numberfields.h"
#include "platform/numberreading.h"
#include "support/testmain.h"

#include <QtTest>

namespace {

const QString kRefused = QStringLiteral("<refused>");

} // namespace

class NumberFieldsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void cleanInput_data();
    void cleanInput();
    void cursorStaysWithItsCharacter();
    void whatTheFieldTakesSurvivesADocument_data();
    void whatTheFieldTakesSurvivesADocument();
};

void NumberFieldsTest::cleanup()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void NumberFieldsTest::cleanInput_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("kept");

    // Exponent forms are refused whole: without the exponent the digits
    // stand for another number. A lone "e" is just dropped.
    QTest::newRow("typed e dropped") << "en_US" << "12e" << "12";
    QTest::newRow("e first dropped") << "en_US" << "e12" << "12";
    QTest::newRow("1e300") << "en_US" << "1e300" << kRefused;
    QTest::newRow("1.5E+06") << "en_US" << "1.5E+06" << kRefused;
    QTest::newRow("2.5e-3") << "en_US" << "2.5e-3" << kRefused;
    QTest::newRow("in a sentence") << "en_US" << "about 4e2 units" << kRefused;
    QTest::newRow("de 1,5e3") << "de_DE" << "1,5e3" << kRefused;
    QTest::newRow("a currency after the number") << "en_US" << "1,234.50 EUR" << "1,234.50";
    QTest::newRow("400 digits too large") << "en_US" << QString(400, QLatin1Char('9')) << kRefused;

    // Digits, one decimal separator, the minus sign in front and the
    // grouping the field shows when it is left.
    QTest::newRow("plain") << "en_US" << "1234.5" << "1234.5";
    QTest::newRow("grouped as shown") << "en_US" << "1,234.50" << "1,234.50";
    QTest::newRow("letters and blanks") << "en_US" << " $1,234.50 USD" << "1,234.50";
    QTest::newRow("second separator") << "en_US" << "1.2.3" << "1.23";
    QTest::newRow("minus in front") << "en_US" << "-5" << "-5";
    QTest::newRow("minus behind") << "en_US" << "5-" << "5";
    QTest::newRow("plus") << "en_US" << "+5" << "5";
    QTest::newRow("empty") << "en_US" << "" << "";
    QTest::newRow("letters only") << "en_US" << "abc" << "";
    // Grouping without a decimal separator after it would read differently
    // from a document (1,234 is 1.234 there): it goes.
    QTest::newRow("grouping alone") << "en_US" << "1,234" << "1234";
    QTest::newRow("grouping after the separator") << "en_US" << "1.234,5" << "1.2345";
    QTest::newRow("de grouped") << "de_DE" << "1.234,50" << "1.234,50";
    QTest::newRow("de English point") << "de_DE" << "1.5" << "15";
    QTest::newRow("fr narrow blank") << "fr_FR" << QString::fromUtf8("1\u202F234,5") << QString::fromUtf8("1\u202F234,5");
    QTest::newRow("fr plain blank") << "fr_FR" << "1 234,5" << "1234,5";
    QTest::newRow("sv minus sign") << "sv_SE" << QString::fromUtf8("\u22125,5") << "-5,5";
}

void NumberFieldsTest::cleanInput()
{
    QFETCH(QString, locale);
    QFETCH(QString, input);
    QFETCH(QString, kept);
    const std::optional<QString> cleaned = NumberFields::cleanInput(input, QLocale(locale));
    QCOMPARE(cleaned.value_or(kRefused), kept);
    // What the field keeps, it keeps as it is.
    if (cleaned)
        QCOMPARE(NumberFields::cleanInput(*cleaned, QLocale(locale)), cleaned);
}

void NumberFieldsTest::cursorStaysWithItsCharacter()
{
    int cursor = 4; // after "1$2x"
    QCOMPARE(NumberFields::cleanInput(QStringLiteral("1$2x3"), QLocale(QLocale::English), &cursor),
             std::optional<QString>(QStringLiteral("123")));
    QCOMPARE(cursor, 2);
    cursor = 5; // after "1,234": the grouping goes with no separator after it
    QCOMPARE(NumberFields::cleanInput(QStringLiteral("1,2345"), QLocale(QLocale::English), &cursor),
             std::optional<QString>(QStringLiteral("12345")));
    QCOMPARE(cursor, 4);
}

void NumberFieldsTest::whatTheFieldTakesSurvivesADocument_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("input");

    const QStringList inputs = {QStringLiteral("1e300"), QStringLiteral("1,234"), QStringLiteral("1.234,5"),
                                QStringLiteral("1234.5678"), QStringLiteral("20.0833333"),
                                QStringLiteral("0.000000123"), QStringLiteral("-12.5"),
                                QStringLiteral("1,234,567.891"), QStringLiteral("9") + QString(300, QLatin1Char('9')),
                                QStringLiteral("."), QStringLiteral("-")};
    for (const char *locale : {"en_US", "de_DE", "fr_FR", "de_CH", "ar_EG", "sv_SE"}) {
        for (const QString &input : inputs)
            QTest::addRow("%s %s", locale, qPrintable(input.left(20))) << QString::fromLatin1(locale) << input;
    }
}

void NumberFieldsTest::whatTheFieldTakesSurvivesADocument()
{
    QFETCH(QString, locale);
    QFETCH(QString, input);
    QLocale::setDefault(QLocale(locale));

    const std::optional<QString> kept = NumberFields::cleanInput(input);
    if (!kept)
        return;
    // The document keeps the field's text; opened, the field shows the
    // same number, in a text it takes as it stands.
    LoanDocument document;
    document.interestText = *kept;
    const LoanDocumentContent opened = LoanDocumentFormat::read(LoanDocumentFormat::write(document));
    QVERIFY(opened.interest);
    const QString shown = LoanDocumentFormat::fieldText(*opened.interest);
    QCOMPARE(NumberReading::readLocale(shown), NumberReading::readLocale(*kept));
    QCOMPARE(NumberFields::cleanInput(shown), std::optional<QString>(shown));
}

BRELLUM_TEST(NumberFieldsTest)
#include "tst_numberfields.moc"
