// The update check at launch and after a document is opened: at most once
// a day, never when the user turned it off, and while the user has not
// decided, by asking first.
#include "app/mainapp.h"

#include "platform/clock.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"
#include "updates/cversionchecker.h"

void Main::Prefs_CheckForUpdates()
{
    if (!CheckForUpdatesAtLaunchAllowed)
        return;
    const qint64 today = moToolbox::Date_ConvertToNumber(Clock::today());
    if (today == Prefs_LastUpdateCheckDate || Prefs_CheckForUpdatesAtLaunch == 0)
        return;

    // Stored before anything else happens, so that the rest of the day's
    // calls stop above whatever the answer or the check brings.
    Prefs_LastUpdateCheckDate = today;
    Prefs_Save();

    const QString product = QStringLiteral("Brellum");
    if (Prefs_CheckForUpdatesAtLaunch == 1) {
        (new cVersionChecker())->Check(QStringLiteral("2"), product, false);
        return;
    }

    const qint64 answer = moToolbox::Interface_ShowAlert(
        moToolbox::kIconQuestion, kCheckForUpdates::kSoftwareUpdate(),
        Texts::replaceFirst(kCheckForUpdates::kCheckforUpdatesatLaunchMessage(), QStringLiteral("%1"), product),
        Texts::replaceFirst(kCheckForUpdates::kCheckforUpdatesatLaunchComment(), QStringLiteral("%1"), product),
        kStandardButtons::kActivateBtn(), kStandardButtons::kDeactivateBtn(), kCheckForUpdates::kCheckNowBtn(), true,
        true, nullptr, false);
    switch (answer) {
    case 1:
        Prefs_CheckForUpdatesAtLaunch = 1;
        Prefs_Save();
        (new cVersionChecker())->Check(QStringLiteral("2"), product, false);
        break;
    case 2:
        // A check this once; the question comes again on the next day.
        (new cVersionChecker())->Check(QStringLiteral("2"), product, true);
        break;
    default:
        Prefs_CheckForUpdatesAtLaunch = 0;
        Prefs_Save();
        break;
    }
}
