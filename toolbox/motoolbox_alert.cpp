/*
 * Turns the toolbox alert call into an `AlertSpec` for the platform interaction seam. It maps the
 * icon code, decides the modality from `overParent`, beeps first if asked, and maps the button the
 * seam reports to 1, 2 or 0.
 */
#include "toolbox/motoolbox.h"

#include "platform/interaction.h"

namespace moToolbox {

namespace {

// Codes 0 to 3 pass through unchanged as the icon kind, because the enum values match; any other
// code becomes -1.
int iconKindFor(qint64 iconCode)
{
    switch (iconCode) {
    case kIconNote:
    case kIconCaution:
    case kIconStop:
    case kIconQuestion:
        return int(iconCode);
    default:
        return -1;
    }
}

} // namespace

qint64 Interface_ShowAlert(qint64 iconCode, const QString &title, const QString &message,
                           const QString &explanation, const QString &actionCaption,
                           const QString &cancelCaption, const QString &alternateCaption,
                           bool showCancel, bool showAlternate, QWidget *parent, bool beep,
                           bool overParent)
{
    // Alerts are application-modal unless asked to show over their parent.

    AlertSpec spec;
    spec.iconKind = iconKindFor(iconCode);
    spec.title = title;
    spec.message = message;
    spec.explanation = explanation;
    spec.actionCaption = actionCaption;
    spec.cancelCaption = cancelCaption;
    spec.cancelVisible = showCancel;
    spec.alternateVisible = showAlternate;
    spec.alternateCaption = alternateCaption;
    // A null window makes the alert application-modal, so `parent` matters only with `overParent`.
    spec.window = overParent ? parent : nullptr;

    Interaction &seam = interaction();
    // The beep sounds before the alert, because `alert` waits for the user.
    if (beep)
        seam.beep();
    switch (seam.alert(spec)) {
    case Interaction::ActionButton:
        return 1;
    case Interaction::AlternateButton:
        return 2;
    default:
        // The cancel button, or an alert that ended without naming one.
        return 0;
    }
}

} // namespace moToolbox
