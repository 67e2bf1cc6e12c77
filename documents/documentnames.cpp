/*
 * Derives window titles and save-dialog proposals from titles and file paths by cutting at the
 * first ".loan" in any letter case. proposedSavePath chooses the folder the save dialog opens in.
 */
#include "documents/documentnames.h"

#include "texts/texts.h"

#include <QDir>
#include <QFileInfo>

namespace DocumentNames {

namespace {

const QString kExtension = QStringLiteral(".loan");

// Cuts at the first match anywhere, not just at the end: "a.loan.loan" gives "a" and "x.loanx"
// gives "x".
QString beforeExtension(const QString &text)
{
    const qsizetype at = text.indexOf(kExtension, 0, Qt::CaseInsensitive);
    return at < 0 ? text : text.left(at);
}

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

QString proposedFileName(const QString &title)
{
    const QString stem = beforeExtension(title);
    if (stem.trimmed().isEmpty())
        return GenericStrings::kUntitled() + kExtension;
    // Trimming comes after the extension is added, so " Car " gives "Car .loan": the blank before
    // ".loan" stays.
    return (stem + kExtension).trimmed();
}

QString closingProposal(const QString &title)
{
    return beforeExtension(title);
}

QString titleForFile(const QString &path)
{
    return beforeExtension(fileNameOf(path));
}

QString titleAfterSaveAs(const QString &path)
{
    return titleForFile(path).trimmed();
}

QString titleAfterClosingSave(const QString &path)
{
    return fileNameOf(path);
}

QString proposedSavePath(const QString &proposedName, const QString &currentFile)
{
    QString folder;
    if (!currentFile.isEmpty())
        folder = QFileInfo(currentFile).absolutePath();
    // The documents folder is often missing, and the dialog would then
    // fall back to the folder the program was started from.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(proposedName);
}

QString defaultSuffix()
{
    return QStringLiteral("loan");
}

QString dialogFilter()
{
    return Version::kAppDocTypeDisplayName() + QStringLiteral(" (*.loan)");
}

} // namespace DocumentNames
