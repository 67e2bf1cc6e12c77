#pragma once

#include "documents/loandocument.h"

#include <QRect>
#include <QString>

class QWidget;

// What the document commands need of the loan window that is the document.
// The loan window implements it over its controls and the application
// object; tests implement it over plain members.
class DocumentWindow
{
public:
    virtual ~DocumentWindow() = default;

    // The window, as the parent of the save dialog (may be null).
    virtual QWidget *dialogParent() = 0;

    virtual QString title() const = 0;
    virtual void setTitle(const QString &title) = 0;
    // The text of the window's entry in the Window menu.
    virtual void setWindowMenuText(const QString &text) = 0;
    // Runs the menu-enabling pass again at once.
    virtual void refreshMenus() = 0;

    // The document's file: empty for a document never saved.
    virtual QString loanFile() const = 0;
    virtual void setLoanFile(const QString &path) = 0;

    // The changed mark: whether the window holds unsaved changes.
    virtual bool isChanged() const = 0;
    virtual void setChanged(bool changed) = 0;

    // True while a save runs; the window's Close command does nothing then.
    virtual void setSavingDocument(bool saving) = 0;

    // The window's values as a save writes them.
    virtual LoanDocument documentValues() const = 0;

    // The application's bookkeeping after a successful save: the file at
    // the head of Recent Documents, and the preferences written.
    virtual void recordRecentDocument(const QString &path) = 0;
    virtual void savePreferences() = 0;

    // Opening. applyDocument() puts an opened document's values into the
    // controls, in this order for each member that is set: the size, the
    // three number fields (LoanDocumentFormat::fieldText), the interest-type
    // row, the period row and then TermsYear, the compounding row and then
    // Compounding, the day text, the month row, the year text. Selecting a
    // row runs the pop-up's own selection handling.
    virtual void applyDocument(const LoanDocumentContent &content) = 0;
    // The content area in global coordinates, and setting it.
    virtual QRect contentGeometry() const = 0;
    virtual void setContentGeometry(const QRect &geometry) = 0;
    // Compute with its silent flag: no alert for incomplete inputs.
    virtual void computeSilently() = 0;
    virtual void showWindow() = 0;
};

// Saving, opening and closing a loan document, as the window's handlers
// call them. Every alert and dialog goes through the interaction seam.
namespace DocumentCommands {

// Writes the window's document to its file. On success: the changed mark
// is cleared, the menus are refreshed, the file goes to Recent Documents
// unless it lies on a remote volume, and the preferences are saved. On
// failure: the error alert, and nothing else changes (the changed mark
// stays, the old file stays whole). Answers whether the document was saved.
// One of the five unexpected exception kinds ends it with the message
// "[SaveLoanFile]", a line break and the kind's text.
bool saveLoanFile(DocumentWindow &window);

// File > Save: asks for a file only when the window has none (a cancel ends
// quietly); refuses a locked or read-only file with the warning alert
// (keeping the file just chosen); otherwise titles the window after the
// file, renames its Window-menu entry and saves, putting the file's tags
// back afterwards. Answers whether the document was saved.
bool fileSave(DocumentWindow &window);

// File > Save As: always asks for a file, proposing a name from the title
// in the folder of the current file; a cancel keeps the window's file as it
// was. Refuses a locked or read-only file; otherwise titles the window after
// the file without blanks at the ends and saves. Tags are not carried over.
bool fileSaveAs(DocumentWindow &window);

// Before the window closes, alone or while the application quits (the
// question is the same): answers true to keep the window open (and stop a
// quit), false to let it close. An unchanged window closes without a
// question. Save saves (asking for a file when there is none, titling the
// window with the whole file name, keeping the tags) and lets the window
// close only when the save succeeded; a cancelled dialog or a failed save
// keeps it open and changed. Don't Save lets it close unsaved; Cancel keeps
// it open and changed.
bool cancelClosing(DocumentWindow &window, bool appQuitting = false);

// Fills a new window from its file, places and sizes it
// (DocumentPlacement::openedGeometry), clears the changed mark, recomputes
// silently and shows it. A file that cannot be read gives the file alert
// that says why and leaves the window hidden and unfilled: shown with a new
// window's defaults and tied to the file, a plain File > Save would write
// those defaults over the user's document. One of the five unexpected
// exception kinds ends it with the message "[OpenLoanFile]", a line break
// and the kind's text; the window then stays hidden too. Answers whether
// the document was read into the window; the caller discards a window that
// was not.
bool openLoanFile(DocumentWindow &window);

} // namespace DocumentCommands
