// Reading and writing the preferences file.
#include "app/mainapp.h"

#include "app/preferencesformat.h"
#include "platform/exceptions.h"
#include "platform/wholefile.h"
#include "support/moreview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr auto kFileName = "Preferences";
constexpr qint64 kCurrentFileVersion = 2;

// Unbuffered and flushed before it replaces the file: written through Qt's
// buffer, a full disk emptied the preferences without a word.
bool writeWhole(const QString &path, const QByteArray &contents)
{
    return WholeFile::write(path, contents) == 0;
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
        {"Review_Title", toBase64(PreferencesFormat::withoutControls(moReview::Review_Title, true)), false},
        {"Review_Text", toBase64(PreferencesFormat::withoutControls(moReview::Review_Text, true)), false},
        {"CheckForUpdatesAtLaunch", integer(Prefs_CheckForUpdatesAtLaunch), true},
        {"LastUpdateCheckDate", integer(Prefs_LastUpdateCheckDate), true},
        {"PrinterSetup", toBase64(PreferencesFormat::withoutControls(Prefs_PrinterSettings, true)), true},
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
        {"Numbers_CurrencySymbol", PreferencesFormat::currencySymbol(Prefs_Numbers_CurrencySymbol), true},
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

void Main::addRecentDocuments(const QList<QString> &storedOldestFirst)
{
    // Each entry would go to the head of the list and push the oldest out,
    // so only the newest entries the list keeps can stay: those of the last
    // lines that name an existing file. Taking just them gives the same
    // list, and a file of a hundred thousand lines starts as quickly as one
    // of ten.
    QStringList taken;
    for (qsizetype i = storedOldestFirst.size() - 1; i >= 0 && taken.size() < kRecentDocumentsKept; --i) {
        const QString stored = QString::fromUtf8(PreferencesFormat::bytesFromBase64(storedOldestFirst.at(i)));
        // No file name holds a NUL; Qt would only warn about it.
        if (stored.isEmpty() || stored.contains(QChar(0)) || !QFileInfo::exists(stored))
            continue;
        taken.prepend(stored);
    }
    for (const QString &stored : std::as_const(taken))
        Interface_UpdateRecentItemMenu(stored);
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

        // Read up to a limit, without its last line when the file was cut
        // there: a damaged file must not stall the start.
        bool cut = false;
        const std::optional<QByteArray> contents =
            WholeFile::read(path, PreferencesFormat::kMaximumReadBytes, nullptr, &cut);
        if (contents) {
            const QList<PreferencesFormat::Line> lines =
                PreferencesFormat::parse(cut ? PreferencesFormat::wholeLines(*contents) : *contents);
            QList<QString> recentDocuments; // the Base64 values, oldest first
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
                    moReview::Review_Title = PreferencesFormat::withoutControls(PreferencesFormat::fromBase64(value), true);
                } else if (matches(key, QStringLiteral("Review_Text"))) {
                    moReview::Review_Text = PreferencesFormat::withoutControls(PreferencesFormat::fromBase64(value), true);
                } else if (matches(key, QStringLiteral("PrinterSetup"))) {
                    Prefs_PrinterSettings = PreferencesFormat::withoutControls(PreferencesFormat::fromBase64(value), true);
                } else if (matches(key, QStringLiteral("Numbers_CurrencySymbol"))) {
                    Prefs_Numbers_CurrencySymbol = PreferencesFormat::currencySymbol(value);
                } else if (matches(key, QStringLiteral("Recent_Document"))) {
                    recentDocuments.append(value);
                } else {
                    for (const IntegerKey &candidate : integers) {
                        if (matches(key, QLatin1String(candidate.key))) {
                            *candidate.target = readInteger(value);
                            break;
                        }
                    }
                }
            }
            addRecentDocuments(recentDocuments);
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
