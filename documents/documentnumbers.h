#pragma once

#include <QString>

namespace DocumentNumbers {

// Reads an amount, rate or years text of a document, which may have been
// written in any locale, with the toolbox's lenient reading: blanks and "+"
// are dropped, the first of "." and "," that occurs is the grouping
// character when both occur, a lone "," is the decimal separator; 0 when the
// text holds no number. Before that, the grouping marks of locales that
// group with neither "." nor "," (no-break blanks, apostrophes, the Arabic
// separator) are dropped and the Arabic decimal separator becomes ".", so
// that what a field showed in the user's own locale reads back as the same
// number.
double readAmount(const QString &text);

} // namespace DocumentNumbers
