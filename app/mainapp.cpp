#include "app/mainapp.h"

#include "app/numberformat.h"
#include "menus/crecentmenuitem.h"
#include "menus/cwindowmenuitem.h"
#include "platform/exceptions.h"

#include "platform/pictures.h"

#include <QIcon>

namespace {
Main *&registered()
{
    static Main *instance = nullptr;
    return instance;
}
} // namespace

Main::Main()
{
    registered() = this;
    Exceptions::setLogger([this](const QString &place, const QString &kind) { Log_Exception(place, kind); });
}

Main::~Main()
{
    // The menu bar outlives the application object: take our entries out.
    for (cRecentMenuItem *entry : std::as_const(RecentMenuItem)) {
        if (entry) {
            entry->detach();
            entry->deleteLater();
        }
    }
    for (const QPointer<cWindowMenuItem> &entry : std::as_const(WindowMenuItem)) {
        if (entry)
            delete entry.data();
    }
    if (registered() == this) {
        registered() = nullptr;
        Exceptions::setLogger({});
    }
}

Main *App()
{
    if (!registered())
        throw IllegalCastException();
    return registered();
}

void Main::Interface_initIcons()
{
    // Drawn when a window first shows it, at the scale of its screen.
    Prefs_AppIcon = Pictures::icon(QStringLiteral("brellum"));
}

void Main::Log_Exception(const QString &place, const QString &kindText)
{
    // The one place where such failures could be logged; nothing is kept.
    Q_UNUSED(place);
    Q_UNUSED(kindText);
}

QString Main::Interface_GenerateNumberFormat() const
{
    return generateNumberFormat({Prefs_Numbers_UseThousandsSeparator, Prefs_Numbers_DisplayDecimalPlaces,
                                 Prefs_Numbers_DisplayCurrencySymbol, Prefs_Numbers_CurrencySymbol,
                                 Prefs_Numbers_SymbolPosition});
}
