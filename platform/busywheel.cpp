/*
 * Draws an animated busy indicator. A QBasicTimer starts on show and stops on hide, and each tick
 * moves m_phase on by one spoke every 80 ms and asks for a repaint, so the wheel only costs time
 * while it is visible. paintEvent draws twelve spokes around the centre, each one a step more
 * transparent the further it lies behind the phase.
 */
#include "platform/busywheel.h"

#include "platform/exceptions.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace {
constexpr int kSpokes = 12;
constexpr int kTickMs = 80;
} // namespace

BusyWheel::BusyWheel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void BusyWheel::paintEvent(QPaintEvent *)
{
    guardEntry([this] {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double side = std::min(width(), height());
        painter.translate(width() / 2.0, height() / 2.0);
        const QColor ink = palette().color(QPalette::WindowText);
        QPen pen(ink, std::max(1.5, side / 9.0), Qt::SolidLine, Qt::RoundCap);
        for (int i = 0; i < kSpokes; ++i) {
            // The spoke at the phase is darkest; the ones behind it fade.
            const int age = (m_phase - i + kSpokes) % kSpokes;
            QColor c = ink;
            c.setAlphaF(1.0 - 0.8 * age / double(kSpokes - 1));
            pen.setColor(c);
            painter.setPen(pen);
            painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
            painter.rotate(360.0 / kSpokes);
        }
    });
}

void BusyWheel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.start(kTickMs, this);
}

void BusyWheel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void BusyWheel::timerEvent(QTimerEvent *event)
{
    // Events from any other timer go on to the base class.
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    guardEntry([this] {
        m_phase = (m_phase + 1) % kSpokes;
        update();
    });
}
