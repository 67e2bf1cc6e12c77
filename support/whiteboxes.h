#pragma once

class QWidget;

// The text boxes of the review window and the new-ticket sheet: white with
// black text in light and dark desktop themes alike.
namespace WhiteBoxes {

// White background, black text, grey hint; a disabled box greys.
void makeWhite(QWidget *box);

} // namespace WhiteBoxes
