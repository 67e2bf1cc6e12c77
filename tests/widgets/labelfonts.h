#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

// Fonts for the label tests: DejaVu Sans stands in for the desktop font so
// that measures do not depend on the machine, and the face name
// "Serifface" (a name without blanks, as the mark-up needs) reaches DejaVu
// Serif. Expected sizes are worked out through the same font metrics the
// label uses, at 72 dots per inch, never written as pixels.
namespace LabelFonts {

// Installs the fonts above; true when DejaVu Sans and Serif are present.
bool install();

// A font of `pixels` pixels in `family` ("" for the desktop font).
QFont font(double pixels, bool bold = false, bool italic = false, const QString &family = {});
QFontMetricsF metrics(const QFont &font);

// Sum of the characters' advances, one character at a time, as the label
// draws them.
double advance(const QString &text, const QFont &font);
// Height of one line of the font, as the label measures rows.
double lineHeight(const QFont &font);

} // namespace LabelFonts
