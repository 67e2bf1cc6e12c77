#include "updates/dlg_about.h"

Dlg_About *Dlg_About::instance()
{
    static QPointer<Dlg_About> window;
    if (!window)
        window = new Dlg_About();
    return window;
}

Dlg_About::Dlg_About()
{
    setObjectName(QStringLiteral("Dlg_About"));
}

void Dlg_About::Show()
{
    // The About window's contents arrive later; nothing is shown yet.
}
