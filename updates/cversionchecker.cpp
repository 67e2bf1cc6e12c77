#include "updates/cversionchecker.h"

cVersionChecker::cVersionChecker() = default;

void cVersionChecker::Check(const QString &sku, const QString &applicationName, bool manual)
{
    Q_UNUSED(sku);
    Q_UNUSED(applicationName);
    Q_UNUSED(manual);
    // The update service arrives later; nothing to check yet.
    deleteLater();
}
