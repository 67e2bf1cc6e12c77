/*
 * Copies the control's palette and sets the role's colour in the active and inactive groups, and
 * in the disabled group only when asked.
 */
#include "platform/fixedcolour.h"

#include <QWidget>

void setFixedColour(QWidget *control, QPalette::ColorRole role, const QColor &colour, bool alsoDisabled)
{
    QPalette palette = control->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, role, colour);
    if (alsoDisabled)
        palette.setColor(QPalette::Disabled, role, colour);
    control->setPalette(palette);
}
