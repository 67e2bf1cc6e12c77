/*
 * Builds HTTPS addresses on one host: the built-in one, unless setHost put a nonempty override in
 * place.
 */
#include "platform/webservice.h"

#include "buildconfig.h"

namespace WebService {

namespace {
// Kept inside a function, so the static is made on first use.
QString &overridden()
{
    static QString value;
    return value;
}
} // namespace

QString host()
{
    return overridden().isEmpty() ? QStringLiteral(BRELLUM_WEB_HOST) : overridden();
}

QUrl url(const QString &path, const QUrlQuery &query)
{
    QUrl result(QStringLiteral("https://") + host());
    result.setPath(path);
    if (!query.isEmpty())
        result.setQuery(query);
    return result;
}

void setHost(const QString &value)
{
    overridden() = value;
}

} // namespace WebService
