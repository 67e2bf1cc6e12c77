#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QUrl>

// What the information windows (version history, licence agreement,
// About) show, worked out without a widget.
namespace InfoWindows {

// The version history page of product `sku` from `fromVersion` to
// `toVersion` on the web service: /store/getnews.php with the query keys
// sku, fromversion, toversion and output=html, always all four and in that
// order (an empty version keeps its key). The values are encoded as query
// values, so nothing in them can add keys or change the address.
QUrl versionHistoryAddress(const QString &sku, const QString &fromVersion, const QString &toVersion);

// The licence agreement page of product `sku`:
// /site/support/us/common/license_agreement.php?sku=...&output=html (the
// "us" is fixed, whatever the localisation).
QUrl licenseAgreementAddress(const QString &sku);

// The version line under the product's name: the long version, " 64bit",
// and " (SandBoxed)" for a sandboxed program.
QString versionLine(const QString &appVersion, bool sandboxed);

// The legal notice on one line: every line break (CR, LF or CR LF) becomes
// " - ".
QString legalLine(const QString &notice);

// Whether a window with this palette looks dark. Qt 6.4 offers no query of
// the desktop's colour scheme (QStyleHints::colorScheme came with 6.5), so
// the window background's lightness decides: a dark theme gives windows a
// dark background, and what is drawn on them must suit that background.
bool looksDark(const QPalette &palette);

// The colour a label's text takes: its own fixed colour on a light window;
// on a dark one the same hue with its lightness mirrored, so that dark grey
// becomes light grey and the blue-grey a light blue, instead of vanishing
// into the background.
QColor textColour(const QColor &fixed, bool darkWindow);

} // namespace InfoWindows
