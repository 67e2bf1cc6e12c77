#pragma once

#include <QBasicTimer>
#include <QWidget>

// A small spinning wheel that says "working": twelve spokes whose shading
// turns while the wheel is visible. It never takes the keyboard focus and
// lets clicks through to what lies below.
class BusyWheel : public QWidget
{
    Q_OBJECT

public:
    explicit BusyWheel(QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(16, 16); }
    // The spoke drawn darkest, 0 to 11; it moves on every tick.
    int phase() const { return m_phase; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QBasicTimer m_timer;
    int m_phase = 0;
};
