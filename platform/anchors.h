#pragma once

#include <QFlags>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

// Fixed forms on a resizable window: each control is placed at its design
// rectangle for the design size of its container and keeps its distance to
// the container edges it is locked to. Locked left and right it stretches,
// locked right only it moves with the right edge, locked left only (or on
// neither side) it keeps its place; the same holds vertically.
namespace Anchors {

enum Lock {
    LockLeft = 0x1,
    LockTop = 0x2,
    LockRight = 0x4,
    LockBottom = 0x8,
};
Q_DECLARE_FLAGS(Locks, Lock)

// Where a control designed at `design` inside a container of `designSize`
// stands once the container is `size`. A stretched size never goes below 0.
QRect place(const QRect &design, const QSize &designSize, const QSize &size, Locks locks);

} // namespace Anchors

Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors::Locks)

// A container whose children follow their locks whenever it is resized.
class AnchoredArea : public QWidget
{
    Q_OBJECT

public:
    AnchoredArea(const QSize &designSize, QWidget *parent = nullptr);

    // Places `control` (a child of this area) at `design` and keeps it
    // there by `locks` from now on.
    void anchor(QWidget *control, const QRect &design, Anchors::Locks locks);

    QSize designSize() const { return m_designSize; }
    // The rectangle `control` was designed at; an empty one for a control
    // that is not anchored here.
    QRect designRect(const QWidget *control) const;

    // Places every anchored control for the area's current size.
    void applyLocks();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Entry
    {
        QPointer<QWidget> control;
        QRect design;
        Anchors::Locks locks;
    };

    QSize m_designSize;
    QList<Entry> m_entries;
};
