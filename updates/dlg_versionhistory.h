#pragma once

#include <QString>
#include <QWidget>

// A window showing the maker's version history of a product.
class Dlg_VersionHistory : public QWidget
{
    Q_OBJECT

public:
    Dlg_VersionHistory(const QString &title, const QString &sku, const QString &fromVersion,
                       const QString &toVersion);

    void Show();

    QString sku() const { return m_sku; }
    QString fromVersion() const { return m_from; }
    QString toVersion() const { return m_to; }

private:
    QString m_sku;
    QString m_from;
    QString m_to;
};
