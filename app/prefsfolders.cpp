// The preferences folder and the one-time move of older preferences.
#include "app/mainapp.h"

#include "platform/exceptions.h"
#include "platform/filefacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

        QFile oldFile(oldPath);
        if (!oldFile.open(QIODevice::ReadOnly))
            return;
        const QByteArray raw = oldFile.readAll();
        oldFile.close();

        // The older program wrote the system's default encoding.
        QStringDecoder decoder(QStringDecoder::System);
        const QString text = decoder.decode(raw);

        QSaveFile newFile(newPath);
        if (!newFile.open(QIODevice::WriteOnly))
            return;
        const QByteArray utf8 = text.toUtf8();
        if (newFile.write(utf8) != utf8.size()) {
            newFile.cancelWriting();
            return;
        }
        // The old file goes only once the new one is safely in place.
        if (newFile.commit())
            QFile::remove(oldPath);
    });
}
