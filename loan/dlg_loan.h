#pragma once

#include <QMainWindow>
#include <QString>

class cWindowMenuItem;
class QMenuBar;
class Toolbar_Main;

// The loan document window: one per open loan; it is the document.
class Dlg_Loan : public QMainWindow
{
    Q_OBJECT

public:
    // Builds the window from its form, invisible; its Opening runs before
    // the constructor returns.
    Dlg_Loan();
    ~Dlg_Loan() override;

    qint64 DocumentNumber = 0; // index in Main::OpenedDoc
    qint64 WindowNumber = 0;   // number in the Window menu
    QString LoanFile;          // the document's file; empty for a window never saved
    QString SandBox_BookMark;
    int FullHeight = 0;
    bool Changed = false;      // unsaved changes

    // Life cycle.
    void Event_Opening();
    void Event_Activated();
    void Event_Deactivated();
    void Event_Closing();
    // Whether the window must stay open (the closing question); true cancels
    // the close.
    bool Event_CancelClosing();
    // The window's share of menu enabling, while it is in front.
    void Event_MenuBarSelected();

    bool _EditPreferences_Action();

    // Reads LoanFile into the window, recomputes and shows the window.
    void OpenLoanFile();

    // The Window menu's template entry.
    cWindowMenuItem *WindowMenuUntitled(int index) const;
    // The window's own entry in the Window menu: its element of
    // Main::WindowMenuItem, or the template for window 0.
    cWindowMenuItem *windowMenuEntry() const;

    Toolbar_Main *toolbar() const { return m_toolbar; }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void registerCommands();

    Toolbar_Main *m_toolbar = nullptr;
    bool m_closed = false;
};
