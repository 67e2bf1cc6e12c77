#include "platform/windowplacement.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace WindowPlacement {

namespace {

qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

const ScreenRecord &screenFor(const QRect &client, const QRect &frame, const QList<ScreenRecord> &screens)
{
    for (const ScreenRecord &screen : screens) {
        if (screen.available.contains(client.topLeft()))
            return screen;
    }
    const ScreenRecord *best = &screens.first();
    qint64 bestOverlap = 0;
    for (const ScreenRecord &screen : screens) {
        const qint64 shared = overlap(frame, screen.available);
        if (shared > bestOverlap) {
            best = &screen;
            bestOverlap = shared;
        }
    }
    return *best;
}

// One axis: where an extent of `length` starting at `start` goes within
// [areaStart, areaStart + areaLength). The start of the area wins.
int fitAxis(int start, int length, int areaStart, int areaLength)
{
    const int overflow = start + length - (areaStart + areaLength);
    if (overflow > 0)
        start -= overflow;
    return std::max(start, areaStart);
}

bool onScreen(const QWidget *window)
{
    return window && window->isVisible() && !window->isMinimized();
}

QMargins marginsOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// The first window of a run gets placed before the window manager has told
// the size of its frame. Once the window is on the screen and its frame is
// known, it moves, if it must, so that its frame fits; then the watch ends.
class FrameWatch : public QObject
{
public:
    FrameWatch(QWidget *window, std::function<void(const QRect &)> moved)
        : QObject(window)
        , m_window(window)
        , m_moved(std::move(moved))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            if (watched == m_window && !m_checking) {
                // After the event: the frame is taken from the new geometry.
                m_checking = true;
                QMetaObject::invokeMethod(this, [this] { check(); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void check()
    {
        m_checking = false;
        if (m_done || !onScreen(m_window))
            return;
        const QMargins frame = marginsOf(m_window);
        if (frame.isNull()) {
            // Not decorated yet, or never (no window manager). The window
            // manager may tell the frame without the window moving or being
            // activated (another window, such as a question at start-up,
            // takes the front), so look again a few times before giving up.
            if (++m_retries <= kRetries)
                QTimer::singleShot(kRetryMs, this, [this] {
                    if (!m_checking)
                        check();
                });
            return;
        }
        m_done = true;
        m_window->removeEventFilter(this);
        const QRect now = m_window->geometry();
        const QRect fitted = fitOnScreen(now, frame, m_window->minimumSize(), Screens::all());
        if (fitted != now) {
            m_window->setGeometry(fitted);
            if (m_moved)
                m_moved(fitted);
        }
        deleteLater();
    }

    QWidget *m_window;
    std::function<void(const QRect &)> m_moved;
    bool m_checking = false;
    bool m_done = false;
    int m_retries = 0;
    static constexpr int kRetries = 20;
    static constexpr int kRetryMs = 50;
};

} // namespace

QRect fitOnScreen(const QRect &client, const QMargins &frame, const QSize &minimum,
                  const QList<ScreenRecord> &screens)
{
    if (screens.isEmpty())
        return client;
    const QRect outer = client.marginsAdded(frame);
    const QRect area = screenFor(client, outer, screens).available;
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();

    QSize size = client.size();
    if (size.width() + frameWidth > area.width())
        size.setWidth(std::max(minimum.width(), area.width() - frameWidth));
    if (size.height() + frameHeight > area.height())
        size.setHeight(std::max(minimum.height(), area.height() - frameHeight));

    const int left = fitAxis(outer.left(), size.width() + frameWidth, area.left(), area.width());
    const int top = fitAxis(outer.top(), size.height() + frameHeight, area.top(), area.height());
    return QRect(QPoint(left + frame.left(), top + frame.top()), size);
}

QMargins frameMargins(const QWidget *window)
{
    if (onScreen(window))
        return marginsOf(window);
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows) {
        if (other != window && onScreen(other) && other->windowType() == Qt::Window)
            return marginsOf(other);
    }
    return QMargins();
}

QRect place(QWidget *window, const QRect &client, std::function<void(const QRect &)> moved)
{
    const QMargins frame = frameMargins(window);
    const QRect fitted = fitOnScreen(client, frame, window->minimumSize(), Screens::all());
    window->setGeometry(fitted);
    if (frame.isNull() && !window->isVisible())
        new FrameWatch(window, std::move(moved));
    return fitted;
}

void bringToFront(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace WindowPlacement
