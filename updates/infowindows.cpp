/*
 * Builds the information windows' addresses and texts from plain values and picks label colours
 * from a palette. Both addresses pass a QUrlQuery with items added in a fixed order to
 * WebService::url, each caller value encoded by queryValue first.
 */
#include "updates/infowindows.h"

#include "platform/webservice.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace InfoWindows {

namespace {

// A query value encoded whole, so that "&", "=", "#" or "+" in it stay part
// of it. Never a null text: an empty value keeps its "key=".
QString queryValue(const QString &value)
{
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(value));
    return encoded.isNull() ? QStringLiteral("") : encoded;
}

} // namespace

QUrl versionHistoryAddress(const QString &sku, const QString &fromVersion, const QString &toVersion)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("sku"), queryValue(sku));
    query.addQueryItem(QStringLiteral("fromversion"), queryValue(fromVersion));
    query.addQueryItem(QStringLiteral("toversion"), queryValue(toVersion));
    query.addQueryItem(QStringLiteral("output"), QStringLiteral("html"));
    return WebService::url(QStringLiteral("/store/getnews.php"), query);
}

QUrl licenseAgreementAddress(const QString &sku)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("sku"), queryValue(sku));
    query.addQueryItem(QStringLiteral("output"), QStringLiteral("html"));
    return WebService::url(QStringLiteral("/site/support/us/common/license_agreement.php"), query);
}

QString versionLine(const QString &appVersion, bool sandboxed)
{
    QString line = appVersion + QStringLiteral(" 64bit");
    if (sandboxed)
        line += QStringLiteral(" (SandBoxed)");
    return line;
}

QString legalLine(const QString &notice)
{
    // Built once. CR LF is tried before the lone characters, so "a\r\nb" gives "a - b" with one
    // separator, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    return QString(notice).replace(lineBreak, QStringLiteral(" - "));
}

bool looksDark(const QPalette &palette)
{
    // Lightness runs from 0 to 255, so a background in the lower half counts as dark.
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

QColor textColour(const QColor &fixed, bool darkWindow)
{
    if (!darkWindow)
        return fixed;
    const QColor hsl = fixed.toHsl();
    // Only lightness changes. The name colour 0x4F grey has lightness 79 and becomes 255 - 79 =
    // 176.
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), 255 - hsl.lightness());
}

} // namespace InfoWindows
