/*
 * Tests the text tables: the English table compiled into the resources, checked against the list
 * of constants; lookup by the running language with English as the fallback; choosing a language
 * from the user's preferences; filling %n placeholders; and refusing damaged JSON tables. init and
 * cleanup reset the tables and the language around every test slot, so a table installed or a
 * language set in one test never reaches the next. Several tests rely on the runner having pinned
 * en_US as the default locale.
 */
#include "support/testmain.h"
#include "texts/texts.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

class TextsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test slot, and cleanup repeats it afterwards so that the last slot also
    // leaves the defaults behind.
    void init() { Texts::reset(); }
    void cleanup() { Texts::reset(); }

    void tableHoldsEveryConstantOnce();
    void constantsGiveTheirEnglishTextWithoutTables();
    void englishIsTheRunningLocalisationHere();
    void missingKeyFallsBackToEnglish();
    void languageWithoutTableGivesEnglish();
    void languageArgumentNamesTableOrCode();
    void chooseLanguage_data();
    void chooseLanguage();
    void fillPlaceholders_data();
    void fillPlaceholders();
    void replaceFirstLeavesLaterOccurrences();
    void damagedTablesAreRefused_data();
    void damagedTablesAreRefused();
};

void TextsTest::tableHoldsEveryConstantOnce()
{
    QFile file(QStringLiteral(":/translations/en.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();

    // JSON readers keep the last of two equal keys silently, so count the
    // keys in the text itself.
    QStringList written;
    // The pattern takes the quoted text before a colon at the start of a line, so it counts keys
    // correctly only while the file keeps one key per line.
    const QRegularExpression keyLine(QStringLiteral("^\\s*\"([^\"]+)\"\\s*:"),
                                     QRegularExpression::MultilineOption);
    for (auto it = keyLine.globalMatch(QString::fromUtf8(raw)); it.hasNext();)
        written << it.next().captured(1);
    // 167 keys written and 167 distinct keys means there are no duplicates. The parsed table and
    // the list of constants must both hold the same count, and each constant's English text must
    // match the file's.
    QCOMPARE(written.size(), 167);
    QCOMPARE(QSet<QString>(written.begin(), written.end()).size(), 167);

    const std::optional<Texts::Table> table = Texts::parseTable(raw);
    QVERIFY(table);
    QCOMPARE(table->size(), 167);
    QCOMPARE(Texts::allConstants().size(), 167);
    for (const Texts::Constant &constant : Texts::allConstants())
        QCOMPARE(table->value(constant.key), constant.english);
}

void TextsTest::constantsGiveTheirEnglishTextWithoutTables()
{
    // Removing every table, English included, makes each constant return its compiled-in English,
    // and makes lookup return the fallback it is given.
    for (const QString &name : Texts::tableNames())
        Texts::removeTable(name);
    QVERIFY(Texts::tableNames().isEmpty());

    // Each function is wired to its own key and English text; the odd
    // characters survive the trip through the table and the generator.
    const struct
    {
        // Each case holds a constant's function, which takes a language argument, together with
        // its key and its expected English; the empty argument stands for the running language.
        QString (*constant)(const QString &);
        const char *key;
        QString english;
    } cases[] = {
        {&GenericStrings::kUntitled, "GenericStrings.kUntitled", QStringLiteral("untitled")},
        {&Multilingua::kNum, "Multilingua.kNum", QStringLiteral("N#")},
        {&GenericStrings::kWriteReview, "GenericStrings.kWriteReview", QStringLiteral("Write a Review\n")},
        {&kStandardButtons::kWhatsNewBtn, "kStandardButtons.kWhatsNewBtn", QStringLiteral("What's new?")},
        {&kGenericAlerts::kAlert_SaveChangesBeforeClosing_Explanation,
         "kGenericAlerts.kAlert_SaveChangesBeforeClosing_Explanation",
         QStringLiteral(u"If you don\u2019t save, your changes will be lost.")},
        {&Multilingua::kRepaymentListComment, "Multilingua.kRepaymentListComment",
         QStringLiteral("Repayment list (%4) for an amount of %1 in %2 year(s) with an interest rate of %3%")},
        {&Version::kLanguageCode, "Version.kLanguageCode", QStringLiteral("US")},
        {&Dates::kMonthDecember, "Dates.kMonthDecember", QStringLiteral("December")},
        {&kCheckForUpdates::kCheckforUpdatesatLaunchMessage, "kCheckForUpdates.kCheckforUpdatesatLaunchMessage",
         QStringLiteral("%1 can inform you when new versions are available.")},
    };
    for (const auto &c : cases) {
        QCOMPARE(c.constant(QString()), c.english);
        QCOMPARE(Texts::lookup(QString::fromLatin1(c.key), QStringLiteral("fallback"), QString()),
                 QStringLiteral("fallback"));
    }

    const QString copyright = Version::kAppCopyright();
    QCOMPARE(copyright.count(QLatin1Char('\r')), 1);
    QVERIFY(!copyright.contains(QLatin1Char('\n')));
    QVERIFY(!copyright.startsWith(QLatin1Char('\r')) && !copyright.endsWith(QLatin1Char('\r')));

    // Only the two texts the program knows of hold a line break.
    QStringList withBreaks;
    // Scans all constants for a CR or an LF. Sorting makes the comparison independent of the order
    // of the constants.
    for (const Texts::Constant &constant : Texts::allConstants()) {
        if (constant.english.contains(QLatin1Char('\r')) || constant.english.contains(QLatin1Char('\n')))
            withBreaks << constant.key;
    }
    withBreaks.sort();
    QCOMPARE(withBreaks, QStringList({"GenericStrings.kWriteReview", "Version.kAppCopyright"}));
}

void TextsTest::englishIsTheRunningLocalisationHere()
{
    // The runner pins en_US, so the compiled-in English table is chosen.
    QVERIFY(Texts::tableNames().contains(QStringLiteral("en")));
    // The en table is the running one because the runner's en_US locale picks it when the tables
    // are reset.
    QCOMPARE(Texts::runningLanguage(), QStringLiteral("en"));
    QCOMPARE(Version::kLanguageCode(), QStringLiteral("US"));
    QCOMPARE(StandardMenus::kAppleAboutMenu(), QStringLiteral("About %1..."));
}

void TextsTest::missingKeyFallsBackToEnglish()
{
    // In this German table every key's text is "DE:" plus the key, except the language code, which
    // is set to "DE", and kCaution, which is removed. Each answer thus shows which table it came
    // from.
    Texts::Table german;
    for (const Texts::Constant &constant : Texts::allConstants())
        german.insert(constant.key, QStringLiteral("DE:") + constant.key);
    german.insert(QStringLiteral("Version.kLanguageCode"), QStringLiteral("DE"));
    german.remove(QStringLiteral("GenericStrings.kCaution"));
    Texts::installTable(QStringLiteral("de"), german);
    Texts::setLanguage(QStringLiteral("de"));

    QCOMPARE(Texts::runningLanguage(), QStringLiteral("de"));
    // The removed key falls back to English, while every other key comes from the German table.
    QCOMPARE(GenericStrings::kCaution(), QStringLiteral("Caution"));
    QCOMPARE(GenericStrings::kWarning(), QStringLiteral("DE:GenericStrings.kWarning"));
    QCOMPARE(Version::kLanguageCode(), QStringLiteral("DE"));

    // No caching: a change to the table shows at the next lookup.
    german.insert(QStringLiteral("GenericStrings.kCaution"), QStringLiteral("Achtung"));
    // Installing under the same name replaces the table, and the next call reads the new one.
    Texts::installTable(QStringLiteral("de"), german);
    QCOMPARE(GenericStrings::kCaution(), QStringLiteral("Achtung"));
}

void TextsTest::languageWithoutTableGivesEnglish()
{
    // Setting a language that has no table leaves runningLanguage empty and answers every constant
    // in English, the US language code included.
    Texts::setLanguage(QStringLiteral("fr"));
    QCOMPARE(Texts::runningLanguage(), QString());
    QCOMPARE(kStandardButtons::kOkBtn(), QStringLiteral("OK"));
    QCOMPARE(Version::kLanguageCode(), QStringLiteral("US"));
}

void TextsTest::languageArgumentNamesTableOrCode()
{
    Texts::installTable(QStringLiteral("de"), {{QStringLiteral("Version.kLanguageCode"), QStringLiteral("DE")},
                                               {QStringLiteral("kStandardButtons.kOkBtn"), QStringLiteral("Gut")}});
    // The argument matches either a table's name, "de", or its language code, "DE". "us" answers
    // in English, and "xx" matches nothing and falls back to English; the running language stays
    // English throughout.
    QCOMPARE(kStandardButtons::kOkBtn(QStringLiteral("de")), QStringLiteral("Gut"));
    QCOMPARE(kStandardButtons::kOkBtn(QStringLiteral("DE")), QStringLiteral("Gut"));
    QCOMPARE(kStandardButtons::kOkBtn(QStringLiteral("us")), QStringLiteral("OK"));
    QCOMPARE(kStandardButtons::kOkBtn(QStringLiteral("xx")), QStringLiteral("OK"));
    // The running localisation is still English.
    QCOMPARE(kStandardButtons::kOkBtn(), QStringLiteral("OK"));
}

// Preferences are tried in order, and within one preference a region table such as pt_BR comes
// before its language's table. Matching ignores letter case, and when nothing fits the name is
// empty.
void TextsTest::chooseLanguage_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first preference wins") << QStringList{"de-CH", "en-US"} << QStringList{"de", "en"} << "de";
    QTest::newRow("region before language") << QStringList{"pt-BR"} << QStringList{"pt", "pt_BR"} << "pt_BR";
    QTest::newRow("later preference") << QStringList{"fr-FR", "en"} << QStringList{"de", "en"} << "en";
    QTest::newRow("letter case") << QStringList{"EN-us"} << QStringList{"en"} << "en";
    QTest::newRow("none fits") << QStringList{"fr-FR"} << QStringList{"en"} << "";
    QTest::newRow("no tables") << QStringList{"en-US"} << QStringList{} << "";
}

void TextsTest::chooseLanguage()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QStringList, tables);
    QFETCH(QString, expected);
    QCOMPARE(Texts::chooseLanguage(uiLanguages, tables), expected);
}

// Each %n is replaced once, at its first occurrence. A placeholder without a value stays, an
// inserted value is not searched again for placeholders, and a percent sign not starting a
// numbered placeholder is kept as text.
void TextsTest::fillPlaceholders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("expected");

    QTest::newRow("menu item") << "About %1..." << QStringList{"Brellum"} << "About Brellum...";
    QTest::newRow("repeated placeholder") << "%1 and %1" << QStringList{"A"} << "A and %1";
    QTest::newRow("placeholder left out") << "No value here" << QStringList{"Brellum"} << "No value here";
    QTest::newRow("reordered") << "%2 before %1" << QStringList{"one", "two"} << "two before one";
    QTest::newRow("percent after placeholder")
        << Multilingua::kRepaymentListComment() << QStringList{"10,000.00", "5", "6", "Monthly"}
        << "Repayment list (Monthly) for an amount of 10,000.00 in 5 year(s) with an interest rate of 6%";
    QTest::newRow("value holding a placeholder") << "%1 / %2" << QStringList{"%2", "x"} << "%2 / x";
    QTest::newRow("value ending in percent") << "%1 2" << QStringList{"5%"} << "5% 2";
    QTest::newRow("fewer values") << "%1 %2" << QStringList{"a"} << "a %2";
}

void TextsTest::fillPlaceholders()
{
    QFETCH(QString, text);
    QFETCH(QStringList, values);
    QFETCH(QString, expected);
    QCOMPARE(Texts::fillPlaceholders(text, values), expected);
}

void TextsTest::replaceFirstLeavesLaterOccurrences()
{
    // Only the first occurrence is replaced, and a text without the pattern comes back unchanged.
    QCOMPARE(Texts::replaceFirst(QStringLiteral("%1 x %1"), QStringLiteral("%1"), QStringLiteral("7")),
             QStringLiteral("7 x %1"));
    QCOMPARE(Texts::replaceFirst(QStringLiteral("none"), QStringLiteral("%1"), QStringLiteral("7")),
             QStringLiteral("none"));
}

// A table must be a JSON object of string values. An empty object is valid, while cut-short JSON,
// an array, a number value or empty input are refused.
void TextsTest::damagedTablesAreRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("valid");

    QTest::newRow("good") << QByteArray("{\"GenericStrings.kError\": \"Fehler\"}") << true;
    QTest::newRow("empty object") << QByteArray("{}") << true;
    QTest::newRow("cut short") << QByteArray("{\"GenericStrings.kError\": \"Feh") << false;
    QTest::newRow("array") << QByteArray("[\"Fehler\"]") << false;
    QTest::newRow("number text") << QByteArray("{\"GenericStrings.kError\": 5}") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TextsTest::damagedTablesAreRefused()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, valid);
    QString error;
    const std::optional<Texts::Table> table = Texts::parseTable(json, &error);
    QCOMPARE(table.has_value(), valid);
    // The error text is empty exactly when a table comes back, so every refusal says why.
    QCOMPARE(error.isEmpty(), valid);
}

BRELLUM_TEST(TextsTest)
#include "tst_texts.moc"
