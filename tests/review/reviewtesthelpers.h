#pragma once

#include <QByteArray>
#include <QString>

class Dlg_Review;
class QWidget;

// Small helpers the review tests share.
namespace ReviewTests {

// The value of "\<key>=" in a preferences file, or a null text when the file
// has no such line.
QString storedValue(const QString &preferencesFile, const QString &key);

// The same, Base64-decoded as the file keeps the unsent review.
QString storedText(const QString &preferencesFile, const QString &key);

// Writes a preferences file with these lines (each "\Key=\tvalue").
void writePreferences(const QString &preferencesFile, const QByteArray &lines);

// The five star characters for a rating.
QString stars(int lit);

// The review window, shown and active.
Dlg_Review *openReviewWindow();
// Deletes every review window still there.
void closeReviewWindows();

} // namespace ReviewTests
