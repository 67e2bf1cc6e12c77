#include "documents/documentcommands.h"

#include "documents/documentalerts.h"
#include "documents/documentnames.h"
#include "documents/documentplacement.h"
#include "documents/loandocumentfile.h"
#include "platform/exceptions.h"
#include "platform/filefacts.h"
#include "platform/interaction.h"
#include "platform/screens.h"

namespace DocumentCommands {

namespace {

// The save dialog; an empty answer is the user's cancel. It has no caption
// of its own, and a name typed without a suffix gets ".loan", so that File >
// Open lists what was saved.
QString askForFile(DocumentWindow &window, const QString &proposedName, const QString &currentFile)
{
    return interaction().saveFileName(window.dialogParent(), QString(),
                                      DocumentNames::dialogFilter(),
                                      DocumentNames::proposedSavePath(proposedName, currentFile),
                                      DocumentNames::defaultSuffix());
}

bool refusedAsLocked(DocumentWindow &window, const QString &file)
{
    if (!FileFacts::isLocked(file) && FileFacts::isWriteable(file))
        return false;
    DocumentAlerts::show(DocumentAlerts::lockedFile(), window.dialogParent());
    return true;
}

void rename(DocumentWindow &window, const QString &title)
{
    window.setTitle(title);
    window.setWindowMenuText(title);
    window.refreshMenus();
}

// A save replaces the file, and the user's tags would go with the old one:
// they are read before and given to the new file. (Linux cannot set a
// creation date, so the new file keeps its own.)
bool saveKeepingTags(DocumentWindow &window, const QString &file)
{
    const FileFacts::FileTags tags = FileFacts::readTags(file);
    const bool saved = saveLoanFile(window);
    if (saved && tags.present)
        FileFacts::writeTags(file, tags);
    return saved;
}

} // namespace

bool saveLoanFile(DocumentWindow &window)
{
    window.setSavingDocument(true);
    try {
        const QString file = window.loanFile();
        const LoanDocumentFile::SaveResult result =
            LoanDocumentFile::save(file, window.documentValues());
        if (!result.ok()) {
            DocumentAlerts::show(DocumentAlerts::saveFailed(result));
            window.setSavingDocument(false);
            return false;
        }
        window.setChanged(false);
        window.refreshMenus();
        if (!FileFacts::isOnRemoteVolume(file))
            window.recordRecentDocument(file);
        window.savePreferences();
    } catch (...) {
        // The flag goes down before anything is shown.
        window.setSavingDocument(false);
        const QString kind = Exceptions::kindTextOf(std::current_exception());
        if (kind.isEmpty())
            throw;
        Exceptions::report(QStringLiteral("[SaveLoanFile]"), ExceptionReport::LineBreak, kind);
        return false;
    }
    window.setSavingDocument(false);
    return true;
}

bool fileSave(DocumentWindow &window)
{
    QString file = window.loanFile();
    if (file.isEmpty()) {
        file = askForFile(window, DocumentNames::proposedFileName(window.title()), QString());
        if (file.isEmpty())
            return false; // the user's cancel is not an error
        window.setLoanFile(file);
    }
    if (refusedAsLocked(window, file))
        return false;
    rename(window, DocumentNames::titleForFile(file));
    return saveKeepingTags(window, file);
}

bool fileSaveAs(DocumentWindow &window)
{
    const QString file =
        askForFile(window, DocumentNames::proposedFileName(window.title()), window.loanFile());
    if (file.isEmpty())
        return false;
    window.setLoanFile(file);
    if (refusedAsLocked(window, file))
        return false;
    rename(window, DocumentNames::titleAfterSaveAs(file));
    return saveLoanFile(window);
}

bool cancelClosing(DocumentWindow &window, bool appQuitting)
{
    Q_UNUSED(appQuitting); // the question is the same for a close and a quit
    if (!window.isChanged())
        return false;

    switch (DocumentAlerts::show(DocumentAlerts::closingQuestion(), window.dialogParent())) {
    case 1: {
        QString file = window.loanFile();
        if (file.isEmpty()) {
            file = askForFile(window, DocumentNames::closingProposal(window.title()), QString());
            if (file.isEmpty())
                return true;
            window.setLoanFile(file);
        }
        window.setTitle(DocumentNames::titleAfterClosingSave(file));
        // Only a document that is safely on disk may close.
        return !saveKeepingTags(window, file);
    }
    case 2:
        window.setChanged(false);
        return false;
    default:
        window.setChanged(true);
        return true;
    }
}

bool openLoanFile(DocumentWindow &window)
{
    bool read = false;
    const bool ended = catchUnexpected(QStringLiteral("[OpenLoanFile]"), ExceptionReport::LineBreak, [&] {
        LoanDocumentFile::OpenProblem problem = LoanDocumentFile::OpenProblem::None;
        const std::optional<LoanDocumentContent> content =
            LoanDocumentFile::open(window.loanFile(), &problem);
        if (!content) {
            DocumentAlerts::show(DocumentAlerts::cannotOpen(problem));
            return;
        }
        read = true;
        window.applyDocument(*content);
        window.setContentGeometry(DocumentPlacement::openedGeometry(
            *content, window.contentGeometry(), Screens::all()));
        window.setChanged(false);
        window.refreshMenus();
        window.computeSilently();
        window.showWindow();
    });
    return ended && read;
}

} // namespace DocumentCommands
