#pragma once

#include <QPageLayout>
#include <QString>

#include <optional>

// The page setup that Page Setup confirms and printing uses, kept as a text
// of our own so that it can be stored in the preferences: a version line,
// then "key=value" lines for the printer, the paper, the orientation and
// the margins. A text that cannot be read counts as no setup at all.
struct PageSetup
{
    QString printerName; // empty: the default printer
    QPageLayout layout;

    static PageSetup defaults();
};

namespace PageSetupText {

QString encode(const PageSetup &setup);

// The setup held by `text`; nothing for an empty or unreadable text.
std::optional<PageSetup> decode(const QString &text);

} // namespace PageSetupText
