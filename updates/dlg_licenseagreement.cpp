/*
 * Names the licence agreement window and keeps its product, from which pageAddress builds the
 * address of the page shown.
 */
#include "updates/dlg_licenseagreement.h"

#include "updates/infowindows.h"

Dlg_LicenseAgreement::Dlg_LicenseAgreement(const QString &title, const QString &sku)
    : WebPageWindow(title)
{
    setObjectName(QStringLiteral("Dlg_LicenseAgreement"));
    mSKU = sku;
}

QUrl Dlg_LicenseAgreement::pageAddress() const
{
    return InfoWindows::licenseAgreementAddress(mSKU);
}
