/*
 * Gives a text box fixed light colours whatever the desktop theme. The active colours go through
 * setFixedColour, and the disabled group is then written on top of them.
 */
#include "support/whiteboxes.h"

#include "platform/fixedcolour.h"

#include <QWidget>

namespace WhiteBoxes {

namespace {

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kHint(0x80, 0x80, 0x80);
const QColor kDisabledText(0x9A, 0x9A, 0x9A);
const QColor kDisabledBase(0xF0, 0xF0, 0xF0);

} // namespace

void makeWhite(QWidget *box)
{
    setFixedColour(box, QPalette::Base, kWhite, true);
    setFixedColour(box, QPalette::Text, kBlack, true);
    setFixedColour(box, QPalette::PlaceholderText, kHint, true);
    // This runs after the three setFixedColour calls, so the disabled-group colours set here are
    // the last ones written to the box's palette.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, kDisabledBase);
    palette.setColor(QPalette::Disabled, QPalette::Text, kDisabledText);
    palette.setColor(QPalette::Disabled, QPalette::PlaceholderText, kDisabledText);
    box->setPalette(palette);
}

} // namespace WhiteBoxes
