#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class AnchoredArea;
class AppIconCanvas;
class BusyWheel;
class HtmlView;
class QLabel;
class QPushButton;

// The form and handlers that the version history and the licence agreement
// windows share: one page of the web service in an HTML view above a
// footer with the application icon, the product's name, the version line,
// a busy wheel and Close. The window is modal to the application, can be
// moved, resized (not below 600 x 300), minimised and maximised; it loads
// its page anew each time it becomes the active window, and the wheel
// spins until the first page is complete. Every window is a new one,
// deleted when it closes.
class WebPageWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 900;
    static constexpr int kDesignHeight = 500;

    ~WebPageWindow() override;

    // The product and versions of the page (the licence agreement uses
    // mSKU only).
    QString mSKU;
    QString mFromVersion;
    QString mToVersion;

    // ---- Controls ------------------------------------------------------------
    HtmlView *HTML_Viewer() const { return m_viewer; }
    QPushButton *PB_Close() const { return m_close; }
    BusyWheel *Progress_Wheel() const { return m_wheel; }
    AppIconCanvas *Canvas1() const { return m_icon; }
    QLabel *StaticText7() const { return m_name; }
    QLabel *StaticText4() const { return m_version; }

    // Shows the window and returns at once; it stays modal to the
    // application until it is closed.
    void Show();
    // Shows the window and waits until it has been closed.
    void ShowModal();

    // The page address, built anew for every load.
    virtual QUrl pageAddress() const = 0;

    // ---- Handlers --------------------------------------------------------------
    void Event_Activated();
    void HTML_Viewer_DocumentComplete(const QUrl &url);
    void PB_Close_Pressed();

protected:
    explicit WebPageWindow(const QString &title);

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateControls();

    AnchoredArea *m_area = nullptr;
    HtmlView *m_viewer = nullptr;
    QPushButton *m_close = nullptr;
    BusyWheel *m_wheel = nullptr;
    AppIconCanvas *m_icon = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_version = nullptr;
};
