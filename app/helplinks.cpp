// The help page and the manual beside the program.
#include "app/mainapp.h"

#include "platform/interaction.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
constexpr auto kHelpDocument = "About Brellum.html";
constexpr auto kUserGuide = "User Guide.rtfd";

QString applicationFolder()
{
    return QCoreApplication::applicationDirPath();
}

bool exists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

// Without a browser or an opener for the page the desktop tells the user
// nothing; the alert does, with the address, which can be opened by hand.
void reportNotOpened(const QString &address)
{
    moToolbox::Interface_ShowAlert(moToolbox::kIconCaution, GenericStrings::kWarning(),
                                   Texts::replaceFirst(GenericErrors::kError_CantOpenPage(),
                                                       QStringLiteral("%1"), address),
                                   GenericErrors::kError_CantOpenPage_Explanation(),
                                   kStandardButtons::kOkBtn(), QString(), QString(), false, false,
                                   nullptr, true);
}
} // namespace

QString Main::helpDocumentPath()
{
    const QDir folder(applicationFolder());
    const QString beside = folder.filePath(QString::fromLatin1(kHelpDocument));
    if (QFileInfo::exists(beside))
        return beside;
    // Installed: the program in <prefix>/bin, its data in <prefix>/share/brellum.
    const QString installed =
        QDir::cleanPath(folder.filePath(QStringLiteral("../share/brellum/") + QString::fromLatin1(kHelpDocument)));
    return QFileInfo::exists(installed) ? installed : beside;
}

void Main::Help_Show()
{
    // A missing page is the desktop's business to report; the program goes
    // on. Nothing on the computer to open it with is ours to say.
    const QString path = helpDocumentPath();
    if (!interaction().openFile(path))
        reportNotOpened(QDir::toNativeSeparators(path));
}

void Main::openWebPage(const QUrl &address)
{
    if (!interaction().openUrl(address))
        reportNotOpened(address.toString());
}

QString Main::Help_GetManual(const QString &inPath, const QString &inFolderName,
                             const QString &inDocumentName) const
{
    const QDir app(applicationFolder());

    // The installed manual, in the running language or else in English.
    const QString help = app.filePath(QStringLiteral("Components/Help"));
    if (exists(help)) {
        QString language = QDir(help).filePath(Version::kLanguageCode());
        if (!exists(language))
            language = QDir(help).filePath(QStringLiteral("us"));
        const QString manual = QDir(language).filePath(QStringLiteral("html/index.html"));
        if (exists(language) && exists(manual))
            return manual;
    }

    // The caller's folder: a plain name or a relative path lies in the
    // application's folder, and the empty path is that folder itself, not
    // wherever the program happened to be started from.
    const QString callerFolder = QDir::cleanPath(app.filePath(inPath));
    if (exists(callerFolder)) {
        const QString folder = QDir(callerFolder).filePath(inFolderName);
        if (exists(folder)) {
            const QString document = QDir(folder).filePath(inDocumentName);
            if (exists(document))
                return document;
        }
        QString document = QDir(callerFolder).filePath(inDocumentName);
        if (!exists(document))
            document = QDir(callerFolder).filePath(QString::fromLatin1(kUserGuide));
        if (exists(document))
            return document;
    }

    const QString beside = app.filePath(inDocumentName);
    return exists(beside) ? beside : app.filePath(QString::fromLatin1(kUserGuide));
}
