/*
 * Builds what the support windows send to the web service and where they send it. makeBoundary()
 * makes a separator that is used both by formBody(), to delimit each field, and by
 * formContentType(), so a caller has to pass the same boundary to both. fillTemplate() puts a
 * percent-encoded value into a path template, and serviceAddress() turns the result into a full
 * URL on the host that WebService gives.
 */
#include "support/webforms.h"

#include "platform/webservice.h"

#include <QRandomGenerator>

namespace WebForms {

QString makeBoundary()
{
    return makeBoundary(*QRandomGenerator::global());
}

QString makeBoundary(QRandomGenerator &random)
{
    const QString alphabet = boundaryAlphabet();
    QString boundary = boundaryHead();
    // The head already fills 16 of the 38 places, so the loop draws the remaining ones;
    // bounded(62) returns 0 to 61, always a valid index into the alphabet.
    while (boundary.size() < kBoundaryLength)
        boundary += alphabet.at(int(random.bounded(quint32(alphabet.size()))));
    return boundary;
}

QByteArray formBody(const QString &boundary, const QList<FormField> &fields)
{
    static const QByteArray lineEnd("\r\n");
    const QByteArray delimiter = "--" + boundary.toUtf8();
    QByteArray body;
    for (const FormField &field : fields) {
        body += delimiter + lineEnd;
        body += "Content-Disposition: form-data; name=\"" + field.name.toUtf8() + "\"" + lineEnd;
        body += lineEnd;
        body += field.value.toUtf8();
        body += lineEnd;
    }
    // With no fields the body is only the closing delimiter "--" boundary "--".
    body += delimiter + "--";
    return body;
}

QByteArray formContentType(const QString &boundary)
{
    return "multipart/form-data; boundary=" + boundary.toUtf8();
}

QString fillTemplate(const QString &pathTemplate, const QString &placeholder, const QString &value)
{
    const qsizetype at = pathTemplate.indexOf(placeholder, 0, Qt::CaseInsensitive);
    // The empty-placeholder test guards the replace: an empty placeholder would match at 0 and
    // insert the value in front of the path.
    if (placeholder.isEmpty() || at < 0)
        return pathTemplate;
    QString filled = pathTemplate;
    filled.replace(at, placeholder.size(), QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return filled;
}

QUrl serviceAddress(const QString &pathTemplate, const QString &placeholder, const QString &value)
{
    const QString filled = fillTemplate(pathTemplate, placeholder, value);
    // The split is at the first "?" of the filled text; the encoded value holds no raw "?", so
    // that one comes from the template. StrictMode keeps the existing %XX escapes as they are
    // instead of encoding them again.
    const qsizetype question = filled.indexOf(QLatin1Char('?'));
    QUrl address = WebService::url(question < 0 ? filled : filled.left(question));
    if (question >= 0)
        address.setQuery(filled.mid(question + 1), QUrl::StrictMode);
    return address;
}

QUrl serviceAddress(const QString &path)
{
    return WebService::url(path);
}

} // namespace WebForms
