/*
 * Decides whether the focused text control can carry out an Edit menu command, and carries it out.
 * lineEditOf first finds the line edit behind a control, so combo boxes and spin boxes take the
 * line edit path. Text edits and plain text edits share one template for the checks and one for
 * the running. perform asks canPerform first, so it never runs a command the control cannot do
 * now.
 */
#include "platform/textediting.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace TextEditing {

namespace {

bool clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // A clipboard that holds only an empty text counts as holding no text, so Paste stays off.
    return data && data->hasText() && !data->text().isEmpty();
}

// The line edit that does the editing for `control`, if any.
QLineEdit *lineEditOf(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    // A spin box keeps its editor as a direct child line edit; only direct children are searched,
    // so a line edit nested deeper is not taken.
    if (qobject_cast<QAbstractSpinBox *>(control))
        return control->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

bool lineEditCan(Command command, const QLineEdit *edit)
{
    const bool writable = !edit->isReadOnly();
    // A field that does not echo its text plainly, such as a password field, never gives that text
    // to Cut or Copy.
    const bool copyable = edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal;
    switch (command) {
    case Command::Undo:
        return writable && edit->isUndoAvailable();
    case Command::Cut:
        return writable && copyable;
    case Command::Copy:
        return copyable;
    case Command::Paste:
        return writable && clipboardHasText();
    }
    return false;
}

template<typename Edit>
bool textEditCan(Command command, const Edit *edit)
{
    const bool writable = !edit->isReadOnly();
    const bool selected = edit->textCursor().hasSelection();
    switch (command) {
    case Command::Undo:
        // Undo needs both the control's undo setting and something left on its document's undo
        // stack.
        return writable && edit->isUndoRedoEnabled() && edit->document()->isUndoAvailable();
    case Command::Cut:
        return writable && selected;
    case Command::Copy:
        return selected;
    case Command::Paste:
        return writable && edit->canPaste();
    }
    return false;
}

template<typename Edit>
void run(Command command, Edit *edit)
{
    switch (command) {
    case Command::Undo:
        edit->undo();
        break;
    case Command::Cut:
        edit->cut();
        break;
    case Command::Copy:
        edit->copy();
        break;
    case Command::Paste:
        edit->paste();
        break;
    }
}

} // namespace

bool canPerform(Command command, QWidget *control)
{
    if (!control)
        return false;
    if (QLineEdit *edit = lineEditOf(control))
        return lineEditCan(command, edit);
    if (auto *edit = qobject_cast<QTextEdit *>(control))
        return textEditCan(command, edit);
    if (auto *edit = qobject_cast<QPlainTextEdit *>(control))
        return textEditCan(command, edit);
    return false;
}

bool perform(Command command, QWidget *control)
{
    if (!canPerform(command, control))
        return false;
    // Tries the controls in the same order as canPerform, so the control that runs the command is
    // the one that was checked.
    if (QLineEdit *edit = lineEditOf(control))
        run(command, edit);
    else if (auto *edit = qobject_cast<QTextEdit *>(control))
        run(command, edit);
    else if (auto *edit = qobject_cast<QPlainTextEdit *>(control))
        run(command, edit);
    return true;
}

} // namespace TextEditing
