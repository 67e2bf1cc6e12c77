/*
 * Names the version history window and keeps its product and range of versions, from which
 * pageAddress builds the address of the page shown.
 */
#include "updates/dlg_versionhistory.h"

#include "updates/infowindows.h"

Dlg_VersionHistory::Dlg_VersionHistory(const QString &title, const QString &sku, const QString &fromVersion,
                                       const QString &toVersion)
    : WebPageWindow(title)
{
    setObjectName(QStringLiteral("Dlg_VersionHistory"));
    mSKU = sku;
    mFromVersion = fromVersion;
    mToVersion = toVersion;
}

QUrl Dlg_VersionHistory::pageAddress() const
{
    return InfoWindows::versionHistoryAddress(mSKU, mFromVersion, mToVersion);
}
