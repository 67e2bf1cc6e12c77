#pragma once

#include "updates/webpagewindow.h"

// The product's licence agreement, as the web service's page shows it
// (the About window's tools menu).
class Dlg_LicenseAgreement : public WebPageWindow
{
    Q_OBJECT

public:
    Dlg_LicenseAgreement(const QString &title, const QString &sku);

    QUrl pageAddress() const override;
};
