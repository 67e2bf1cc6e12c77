/*
 * Places controls on a resizable container by their design rectangles. place() works out each axis
 * on its own through follow(), and AnchoredArea keeps a list of anchored controls with their
 * design rectangles and locks. It places each control as it is anchored and places all of them
 * again on every resize. The area starts at its design size, so a control anchored before any
 * resize stands exactly at its design rectangle.
 */
#include "platform/anchors.h"

#include "platform/exceptions.h"

#include <QResizeEvent>

#include <algorithm>

namespace Anchors {

namespace {

// One axis: the start and length of a control for a container that grew
// by `growth` along it.
std::pair<int, int> follow(int start, int length, int growth, bool nearLocked, bool farLocked)
{
    // Locked on both sides, the control stretches by the growth. A container 100 pixels narrower
    // than its design turns a 60-wide control into 0, not -40.
    if (nearLocked && farLocked)
        return {start, std::max(0, length + growth)};
    // Locked only at the far edge, the control moves by the growth and keeps its length.
    if (farLocked)
        return {start + growth, length};
    return {start, length};
}

} // namespace

QRect place(const QRect &design, const QSize &designSize, const QSize &size, Locks locks)
{
    const auto [x, width] = follow(design.x(), design.width(), size.width() - designSize.width(),
                                   locks.testFlag(LockLeft), locks.testFlag(LockRight));
    const auto [y, height] = follow(design.y(), design.height(), size.height() - designSize.height(),
                                    locks.testFlag(LockTop), locks.testFlag(LockBottom));
    return QRect(x, y, width, height);
}

} // namespace Anchors

AnchoredArea::AnchoredArea(const QSize &designSize, QWidget *parent)
    : QWidget(parent)
    , m_designSize(designSize)
{
    resize(designSize);
}

void AnchoredArea::anchor(QWidget *control, const QRect &design, Anchors::Locks locks)
{
    Exceptions::nonNull(control);
    m_entries.append({control, design, locks});
    control->setGeometry(Anchors::place(design, m_designSize, size(), locks));
}

QRect AnchoredArea::designRect(const QWidget *control) const
{
    // This is a linear search, and the first entry for the control is the one returned.
    for (const Entry &entry : m_entries) {
        if (entry.control == control)
            return entry.design;
    }
    return QRect();
}

void AnchoredArea::applyLocks()
{
    for (const Entry &entry : std::as_const(m_entries)) {
        // QPointer turns null once a control is destroyed, so its entry is skipped here but stays
        // in the list.
        if (entry.control)
            entry.control->setGeometry(Anchors::place(entry.design, m_designSize, size(), entry.locks));
    }
}

void AnchoredArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The base handler runs first, and placing runs inside guardEntry so that nothing thrown while
    // placing unwinds into Qt.
    guardEntry([this] { applyLocks(); });
}
