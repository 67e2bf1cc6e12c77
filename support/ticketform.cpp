/*
 * Holds the new-ticket sheet's rules that need no widgets. The sheet lists categories() in its
 * pop-up, keeps Send enabled by sendEnabled(), and builds the ticket with fields(), whose product,
 * version and system parts come from the other functions here. The body goes to submissionPath(),
 * and outcomeOf() reads the service's reply in the same way as ReviewForm does for reviews.
 */
#include "support/ticketform.h"

#include "buildconfig.h"
#include "support/reviewform.h"
#include "support/supportservice.h"
#include "toolbox/motoolbox.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace TicketForm {

QList<Category> categories()
{
    // The first label's spelling is what the service's staff know it by.
    return {
        {QStringLiteral("Incorrect Functionnality (Bug Report)"), QStringLiteral("1;Bug Report")},
        {QStringLiteral("Troubles with setup"), QStringLiteral("2;Setup troubles")},
        {QStringLiteral("Feature Request"), QStringLiteral("3;Feature Request")},
        {QStringLiteral("Feedback"), QStringLiteral("4;Feedback")},
        {QStringLiteral("Crash"), QStringLiteral("5;Crash")},
        {QStringLiteral("Cosmetic"), QStringLiteral("6;Cosmetic")},
        {QStringLiteral("Miscellaneous"), QStringLiteral("8;Miscellaneous")},
    };
}

bool sendEnabled(int categoryIndex, const QString &name, const QString &email, const QString &subject,
                 const QString &message)
{
    // -1 is the index for no row chosen; any other index, even one past the seven categories,
    // passes this check.
    if (categoryIndex == -1)
        return false;
    for (const QString *text : {&name, &email, &subject, &message}) {
        // trimmed() makes a field of only blanks or line breaks count as empty, while the Entry
        // itself is still sent untrimmed.
        if (text->trimmed().isEmpty())
            return false;
    }
    return true;
}

QString productField()
{
    // The product number is shared with the review form, so both forms always send the same one.
    return ReviewForm::productNumber() + QStringLiteral(";Brellum");
}

QString versionField()
{
    const VersionData version = moToolbox::Application_VersionData();
    // Each part is written as a plain decimal number, with no padding.
    return QStringLiteral("%1.%2.%3").arg(version.majorVersion).arg(version.minorVersion).arg(version.patchVersion);
}

QString systemField(const QString &kernelRelease, const QString &versionText)
{
    // Only a leading number and an optional ".number" are read, anchored at the start of the
    // trimmed release, so "6.1.0-18-amd64" gives 6 and 1 and the rest is ignored.
    static const QRegularExpression leading(QStringLiteral("^(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = leading.match(kernelRelease.trimmed());
    // Read as numbers and written back, so "06" is 6 and a number too long
    // for one counts as missing.
    auto number = [&match](int group) {
        bool ok = false;
        // Worked cases: "5-custom" matches without group 2, its capture is empty, toInt fails and
        // the minor is 0, giving "lnx5.0"; a release that starts with no digit does not match at
        // all and gives "lnx0.0".
        const int value = match.hasMatch() ? match.captured(group).toInt(&ok) : 0;
        return ok ? value : 0;
    };
    return QStringLiteral("lnx%1.%2;Linux %3").arg(number(1)).arg(number(2)).arg(versionText);
}

QString systemField()
{
    return systemField(QSysInfo::kernelVersion(), moToolbox::System_GetOSVersionStr());
}

QString token()
{
    // The value comes from the build settings and is returned as it stands, with no check that it
    // is set.
    return QStringLiteral(BRELLUM_TICKET_TOKEN);
}

QList<WebForms::FormField> fields(const Entry &entry, const QString &system, const QString &formToken)
{
    return {
        {QStringLiteral("name"), entry.name},
        {QStringLiteral("email"), entry.email},
        {QStringLiteral("product"), productField()},
        {QStringLiteral("version"), versionField()},
        {QStringLiteral("system"), system},
        {QStringLiteral("severity"), entry.severity},
        {QStringLiteral("subject"), entry.subject},
        {QStringLiteral("message"), entry.message},
        {QStringLiteral("priority"), QStringLiteral("Normal")},
        {QStringLiteral("submit"), QStringLiteral("submit")},
        {QStringLiteral("token"), formToken},
    };
}

QString submissionPath()
{
    return QStringLiteral("/site/support/helpdesk.php");
}

Outcome outcomeOf(const ServiceReply &reply)
{
    if (!reply.complete)
        return Outcome::Failed;
    // The bytes are compared directly to "1"; there is no decoding and no trimming, so a trailing
    // line break means Refused.
    return reply.body == "1" ? Outcome::Filed : Outcome::Refused;
}

} // namespace TicketForm
