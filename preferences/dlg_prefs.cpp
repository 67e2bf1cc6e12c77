// The one preferences window: obtaining and showing it, its opening,
// loading the stored values into the controls, Apply, closing and the
// commands it serves.
#include "preferences/dlg_prefs.h"

#include "app/mainapp.h"
#include "menus/menu.h"
#include "platform/commandrouter.h"
#include "platform/exceptions.h"
#include "texts/texts.h"
#include "toolbox/motoolbox.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

QPointer<Dlg_Prefs> &sharedWindow()
{
    static QPointer<Dlg_Prefs> window;
    return window;
}

} // namespace

Dlg_Prefs *Dlg_Prefs::instance()
{
    if (!sharedWindow()) {
        auto *window = new Dlg_Prefs();
        sharedWindow() = window;
        // Visible as soon as it is made, where the desktop puts a new window.
        window->show();
    }
    return sharedWindow();
}

Dlg_Prefs *Dlg_Prefs::openWindow()
{
    return sharedWindow();
}

Dlg_Prefs::Dlg_Prefs()
{
    Layout();
    CreateControls();
    openControls();
    AddMenuHandlers();
    Event_Opening();
}

void Dlg_Prefs::Layout()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Dlg_Prefs"));
    setWindowTitle(kStandardButtons::kPreferencesBtn());
    // A document window that can be closed and minimised, not resized,
    // maximised or made full screen.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(kContentWidth, kContentHeight);
}

void Dlg_Prefs::Show()
{
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void Dlg_Prefs::Event_Opening()
{
    moToolbox::Interface_SetButtonHeight(m_close);
    moToolbox::Interface_SetButtonHeight(m_apply);
    Prefs_Populate();
    PreviewNumber();
    // Filling the controls ran their change handlers, and the preview
    // enabled Apply: nothing has been edited yet.
    m_apply->setEnabled(false);
    CommandRouter::instance().refresh();
}

PrefsValues::NumberControls Dlg_Prefs::numberControls() const
{
    PrefsValues::NumberControls controls;
    controls.thousands = m_thousands->isChecked();
    controls.decimalsText = m_decimals->text();
    controls.currency = m_currency->isChecked();
    controls.symbolText = m_symbol->currentText();
    controls.positionRow = m_position->currentIndex();
    return controls;
}

void Dlg_Prefs::Prefs_Populate()
{
    // Rows, decimals and a symbol that the controls cannot hold (only an
    // edited or damaged preferences file has them) are loaded as the
    // built-in defaults, held to 0 ... 9 decimals and without line breaks,
    // so that every pop-up shows a row and Apply stores sound values.
    const Main *app = App();
    m_period->setCurrentIndex(PrefsValues::periodRowFor(app->Prefs_DefaultPeriod));
    m_interestType->setCurrentIndex(PrefsValues::interestTypeRowFor(app->Prefs_DefaultInterestType));
    m_compounding->setCurrentIndex(PrefsValues::compoundingRowFor(app->Prefs_DefaultCompounding));
    m_thousands->setChecked(app->Prefs_Numbers_UseThousandsSeparator == 1);
    m_decimals->setText(PrefsValues::decimalsTextFor(app->Prefs_Numbers_DisplayDecimalPlaces));
    m_currency->setChecked(app->Prefs_Numbers_DisplayCurrencySymbol == 1);
    enableSymbolControls();
    m_symbol->setEditText(PrefsValues::symbolTextFor(app->Prefs_Numbers_CurrencySymbol));
    m_position->setCurrentIndex(PrefsValues::symbolPositionRowFor(app->Prefs_Numbers_SymbolPosition));
    m_checkUpdates->setChecked(app->Prefs_CheckForUpdatesAtLaunch == 1);
}

void Dlg_Prefs::Prefs_Save()
{
    Main *app = App();
    app->Prefs_DefaultPeriod = m_period->currentIndex();
    app->Prefs_DefaultInterestType = m_interestType->currentIndex();
    app->Prefs_DefaultCompounding = m_compounding->currentIndex();
    // The number values are those the preview's mask was built from.
    const NumberFormatChoice number = PrefsValues::numberChoice(numberControls());
    app->Prefs_Numbers_UseThousandsSeparator = number.useThousandsSeparator;
    app->Prefs_Numbers_DisplayDecimalPlaces = number.decimalPlaces;
    app->Prefs_Numbers_DisplayCurrencySymbol = number.displayCurrencySymbol;
    app->Prefs_Numbers_CurrencySymbol = number.currencySymbol;
    app->Prefs_Numbers_SymbolPosition = number.symbolPosition;
    // Whether or not the user was ever asked, the box now holds the answer.
    app->Prefs_CheckForUpdatesAtLaunch = m_checkUpdates->isChecked() ? 1 : 0;
    app->Prefs_Save();
}

void Dlg_Prefs::AddMenuHandlers()
{
    auto &router = CommandRouter::instance();
    router.addWindowHandler(this, QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
    router.addWindowHandler(this, QStringLiteral("EditSelectAllMenu"), [this] { return _EditSelectAllMenu_Action(); });
    router.setWindowEnabler(this, [this] { Event_MenuBarSelected(); });
    // No menu bar of its own: the menus' shortcuts reach the window anyway.
    Menu::instance().attachShortcuts(this);
}

void Dlg_Prefs::Event_MenuBarSelected()
{
    Menu &menu = Menu::instance();
    if (QAction *close = menu.item(QStringLiteral("FileClose")))
        close->setEnabled(true);
    moToolbox::Interface_Control_SelectAll_Enable(focusWidget(), menu.EditSelectAllMenu());
}

bool Dlg_Prefs::_FileClose_Action()
{
    close();
    return false;
}

bool Dlg_Prefs::_EditSelectAllMenu_Action()
{
    moToolbox::Interface_Control_SelectAll(focusWidget());
    return true;
}

bool Dlg_Prefs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_decimals && event->type() == QEvent::KeyPress) {
        bool handled = false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        guardEntry([&] { handled = ED_Decimals_KeyDown(key); });
        if (handled)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Dlg_Prefs::closeEvent(QCloseEvent *event)
{
    // Closing applies nothing and asks nothing; the next request builds a
    // fresh window from the stored values.
    event->accept();
    if (sharedWindow() == this)
        sharedWindow() = nullptr;
    QWidget::closeEvent(event);
    // With the last loan window gone before this one, nothing else is left
    // to reach the program.
    guardEntry([] { App()->quitWhenNoWindowLeft(); });
}
