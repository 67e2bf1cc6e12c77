#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The small window the update check shows while it asks the update service
// and while it downloads: a bar, a one-line status under it and Cancel
// beside it. It decides nothing: the caller shows and closes it, sets its
// texts and its bar, and learns of Cancel through isCancelled() or the
// cancelled() signal. There is one at a time (instance()); closing it
// discards it, and the next use makes a fresh one.
class Dlg_Progress : public QWidget
{
    Q_OBJECT

public:
    // The open window, made and shown on first use.
    static Dlg_Progress *instance();
    // The open window, or nullptr; never makes one.
    static Dlg_Progress *existing();
    // Closes the open window, if there is one.
    static void closeIfOpen();

    // Whether Cancel was pressed since this window was made. Never reset.
    bool isCancelled() const { return m_cancelled; }

    // The status text, and the bar at `done` of `total` in percent, held
    // within 0 to 100. A total of 0 or less (a length nobody announced)
    // turns the bar into a busy bar until a total comes.
    void UpdateStatus(const QString &status, qint64 total, qint64 done);
    // The status text, and the bar one further.
    void UpdateStatus(const QString &status);
    // Brings Cancel into view beside the bar, or hides it and widens the bar.
    void ShowCancelButton(bool show);

    void setStatusText(const QString &text);
    QString statusText() const;
    // The bar's range is 0 to `maximum`; a maximum of 0 shows a busy bar.
    void setBarMaximum(int maximum);
    int barMaximum() const { return m_maximum; }
    void setBarValue(double value);
    double barValue() const { return m_value; }
    // Whether the bar shows activity without a known end.
    bool isBusy() const;

    QProgressBar *ProgressBar1() const { return m_bar; }
    QLabel *ST_Status() const { return m_status; }
    QPushButton *PB_Cancel() const { return m_cancel; }

signals:
    // Cancel was pressed (each press).
    void cancelled();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Dlg_Progress();
    void PB_Cancel_Pressed();
    void showBar();

    QProgressBar *m_bar = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_cancelled = false;
    int m_maximum = 0;
    double m_value = 0.0;
    bool m_unknownTotal = false;
};
