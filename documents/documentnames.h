#pragma once

#include <QString>

// How a loan document's file name and its window's title follow each other.
// ".loan" is found in any letter case, as the application does when it
// titles an opened document, so "Car.LOAN" is "Car" whichever way it came.
namespace DocumentNames {

// The name the save dialog proposes on File > Save and File > Save As: the
// title up to its first ".loan", with ".loan" after it and the blanks at
// both ends removed; "untitled.loan" (localised) when that part is empty or
// only blanks. "untitled 2" proposes "untitled 2.loan".
QString proposedFileName(const QString &title);

// What the save dialog of the closing question proposes: the title up to
// its first ".loan", exactly as it stands (no extension added, no blanks
// removed, no "untitled" for an empty title).
QString closingProposal(const QString &title);

// The title of a window whose file is `path`: the file name up to its
// first ".loan" ("a.loan.loan" gives "a", a name without ".loan" is the
// whole title). Used when a document opens and after File > Save.
QString titleForFile(const QString &path);
// After File > Save As: the same, with the blanks at both ends removed.
QString titleAfterSaveAs(const QString &path);
// After the closing question's Save: the whole file name, extension included.
QString titleAfterClosingSave(const QString &path);

// Where the save dialog opens: the proposed name in the folder of the
// window's current file, or in the user's home folder (where File > Open
// starts) for a document never saved.
QString proposedSavePath(const QString &proposedName, const QString &currentFile);

// The save dialog's default suffix, "loan" (no dot).
QString defaultSuffix();

// The save and open dialogs' filter: "Brellum Documents (*.loan)".
QString dialogFilter();

} // namespace DocumentNames
