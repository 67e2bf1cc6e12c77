#pragma once

#include "updates/webpagewindow.h"

// The version history of a product between two versions, as the web
// service's page shows it (Help > What's New, and "What's new?" when an
// update is offered).
class Dlg_VersionHistory : public WebPageWindow
{
    Q_OBJECT

public:
    // A new window: `title`, the product `sku` and the range of versions
    // (an empty from-version leaves the start to the service).
    Dlg_VersionHistory(const QString &title, const QString &sku, const QString &fromVersion,
                       const QString &toVersion);

    QUrl pageAddress() const override;
};
