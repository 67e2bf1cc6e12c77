/*
 * Builds the alerts for a failed save, an unreadable document, a locked file and the closing
 * question as DocumentAlert values, then shows them. The save and open failures share one shape
 * from errorAlert and differ only in message and explanation. saveFailed maps a SaveResult's kind,
 * and for ErrorCode its number, to texts; cannotOpen maps an OpenProblem the same way. show
 * unpacks a DocumentAlert into moToolbox::Interface_ShowAlert and hands back its answer.
 */
#include "documents/documentalerts.h"

#include "texts/texts.h"
#include "toolbox/motoolbox.h"

namespace DocumentAlerts {

namespace {

// The common failure shape: stop icon, the localised "Error" title, OK as the only button, and a
// beep.
DocumentAlert errorAlert(const QString &message, const QString &explanation)
{
    DocumentAlert alert;
    alert.spec.iconKind = moToolbox::kIconStop;
    alert.spec.title = GenericStrings::kError();
    alert.spec.message = message;
    alert.spec.explanation = explanation;
    alert.spec.actionCaption = kStandardButtons::kOkBtn();
    alert.beep = true;
    return alert;
}

// Puts the folder's path in place of "%1" in the localised wrong-privileges text.
QString folderExplanation(const QString &folder)
{
    // The folder's path as it is: no shell escapes are added to it, so none
    // need taking out.
    return Texts::replaceFirst(GenericErrors::kError_DirectoryHasWrongPrivileges(),
                               QStringLiteral("%1"), folder);
}

// Codes 100 to 105 each pick their own text, and 102 names the folder. Any other code, such as 0
// or 106, gets the quit-and-relaunch text.
QString codeExplanation(int code, const QString &folder)
{
    switch (code) {
    case 100:
        return GenericErrors::kError_FileDoesNotExist();
    case 101:
        return GenericErrors::kError_FileNotFoundGeneric();
    case 102:
        return folderExplanation(folder);
    case 103:
        return GenericErrors::kError_NotEnoughMemory();
    case 104:
        return GenericErrors::kError_FileInUse();
    case 105:
        return GenericErrors::kError_FilenameInvalid();
    default:
        return GenericErrors::kError_Unexpected_Relaunch();
    }
}

} // namespace

DocumentAlert saveFailed(const LoanDocumentFile::SaveResult &result)
{
    using LoanDocumentFile::SaveResult;
    // Only NotWriteable and ErrorCode return from inside the switch. NoFile, CannotCreate and even
    // Saved break out to the generic alert below.
    switch (result.kind) {
    case SaveResult::NotWriteable:
        return errorAlert(GenericErrors::kError_Unexpected(), folderExplanation(result.folder));
    case SaveResult::ErrorCode:
        // No blank goes between the number and the creating-file text, so code 104 reads "Error
        // 104" followed directly by that text.
        return errorAlert(GenericStrings::kError() + QLatin1Char(' ') + QString::number(result.code)
                              + GenericErrors::kGenericError_CreatingFileShort(),
                          codeExplanation(result.code, result.folder));
    case SaveResult::NoFile:
    case SaveResult::CannotCreate:
    case SaveResult::Saved:
        break;
    }
    return errorAlert(GenericErrors::kError_Unexpected(),
                      GenericErrors::kGenericError_CreatingFileShort());
}

// None and NotFound share the not-found text, so a problem left unset also reads as "cannot be
// found".
DocumentAlert cannotOpen(LoanDocumentFile::OpenProblem problem)
{
    using LoanDocumentFile::OpenProblem;
    QString why;
    switch (problem) {
    case OpenProblem::Folder:
        why = GenericErrors::kError_SelectedItemIsFolder();
        break;
    case OpenProblem::NoPermission:
        why = GenericErrors::kError_NoPermissionToRead();
        break;
    case OpenProblem::Unreadable:
        why = GenericErrors::kError_FileCannotBeRead();
        break;
    case OpenProblem::None:
    case OpenProblem::NotFound:
        why = GenericErrors::kGenericError_FileNotFoundUndefined();
        break;
    }
    return errorAlert(GenericErrors::kError_Unexpected(), why);
}

// A warning rather than an error: caution icon and "Warning" title, with no explanation line and
// OK only.
DocumentAlert lockedFile()
{
    DocumentAlert alert;
    alert.spec.iconKind = moToolbox::kIconCaution;
    alert.spec.title = GenericStrings::kWarning();
    alert.spec.message = GenericErrors::kError_CantSaveFile();
    alert.spec.actionCaption = kStandardButtons::kOkBtn();
    alert.beep = true;
    return alert;
}

// The only alert here with three buttons and no beep. It is also the only one shown over its
// parent window.
DocumentAlert closingQuestion()
{
    DocumentAlert alert;
    alert.spec.iconKind = moToolbox::kIconQuestion;
    alert.spec.title = GenericStrings::kCaution();
    alert.spec.message = kGenericAlerts::kAlert_SaveChangesBeforeClosing();
    alert.spec.explanation = kGenericAlerts::kAlert_SaveChangesBeforeClosing_Explanation();
    alert.spec.actionCaption = kStandardButtons::kSaveBtn();
    alert.spec.cancelCaption = kStandardButtons::kCancelBtn();
    // "&" makes the next letter the button's keyboard accelerator.
    alert.spec.alternateCaption = QLatin1Char('&') + kStandardButtons::kDoNotSaveBtn();
    alert.spec.cancelVisible = true;
    alert.spec.alternateVisible = true;
    alert.beep = false;
    alert.overParent = true;
    return alert;
}

int show(const DocumentAlert &alert, QWidget *parent)
{
    const AlertSpec &s = alert.spec;
    // The answer is returned as Interface_ShowAlert gives it. cancelClosing reads 1 as Save, 2 as
    // Don't Save and anything else as Cancel.
    return int(moToolbox::Interface_ShowAlert(s.iconKind, s.title, s.message, s.explanation,
                                              s.actionCaption, s.cancelCaption,
                                              s.alternateCaption, s.cancelVisible,
                                              s.alternateVisible, parent, alert.beep,
                                              alert.overParent));
}

} // namespace DocumentAlerts
