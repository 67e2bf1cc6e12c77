// Reading and writing the preferences file.
#include "app/mainapp.h"

#include "app/preferencesformat.h"
#include "platform/exceptions.h"
#include "support/moreview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr auto kFileName = "Preferences";
constexpr qint64 kCurrentFileVersion = 2;

bool writeWhole(const QString &path, const QByteArray &contents)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString integer(qint64 value)
{
    return QString::number(value);
}

} // namespace

QString Main::preferencesFilePath() const
{
    if (Folder_Prefs.isEmpty())
        return {};
    return QDir(Folder_Prefs).filePath(QString::fromLatin1(kFileName));
}

QList<Main::StoredLine> Main::storedLines() const
{
    using PreferencesFormat::toBase64;
    // In the order a save writes them; the first run's file has only some.
    return {
        {"FileVersion", integer(Prefs_FileVersion), true},
        {"LaunchCount", integer(moReview::LaunchCount), false},
        {"Reviewed", moReview::Reviewed ? QStringLiteral("1") : QStringLiteral("0"), false},
        {"Review_Title", toBase64(moReview::Review_Title), false},
        {"Review_Text", toBase64(moReview::Review_Text), false},
        {"CheckForUpdatesAtLaunch", integer(Prefs_CheckForUpdatesAtLaunch), true},
        {"LastUpdateCheckDate", integer(Prefs_LastUpdateCheckDate), true},
        {"PrinterSetup", toBase64(Prefs_PrinterSettings), true},
        {"WindowLeft", integer(Prefs_Window_Left), true},
        {"WindowTop", integer(Prefs_Window_Top), true},
        {"WindowHeight", integer(Prefs_Window_Height), true},
        {"WindowWidth", integer(Prefs_Window_Width), true},
        {"KnowledgeBaseWindow_Top", integer(Prefs_KnowledgeBaseWindow_Top), false},
        {"KnowledgeBaseWindow_Left", integer(Prefs_KnowledgeBaseWindow_Left), false},
        {"KnowledgeBaseWindow_Width", integer(Prefs_KnowledgeBaseWindow_Width), false},
        {"KnowledgeBaseWindow_Height", integer(Prefs_KnowledgeBaseWindow_Height), false},
        {"KnowledgeBaseWindow_Splitter_Top", integer(Prefs_KnowledgeBaseWindow_Splitter_Top), false},
        {"Numbers_UseThousandsSeparator", integer(Prefs_Numbers_UseThousandsSeparator), true},
        {"Numbers_DisplayDecimalPlaces", integer(Prefs_Numbers_DisplayDecimalPlaces), true},
        {"Numbers_DisplayCurrencySymbol", integer(Prefs_Numbers_DisplayCurrencySymbol), true},
        {"Numbers_CurrencySymbol", PreferencesFormat::singleLine(Prefs_Numbers_CurrencySymbol), true},
        {"Numbers_SymbolPosition", integer(Prefs_Numbers_SymbolPosition), true},
        {"DefaultPeriod", integer(Prefs_DefaultPeriod), true},
        {"DefaultInterestType", integer(Prefs_DefaultInterestType), true},
        {"DefaultCompounding", integer(Prefs_DefaultCompounding), true},
    };
}

void Main::writeFirstRunFile(const QString &path)
{
    QByteArray contents;
    for (const StoredLine &stored : storedLines()) {
        if (!stored.firstRun)
            continue;
        // The first run has no page setup yet: its line has no TAB at all.
        if (qstrcmp(stored.key, "PrinterSetup") == 0)
            contents += "\\PrinterSetup=\n";
        else
            contents += PreferencesFormat::line(QLatin1String(stored.key), stored.value);
    }
    writeWhole(path, contents);
}

void Main::Prefs_Load()
{
    catchUnexpected(QStringLiteral("[Prefs_Load]"), ExceptionReport::LineBreak, [this] {
        // The defaults come first, so that a missing folder still leaves a
        // usable set of preferences for the run, and a second load (after
        // the file was deleted) keeps nothing of the first.
        Prefs_SetDefaults();
        qint64 fileVersion = 0;

        const QString path = preferencesFilePath();
        if (path.isEmpty())
            throw NilObjectException();

        if (!QFileInfo::exists(path))
            writeFirstRunFile(path);

        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QList<PreferencesFormat::Line> lines = PreferencesFormat::parse(file.readAll());
            file.close();
            using PreferencesFormat::matches;
            using PreferencesFormat::readInteger;
            struct IntegerKey
            {
                const char *key;
                qint64 *target;
            };
            const IntegerKey integers[] = {
                {"LaunchCount", &moReview::LaunchCount},
                {"CheckForUpdatesAtLaunch", &Prefs_CheckForUpdatesAtLaunch},
                {"LastUpdateCheckDate", &Prefs_LastUpdateCheckDate},
                {"WindowLeft", &Prefs_Window_Left},
                {"WindowTop", &Prefs_Window_Top},
                {"WindowHeight", &Prefs_Window_Height},
                {"WindowWidth", &Prefs_Window_Width},
                {"KnowledgeBaseWindow_Top", &Prefs_KnowledgeBaseWindow_Top},
                {"KnowledgeBaseWindow_Left", &Prefs_KnowledgeBaseWindow_Left},
                {"KnowledgeBaseWindow_Width", &Prefs_KnowledgeBaseWindow_Width},
                {"KnowledgeBaseWindow_Height", &Prefs_KnowledgeBaseWindow_Height},
                {"KnowledgeBaseWindow_Splitter_Top", &Prefs_KnowledgeBaseWindow_Splitter_Top},
                {"Numbers_UseThousandsSeparator", &Prefs_Numbers_UseThousandsSeparator},
                {"Numbers_DisplayDecimalPlaces", &Prefs_Numbers_DisplayDecimalPlaces},
                {"Numbers_DisplayCurrencySymbol", &Prefs_Numbers_DisplayCurrencySymbol},
                {"Numbers_SymbolPosition", &Prefs_Numbers_SymbolPosition},
                {"DefaultPeriod", &Prefs_DefaultPeriod},
                {"DefaultInterestType", &Prefs_DefaultInterestType},
                {"DefaultCompounding", &Prefs_DefaultCompounding},
            };
            for (const PreferencesFormat::Line &entry : lines) {
                const QString &key = entry.keyField;
                const QString &value = entry.value;
                if (matches(key, QStringLiteral("FileVersion"))) {
                    fileVersion = readInteger(value);
                } else if (matches(key, QStringLiteral("Reviewed"))) {
                    moReview::Reviewed = value == QLatin1String("1");
                } else if (matches(key, QStringLiteral("Review_Title"))) {
                    moReview::Review_Title = PreferencesFormat::fromBase64(value);
                } else if (matches(key, QStringLiteral("Review_Text"))) {
                    moReview::Review_Text = PreferencesFormat::fromBase64(value);
                } else if (matches(key, QStringLiteral("PrinterSetup"))) {
                    Prefs_PrinterSettings = PreferencesFormat::fromBase64(value);
                } else if (matches(key, QStringLiteral("Numbers_CurrencySymbol"))) {
                    Prefs_Numbers_CurrencySymbol = value;
                } else if (matches(key, QStringLiteral("Recent_Document"))) {
                    const QString stored = QString::fromUtf8(PreferencesFormat::bytesFromBase64(value));
                    if (!stored.isEmpty())
                        Interface_UpdateRecentItemMenu(stored);
                } else {
                    for (const IntegerKey &candidate : integers) {
                        if (matches(key, QLatin1String(candidate.key))) {
                            *candidate.target = readInteger(value);
                            break;
                        }
                    }
                }
            }
        }

        // An older layout: its page setup is not ours to read; write the
        // file anew in the current one.
        if (fileVersion < kCurrentFileVersion) {
            Prefs_PrinterSettings.clear();
            Prefs_Save();
        }
    });
}

void Main::Prefs_Save()
{
    catchUnexpected(QStringLiteral("[Prefs_Save]"), ExceptionReport::LineBreak, [this] {
        const QString path = preferencesFilePath();
        if (path.isEmpty())
            throw NilObjectException();

        QByteArray contents;
        for (const StoredLine &stored : storedLines())
            contents += PreferencesFormat::line(QLatin1String(stored.key), stored.value);
        contents += recentDocumentLines();

        // A failed write leaves the previous file whole.
        if (!writeWhole(path, contents))
            qWarning("Brellum: the preferences could not be written to %s", qPrintable(path));
    });
}
