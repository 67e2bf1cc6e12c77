#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// Gives `control` the colour `colour` for `role` whatever the desktop's
// theme, for the forms whose captions and fields have colours of their
// own. A disabled control keeps the style's grey unless `alsoDisabled`.
void setFixedColour(QWidget *control, QPalette::ColorRole role, const QColor &colour, bool alsoDisabled = false);
