#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// The text boxes of the review window and the new-ticket sheet: white with
// black text in light and dark desktop themes alike.
namespace WhiteBoxes {

// Sets `colour` for `role` in every colour group of the control.
void setFixedColour(QWidget *control, QPalette::ColorRole role, const QColor &colour);

// White background, black text, grey hint; a disabled box greys.
void makeWhite(QWidget *box);

} // namespace WhiteBoxes
