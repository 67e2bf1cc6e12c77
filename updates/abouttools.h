#pragma once

#include "platform/interaction.h"

#include <QList>

// The About window's tools menu, without the window: its entries, which
// command an entry stands for, and restoring the factory settings.
namespace AboutTools {

enum class Command { None, LicenseAgreement, RestoreFactorySettings };

// "License Agreement", a separator, "Restore Factory Settings", with their
// icons, in the running localisation.
QList<PopUpMenuEntry> menuEntries();

// The command of the entry at `index` of `entries` (-1: none chosen),
// recognised by its text in the running localisation.
Command commandFor(const QList<PopUpMenuEntry> &entries, int index);

// Asks whether to reset the preferences; on OK deletes the preferences
// file and loads the preferences again, so that the defaults are the
// settings in effect and the new file holds them. A file that cannot be
// deleted is reported in an error alert, and the settings stay as they
// were. Answers whether the settings were reset.
bool restoreFactorySettings();

} // namespace AboutTools
