/*
 * Tests PreferencesFormat alone, without the app: how parse() splits raw bytes into key fields and
 * values, how matches() compares a key field with a bare key name, the Base64 helpers used for
 * text values, and singleLine().
 */
#include "app/preferencesformat.h"
#include "support/testmain.h"

#include <QtTest>

using PreferencesFormat::Line;

class PreferencesFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void matches_data();
    void matches();
    void base64RoundTrip();
    void badBase64ReadsEmpty();
    void singleLine();
};

// The rows show parse() accepting LF, CR and CRLF, dropping empty lines, and taking the key field
// up to the first TAB and the value up to the next TAB or line end.
void PreferencesFormatTest::parse_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("LF") << QByteArray("\\A=\t1\n\\B=\t2\n") << QStringList{"\\A=", "\\B="} << QStringList{"1", "2"};
    QTest::newRow("CR") << QByteArray("\\A=\t1\r\\B=\t2\r") << QStringList{"\\A=", "\\B="} << QStringList{"1", "2"};
    QTest::newRow("CRLF") << QByteArray("\\A=\t1\r\n\\B=\t2\r\n") << QStringList{"\\A=", "\\B="} << QStringList{"1", "2"};
    QTest::newRow("no final line end") << QByteArray("\\A=\t1") << QStringList{"\\A="} << QStringList{"1"};
    QTest::newRow("empty lines dropped") << QByteArray("\n\n\\A=\t1\n\n") << QStringList{"\\A="} << QStringList{"1"};
    QTest::newRow("no TAB") << QByteArray("\\PrinterSetup=\n") << QStringList{"\\PrinterSetup="} << QStringList{""};
    QTest::newRow("empty value") << QByteArray("\\Numbers_CurrencySymbol=\t\n") << QStringList{"\\Numbers_CurrencySymbol="} << QStringList{""};
    QTest::newRow("second TAB ends the value") << QByteArray("\\DefaultPeriod=\t5\tmore") << QStringList{"\\DefaultPeriod="} << QStringList{"5"};
    // With no TAB the whole line, "5" included, is the key field and the value is empty.
    QTest::newRow("value right after =") << QByteArray("\\DefaultPeriod=5") << QStringList{"\\DefaultPeriod=5"} << QStringList{""};
    QTest::newRow("blanks kept") << QByteArray("\\S=\t $ \n") << QStringList{"\\S="} << QStringList{" $ "};
    QTest::newRow("empty file") << QByteArray() << QStringList{} << QStringList{};
    // NUL bytes are not line ends, so 64 of them form a single key field of 64 NUL characters with
    // an empty value.
    QTest::newRow("NUL bytes") << QByteArray(64, '\0') << QStringList{QString(64, QChar(0))} << QStringList{""};
}

void PreferencesFormatTest::parse()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, values);
    const QList<Line> lines = PreferencesFormat::parse(contents);
    QStringList gotKeys, gotValues;
    for (const Line &line : lines) {
        gotKeys << line.keyField;
        gotValues << line.value;
    }
    QCOMPARE(gotKeys, keys);
    QCOMPARE(gotValues, values);
}

// A match needs the backslash, the name and '=' with nothing before or after; only letter case may
// differ.
void PreferencesFormatTest::matches_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("expected");
    QTest::newRow("exact") << "\\FileVersion=" << true;
    QTest::newRow("lower case") << "\\fileversion=" << true;
    QTest::newRow("leading blank") << " \\FileVersion=" << false;
    QTest::newRow("no backslash") << "FileVersion=" << false;
    QTest::newRow("no equals") << "\\FileVersion" << false;
    QTest::newRow("longer") << "\\FileVersions=" << false;
}

void PreferencesFormatTest::matches()
{
    QFETCH(QString, field);
    QFETCH(bool, expected);
    QCOMPARE(PreferencesFormat::matches(field, QStringLiteral("FileVersion")), expected);
}

void PreferencesFormatTest::base64RoundTrip()
{
    // Uses characters outside Latin-1 and a newline, so both the UTF-8 step and the single-line
    // output are checked.
    const QString title = QString::fromUtf8("Très bien\nzweite Zeile – ✓");
    const QString encoded = PreferencesFormat::toBase64(title);
    QVERIFY(!encoded.contains(QLatin1Char('\n')));
    QCOMPARE(encoded.toLatin1(), title.toUtf8().toBase64());
    QCOMPARE(PreferencesFormat::fromBase64(encoded), title);
    QCOMPARE(PreferencesFormat::toBase64(QString()), QString());
    QCOMPARE(PreferencesFormat::fromBase64(QString()), QString());
}

// Input that is not valid Base64 reads as empty rather than as a partial decoding; the second
// string has a character after its padding.
void PreferencesFormatTest::badBase64ReadsEmpty()
{
    QCOMPARE(PreferencesFormat::fromBase64(QStringLiteral("!!not base64!!")), QString());
    QCOMPARE(PreferencesFormat::fromBase64(QStringLiteral("QUJD=x")), QString());
}

// TAB, CR and LF are removed while blanks are kept.
void PreferencesFormatTest::singleLine()
{
    QCOMPARE(PreferencesFormat::singleLine(QStringLiteral("\t$\r\n")), QStringLiteral("$"));
    QCOMPARE(PreferencesFormat::singleLine(QStringLiteral(" kr ")), QStringLiteral(" kr "));
}

BRELLUM_TEST(PreferencesFormatTest)
#include "tst_preferencesformat.moc"
