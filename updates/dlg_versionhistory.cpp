#include "updates/dlg_versionhistory.h"

Dlg_VersionHistory::Dlg_VersionHistory(const QString &title, const QString &sku, const QString &fromVersion,
                                       const QString &toVersion)
    : m_sku(sku)
    , m_from(fromVersion)
    , m_to(toVersion)
{
    setObjectName(QStringLiteral("Dlg_VersionHistory"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
}

void Dlg_VersionHistory::Show()
{
    // The page view arrives later; until then the window is not shown.
    deleteLater();
}
