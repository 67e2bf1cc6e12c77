#include "updates/cversionchecker.h"

#include "texts/texts.h"
#include "updates/dlg_versionhistory.h"

cVersionChecker::cVersionChecker() = default;

void cVersionChecker::Check(const QString &sku, const QString &applicationName, bool manual)
{
    Q_UNUSED(sku);
    Q_UNUSED(applicationName);
    Q_UNUSED(manual);
    // The update service arrives later; nothing to check yet.
    deleteLater();
}

void cVersionChecker::ShowWhatsNew(const QString &sku, const QString &runningVersion, const QString &offeredVersion)
{
    auto *window = new Dlg_VersionHistory(kStandardButtons::kWhatsNewBtn(), sku, runningVersion, offeredVersion);
    window->ShowModal();
}
