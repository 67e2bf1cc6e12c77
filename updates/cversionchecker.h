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
};
