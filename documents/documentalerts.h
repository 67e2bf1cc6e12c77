#pragma once

#include "documents/loandocumentfile.h"
#include "platform/interaction.h"

class QWidget;

// The alerts of saving, opening and closing loan documents, with their
// exact texts in the running localisation.
struct DocumentAlert
{
    AlertSpec spec;
    bool beep = false;
    // Shown over the window it is about (and modal to it alone) rather than
    // application-modal.
    bool overParent = false;
};

namespace DocumentAlerts {

// A save that failed: "Error" with the OK button alone and a beep.
//   NoFile        "An unexpected error has occurred." / "Error creating file!"
//   NotWriteable  "An unexpected error has occurred." / the folder has wrong
//                 privileges, naming result.folder
//   CannotCreate  "An unexpected error has occurred." / "Error creating file!"
//   ErrorCode N   "Error N" followed directly by "Error creating file!"
//                 ("Error 104Error creating file!"), explained by N: 100 file
//                 does not exist, 101 not found, 102 the folder's privileges,
//                 103 not enough memory, 104 in use, 105 invalid name, any
//                 other "Please quit and restart the application."
DocumentAlert saveFailed(const LoanDocumentFile::SaveResult &result);

// A document that cannot be read: "Error", "An unexpected error has
// occurred.", explained by the reason: "Selected file cannot be found.",
// "The selected item is a folder, not a document.", "You do not have
// permission to read the selected file." or "The selected file cannot be
// read."; OK, beep.
DocumentAlert cannotOpen(LoanDocumentFile::OpenProblem problem = LoanDocumentFile::OpenProblem::NotFound);

// File > Save or Save As onto a locked or read-only file: "Warning", "The
// file can't be saved because it is locked or read only.", OK, beep.
DocumentAlert lockedFile();

// Before a changed window closes: "Caution", "Do you want to save changes to
// this document before closing?" / "If you don't save, your changes will be
// lost.", with Save (1), Cancel (0) and "&Don't Save" (2); no beep. It shows
// over the window it asks about: the question does not name the document.
DocumentAlert closingQuestion();

// Shows the alert through moToolbox::Interface_ShowAlert and returns its
// answer: 1 action, 0 cancel, 2 alternate.
int show(const DocumentAlert &alert, QWidget *parent = nullptr);

} // namespace DocumentAlerts
