/*
 * Gives a label the colour InfoWindows::textColour picks for the parent's palette, at construction
 * and again after each palette or parent change, so a label reparented into a dark window or
 * caught by a theme switch follows it.
 */
#include "updates/infotextlabel.h"

#include "updates/infowindows.h"

#include <QEvent>

InfoTextLabel::InfoTextLabel(const QColor &fixedColour, QWidget *parent)
    : QLabel(parent)
    , m_fixed(fixedColour)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    applyColour();
}

void InfoTextLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyColour();
}

void InfoTextLabel::applyColour()
{
    const QWidget *owner = parentWidget() ? parentWidget() : this;
    const QColor colour = InfoWindows::textColour(m_fixed, InfoWindows::looksDark(owner->palette()));
    // Returns early when the colour already holds, since setPalette sends a PaletteChange that
    // calls this again; the parent's palette is read because this label's own carries the
    // override.
    if (palette().color(QPalette::Active, QPalette::WindowText) == colour
        && palette().color(QPalette::Inactive, QPalette::WindowText) == colour)
        return;
    QPalette own = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        own.setColor(group, QPalette::WindowText, colour);
    setPalette(own);
}
