#include "toolbox/motoolbox.h"

#include "platform/carrydate.h"
#include "platform/exceptions.h"
#include "texts/texts.h"

#include <QDate>
#include <QLocale>

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

namespace moToolbox {

namespace {

VersionData &versionData()
{
    static VersionData data;
    return data;
}

// Characters that never belong to a stored number: the blanks locales
// group thousands with (ordinary, no-break, narrow no-break, thin), the
// apostrophes of Swiss grouping, plus signs, and U+00CA/U+00EA, which an
// old 8-bit encoding of the no-break space turns into.
bool isDropped(QChar c)
{
    switch (c.unicode()) {
    case 0x0020:
    case 0x00A0:
    case 0x202F:
    case 0x2009:
    case 0x0027:
    case 0x2019:
    case 0x002B:
    case 0x00CA:
    case 0x00EA:
        return true;
    default:
        return false;
    }
}

// "-", digits, at most one "." among them; stops at anything else.
double readPlainNumber(const QString &s)
{
    qsizetype pos = 0;
    const qsizetype n = s.size();
    std::string buffer;
    if (pos < n && s.at(pos) == QLatin1Char('-')) {
        buffer.push_back('-');
        ++pos;
    }
    bool digitSeen = false;
    bool pointSeen = false;
    for (; pos < n; ++pos) {
        const QChar c = s.at(pos);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            buffer.push_back(char(c.unicode()));
            digitSeen = true;
        } else if (c == QLatin1Char('.') && !pointSeen) {
            buffer.push_back('.');
            pointSeen = true;
        } else {
            break;
        }
    }
    if (!digitSeen)
        return 0.0;

    const bool negative = buffer.front() == '-';
    const char *first = buffer.data() + (negative ? 1 : 0);
    double value = 0.0;
    const auto result = std::from_chars(first, buffer.data() + buffer.size(), value,
                                        std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range)
        value = std::numeric_limits<double>::infinity();
    else if (result.ec != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

} // namespace

VersionData Application_VersionData()
{
    return versionData();
}

void Application_SetVersionData(const VersionData &version)
{
    versionData() = version;
}

QString Application_GetLongVersion()
{
    return Application_GetLongVersion(versionData(), Version::kLanguageCode());
}

QString Application_GetLongVersion(const VersionData &version, const QString &languageCode)
{
    QString text = QString::number(version.majorVersion) + QLatin1Char('.')
                   + QString::number(version.minorVersion);
    if (version.patchVersion > 0)
        text += QLatin1Char('.') + QString::number(version.patchVersion);
    switch (version.stageCode) {
    case 0: text += QLatin1Char('d'); break;
    case 1: text += QLatin1Char('a'); break;
    case 2: text += QLatin1Char('b'); break;
    default: break; // final, or a stage unknown to this version
    }
    if (!languageCode.isEmpty())
        text += QLatin1Char('-') + languageCode;
    if (version.nonReleaseVersion > 0)
        text += QStringLiteral(" (") + QString::number(version.nonReleaseVersion) + QLatin1Char(')');
    return text;
}

qint64 Date_ConvertToNumber(const QDate &date)
{
    if (!date.isValid())
        throw NilObjectException();
    // The year's digits followed by two for the month and two for the day.
    const qint64 year = date.year();
    const qint64 rest = date.month() * 100 + date.day();
    return year < 0 ? -(-year * 10000 + rest) : year * 10000 + rest;
}

qint64 Date_ConvertToNumber(const CarryDate &date)
{
    return Date_ConvertToNumber(date.toDate());
}

double Numbers_StringToDecimal(const QString &text)
{
    QString s = text;
    // A locale that groups with something other than "." or "," (a French
    // narrow no-break space, a Swiss apostrophe) wrote it into the
    // document; "." and "," are told apart below instead.
    const QString group = QLocale().groupSeparator();
    if (!group.isEmpty() && group != QLatin1String(".") && group != QLatin1String(","))
        s.remove(group);
    s.removeIf(isDropped);

    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    const qsizetype comma = s.indexOf(QLatin1Char(','));
    if (dot >= 0 && comma >= 0) {
        if (dot < comma) {
            s.remove(QLatin1Char('.'));
            s[s.indexOf(QLatin1Char(','))] = QLatin1Char('.');
        } else {
            s.remove(QLatin1Char(','));
        }
    } else if (comma >= 0) {
        s[comma] = QLatin1Char('.');
    }
    return readPlainNumber(s);
}

} // namespace moToolbox
