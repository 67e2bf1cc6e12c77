/*
 * Builds the About window's tools menu and carries out its reset command. The menu entries and
 * commandFor are tied by the localised texts alone, so an entry is recognised only while both use
 * the same strings. The reset asks first, then removes the preferences file and has the
 * application load its preferences again; any failure goes through reportFailure, which shows a
 * stop alert naming the product and the path.
 */
#include "updates/abouttools.h"

#include "app/mainapp.h"
#include "platform/pictures.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"

#include <QFile>
#include <QFileInfo>

namespace AboutTools {

namespace {

constexpr auto kProductName = "Brellum";

void reportFailure(const QString &path, const QString &why)
{
    // With a path the comment reads, for example, "/home/u/prefs: Permission denied"; with no path
    // only the reason is shown.
    const QString where = path.isEmpty() ? why : path + QStringLiteral(": ") + why;
    moToolbox::Interface_ShowAlert(moToolbox::kIconStop, GenericStrings::kError(),
                                   Texts::replaceFirst(kGenericAlerts::kAlert_ResetPreferencesFailed(),
                                                       QStringLiteral("%1"), QString::fromLatin1(kProductName)),
                                   Texts::replaceFirst(kGenericAlerts::kAlert_ResetPreferencesFailedComment(),
                                                       QStringLiteral("%1"), where),
                                   kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr, true);
}

} // namespace

QList<PopUpMenuEntry> menuEntries()
{
    return {
        {GenericStrings::kLicenseAgreement(), Pictures::icon(QStringLiteral("Icon_Menu_License_Show"))},
        {QStringLiteral("-"), QIcon()},
        {kStandardButtons::kRestoreFactorySettingsBtn(), Pictures::icon(QStringLiteral("Icon_Menu_License_ResetPrefs"))},
    };
}

// Only the two command texts are recognised, so the "-" separator, a negative index such as -1 and
// any index past the end all give Command::None.
Command commandFor(const QList<PopUpMenuEntry> &entries, int index)
{
    if (index < 0 || index >= entries.size())
        return Command::None;
    const QString &text = entries.at(index).text;
    if (text == GenericStrings::kLicenseAgreement())
        return Command::LicenseAgreement;
    if (text == kStandardButtons::kRestoreFactorySettingsBtn())
        return Command::RestoreFactorySettings;
    return Command::None;
}

bool restoreFactorySettings()
{
    const qint64 answer = moToolbox::Interface_ShowAlert(
        moToolbox::kIconCaution, GenericStrings::kWarning(),
        Texts::replaceFirst(kGenericAlerts::kAlert_ResetPreferencesToFactoryDefault(), QStringLiteral("%1"),
                            QString::fromLatin1(kProductName)),
        kGenericAlerts::kAlert_ResetPreferencesToFactoryDefaultComment(), kStandardButtons::kOkBtn(),
        kStandardButtons::kCancelBtn(), QString(), true, false, nullptr, true);
    // 1 is the first button, OK; Cancel or any other answer returns before anything is touched.
    if (answer != 1)
        return false;

    Main *app = App();
    const QString path = app->preferencesFilePath();
    if (path.isEmpty()) {
        // No preferences folder this run: nothing could be reset or kept.
        reportFailure(QString(), QStringLiteral("no preferences folder"));
        return false;
    }
    const QFileInfo info(path);
    // A symbolic link whose target is gone counts as not existing, yet the link itself is still
    // there to be removed.
    if (info.exists() || info.isSymLink()) {
        QFile file(path);
        // Reloading a file that is still there would read back the very
        // settings the user asked to be rid of, and call that a reset.
        if (!file.remove()) {
            reportFailure(path, file.errorString());
            return false;
        }
    }
    // Runs only once no file remains at the path, so the load can only find the defaults.
    app->Prefs_Load();
    return true;
}

} // namespace AboutTools
