#pragma once

#include <QObject>
#include <QString>

// The update checker. It keeps itself alive until its request and the
// dialogs that follow are finished; callers keep no reference.
class cVersionChecker : public QObject
{
    Q_OBJECT

public:
    cVersionChecker();

    // Starts the version check for the product `sku` and returns at once.
    void Check(const QString &sku, const QString &applicationName, bool manual);

    // "What's new?" of an offer: the version history of product `sku` from
    // the running version to the offered one, in a new window; returns
    // once the user has closed it.
    static void ShowWhatsNew(const QString &sku, const QString &runningVersion, const QString &offeredVersion);
};
