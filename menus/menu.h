#pragma once

#include "platform/namedmenubar.h"

class QAction;
class QMenu;
class cWindowMenuItem;

// The program's one menu bar: File, Edit, Compute, Window and Help, with
// every item, text, shortcut and auto-enabling flag. Every loan window shows
// it (createMenuBar()); the application object attaches it at start-up.
// Item texts are read from the localised constants when the bar is built;
// the three "%1" texts are filled later by the application's Opening.
//
// Items are found by name (item("FileSave")); the accessors below return
// the ones the application object works with and raise NilObjectException
// when an item is missing, as a lookup of a missing item does everywhere.
class Menu : public NamedMenuBar
{
    Q_OBJECT

public:
    // The shared menu bar: built on the first call, then the same object
    // for the rest of the program. It is also the tree the command router
    // enables.
    static Menu &instance();

    // Builds a menu bar of its own; the program uses instance(). Tests
    // build fresh ones.
    Menu();

    QAction *AppleAboutMenu() const;
    QAction *HelpAppMenu() const;
    QAction *HelpHomePageMenu() const;
    QAction *EditSelectAllMenu() const;
    QMenu *WindowMenu() const;
    QMenu *FileMenuRecentDocuments() const;
    // The Window menu's template entry is found by its name and its index
    // (always -1).
    cWindowMenuItem *WindowMenuUntitled(int index) const;

private:
    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // Compute
    void Untitled3(); // Window
    void Untitled4(); // Help

    QAction *named(const char *name) const;
};
