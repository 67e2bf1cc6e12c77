// The preferences folder and the one-time move of older preferences.
#include "app/mainapp.h"

#include "platform/exceptions.h"
#include "app/preferencesformat.h"
#include "platform/filefacts.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

namespace {
constexpr auto kMakerFolder = "Orvanto";
constexpr auto kProductFolder = "Brellum";
constexpr auto kOldFileName = "Brellum Preferences";
constexpr auto kFileName = "Preferences";
} // namespace

QString Main::userPreferencesRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void Main::Prefs_CreateFolders()
{
    catchUnexpected(QStringLiteral("[Prefs_CreateFolder]"), ExceptionReport::LineBreak, [this] {
        const QString root = userPreferencesRoot();
        if (root.isEmpty())
            throw NilObjectException();
        Folder_Prefs = QDir(root).filePath(QString::fromLatin1(kMakerFolder));
        QDir().mkpath(Folder_Prefs);
        FileFacts::unlockOwnFolder(Folder_Prefs);
        Folder_Prefs = QDir(Folder_Prefs).filePath(QString::fromLatin1(kProductFolder));
        QDir().mkpath(Folder_Prefs);
        FileFacts::unlockOwnFolder(Folder_Prefs);
        // A folder that could not be made is met by whoever uses it next.
    });
}

void Main::Prefs_CopyOldFiles()
{
    catchUnexpected(QStringLiteral("[Prefs_CopyOldFile]"), ExceptionReport::LineBreak, [this] {
        if (Folder_Prefs.isEmpty())
            throw NilObjectException();
        const QString oldPath = QDir(userPreferencesRoot()).filePath(QString::fromLatin1(kOldFileName));
        const QString newPath = QDir(Folder_Prefs).filePath(QString::fromLatin1(kFileName));
        if (!QFileInfo::exists(oldPath) || QFileInfo::exists(newPath))
            return;

        bool cut = false;
        const std::optional<QByteArray> raw =
            WholeFile::read(oldPath, PreferencesFormat::kMaximumReadBytes, nullptr, &cut);
        if (!raw)
            return;

        // The older program wrote the system's default encoding. Of a file
        // too large to be sound, the whole lines up to the limit move.
        QStringDecoder decoder(QStringDecoder::System);
        const QByteArray utf8 =
            QString(decoder.decode(cut ? PreferencesFormat::wholeLines(*raw) : *raw)).toUtf8();
        if (WholeFile::write(newPath, utf8) != 0)
            return;
        // The old file goes only once the new one holds all of it, as read
        // back from the disk; a new file that does not keeps the old one.
        bool longer = false;
        if (!cut && WholeFile::read(newPath, utf8.size(), nullptr, &longer) == utf8 && !longer)
            QFile::remove(oldPath);
    });
}
