#include "support/whiteboxes.h"

#include <QWidget>

namespace WhiteBoxes {

namespace {

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kHint(0x80, 0x80, 0x80);
const QColor kDisabledText(0x9A, 0x9A, 0x9A);
const QColor kDisabledBase(0xF0, 0xF0, 0xF0);

} // namespace

void setFixedColour(QWidget *control, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = control->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, colour);
    control->setPalette(palette);
}

void makeWhite(QWidget *box)
{
    setFixedColour(box, QPalette::Base, kWhite);
    setFixedColour(box, QPalette::Text, kBlack);
    setFixedColour(box, QPalette::PlaceholderText, kHint);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, kDisabledBase);
    palette.setColor(QPalette::Disabled, QPalette::Text, kDisabledText);
    palette.setColor(QPalette::Disabled, QPalette::PlaceholderText, kDisabledText);
    box->setPalette(palette);
}

} // namespace WhiteBoxes
