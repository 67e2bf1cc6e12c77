#pragma once

#include <QWidget>

class AppIconCanvas;
class QFrame;
class QLabel;

// The About window: the application icon, the product's name, the version
// line, the maker's logo and the legal line, with a small tools button in
// the top right corner (licence agreement, restoring the factory
// settings). One window at most, reached through instance(); it has no
// menu bar, and File > Close reaches it by its shortcut.
class Dlg_About : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kContentWidth = 420;
    static constexpr int kContentHeight = 233;

    // The About window: the open one, or a new one, shown at once.
    static Dlg_About *instance();
    // The open About window, or nullptr.
    static Dlg_About *openWindow();

    // Shows the window and brings it to the front.
    void Show();

    // ---- Controls ------------------------------------------------------------
    QLabel *ST_Version() const { return m_version; }
    QLabel *StaticText1() const { return m_legal; }
    QLabel *StaticText7() const { return m_name; }
    AppIconCanvas *Canvas1() const { return m_icon; }
    QWidget *CV_Tools() const { return m_tools; }
    QWidget *Canvas4() const { return m_logo; }
    QFrame *Separator1() const { return m_separator1; }
    QFrame *Separator2() const { return m_separator2; }

    // The logo Canvas4 draws for the window's palette now:
    // "LogoOrvanto", or "LogoOrvanto_Inverted" for a dark one.
    QString logoPicture() const;

    // ---- Handlers --------------------------------------------------------------
    // The tools menu: pops it up and runs the command chosen. Answers false.
    bool CV_Tools_MouseDown(int x, int y);
    // Closes the window; answers false (the command was not handled).
    bool _FileClose_Action();
    void Event_MenuBarSelected();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Dlg_About();

    void CreateControls();
    void AddMenuHandlers();
    void ST_Version_Opening();
    void StaticText1_Opening();

    QLabel *m_version = nullptr;
    QLabel *m_legal = nullptr;
    QLabel *m_name = nullptr;
    AppIconCanvas *m_icon = nullptr;
    QWidget *m_tools = nullptr;
    QWidget *m_logo = nullptr;
    QFrame *m_separator1 = nullptr;
    QFrame *m_separator2 = nullptr;
};
