#pragma once

class QWidget;

// The standard editing commands of the Edit menu, carried out on the text
// control that has the keyboard focus, as the desktop does on its own on
// other systems. Text controls are line edits (also inside editable combo
// boxes and spin boxes), text edits and plain text edits; any other widget,
// or none, can do none of the commands.
namespace TextEditing {

enum class Command { Undo, Cut, Copy, Paste };

// Whether the control can do the command now: Undo when it has something
// to undo, Cut and Copy when text is selected (never from a password
// field), Cut, Paste and Undo only when it is editable, Paste only when the
// clipboard holds text.
bool canPerform(Command command, QWidget *control);

// Does the command when canPerform allows it; answers whether it did.
bool perform(Command command, QWidget *control);

} // namespace TextEditing
