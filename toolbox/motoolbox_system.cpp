/*
 * Reports the running system's name and version as text for display, builds the version text from
 * pieces so it can be checked without the real system, keeps the process from idling during user
 * work, and answers the sandbox questions for a build with no sandbox: not sandboxed, and empty
 * bookmark text. Only the version functions call one another: System_GetOSVersionStr feeds its
 * numbers to System_MacReleaseName on macOS and to System_VersionText elsewhere.
 */
#include "toolbox/motoolbox.h"

#include "platform/poweractivity.h"

#include <QOperatingSystemVersion>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

namespace moToolbox {

// Each branch is fixed at compile time, so the name depends on the target the program was built
// for, not on the machine it runs on.
QString System_GetName()
{
#if defined(Q_OS_MACOS)
    return QStringLiteral("Mac OS");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#else
    return QSysInfo::kernelType();
#endif
}

QString System_MacReleaseName(int majorVersion, int minorVersion)
{
    static const char *const tenNames[] = {
        "Cheetah", "Puma", "Jaguar", "Panther", "Tiger", "Leopard", "Snow Leopard", "Lion",
        "Mountain Lion", "Mavericks", "Yosemite", "El Capitan", "Sierra", "High Sierra", "Mojave",
        "Catalina",
    };
    // For 10, the minor version is the index into tenNames, so 10.15 gives index 15, "Catalina"; a
    // minor below 0 or past the table's 16 names gives empty text rather than reading outside it.
    switch (majorVersion) {
    case 10:
        if (minorVersion >= 0 && minorVersion < int(std::size(tenNames)))
            return QString::fromLatin1(tenNames[minorVersion]);
        return {};
    // From 11 on a release keeps its name through all its minor versions.
    case 11: return QStringLiteral("Big Sur");
    case 12: return QStringLiteral("Monterey");
    case 13: return QStringLiteral("Ventura");
    case 14: return QStringLiteral("Sonoma");
    case 15: return QStringLiteral("Sequoia");
    default: return {};
    }
}

QString System_VersionText(const QString &kernelVersion, const QString &distribution)
{
    // "6.1.0-18-amd64": the leading numbers, three of them, 0 for any
    // that is missing.
    int numbers[3] = {0, 0, 0};
    static const QRegularExpression leading(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = leading.match(kernelVersion.trimmed());
    for (int i = 0; i < 3; ++i) {
        // A group that did not match leaves its 0, so "5.15" gives "5.15.0" and a version with no
        // leading digits gives "0.0.0".
        if (match.hasMatch() && !match.captured(i + 1).isEmpty())
            numbers[i] = match.captured(i + 1).toInt();
    }
    QString text = QStringLiteral("%1.%2.%3").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]);
    const QString name = distribution.trimmed();
    if (!name.isEmpty())
        text += QLatin1Char(' ') + name;
    return text;
}

QString System_GetOSVersionStr()
{
#if defined(Q_OS_MACOS)
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    // A component the system cannot report is clamped to 0 here, so the text never shows a
    // negative number and the name lookup gets an index of at least 0.
    const int major = qMax(0, os.majorVersion());
    const int minor = qMax(0, os.minorVersion());
    const int patch = qMax(0, os.microVersion());
    QString text = QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
    const QString name = System_MacReleaseName(major, minor);
    if (!name.isEmpty())
        text += QLatin1Char(' ') + name;
    return text;
#else
    // Qt names an unknown distribution after the kernel; that says nothing
    // the numbers do not.
    QString distribution = QSysInfo::prettyProductName();
    if (QSysInfo::productType() == QLatin1String("unknown"))
        distribution.clear();
    return System_VersionText(QSysInfo::kernelVersion(), distribution);
#endif
}

// The process info is handed back on every call; disabling starts a user-initiated activity held
// in the shared pointer, and enabling only drops this holder's share of it.
void Application_SetAppNapStatus(bool enable, std::shared_ptr<PowerActivity> &activity,
                                 ProcessInfo *&info)
{
    info = ProcessInfo::processInfo();
    if (enable)
        activity.reset();
    else
        activity = info->beginActivity(ProcessInfo::kUserInitiated,
                                       QStringLiteral("User-requested action initiated"));
}

bool Sandbox_isSandboxed()
{
    return false;
}

QString Sandbox_Bookmark_Create(const QString &filePath)
{
    Q_UNUSED(filePath);
    return {};
}

QString Sandbox_Bookmark_Access_Start(const QString &bookmarkData)
{
    Q_UNUSED(bookmarkData);
    return {};
}

void Sandbox_Bookmark_Access_Stop(const QString &bookmarkData)
{
    Q_UNUSED(bookmarkData);
}

} // namespace moToolbox
