#include "updates/dlg_about.h"

#include "app/mainapp.h"
#include "menus/menu.h"
#include "platform/commandrouter.h"
#include "platform/exceptions.h"
#include "platform/picturecanvas.h"
#include "platform/pictures.h"
#include "texts/texts.h"
#include "updates/abouttools.h"
#include "updates/appiconcanvas.h"
#include "updates/dlg_licenseagreement.h"
#include "updates/infotextlabel.h"
#include "updates/infowindows.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

QPointer<Dlg_About> &sharedWindow()
{
    static QPointer<Dlg_About> window;
    return window;
}

// Text in logical pixels, as the program's other fixed forms.
constexpr int kVersionPixels = 10;
// The small system font; DejaVu Sans, the usual Linux face, is wide.
constexpr int kLegalPixels = 10;
constexpr int kNamePixels = 18;

// The text colours, fixed (made lighter on a dark window).
const QColor kBlueGrey(45, 83, 130);
const QColor kDarkGrey(79, 79, 79);

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &frame, int pixels, bool bold,
                  const QColor &colour, bool multiLine)
{
    auto *label = new InfoTextLabel(colour, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(frame);
    label->setAlignment(Qt::AlignHCenter | (multiLine ? Qt::AlignTop : Qt::AlignVCenter));
    label->setWordWrap(multiLine);
    label->setFocusPolicy(Qt::NoFocus);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QFrame *makeSeparator(QWidget *parent, const char *name, const QRect &frame)
{
    auto *rule = new QFrame(parent);
    rule->setObjectName(QString::fromLatin1(name));
    rule->setGeometry(frame);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

// The maker's logo at its own size from the top left corner, in the
// version that suits the window's background; cut off at the canvas.
class LogoCanvas : public QWidget
{
public:
    LogoCanvas(Dlg_About *window, QWidget *parent)
        : QWidget(parent)
        , m_window(window)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        guardEntry([this] {
            QPainter painter(this);
            Pictures::icon(m_window->logoPicture()).paint(&painter, QRect(0, 0, 90, 20));
        });
    }

private:
    Dlg_About *m_window;
};

// The tools button: its face is a picture; a press opens the menu.
class ToolsCanvas : public PictureCanvas
{
public:
    ToolsCanvas(Dlg_About *window, QWidget *parent)
        : PictureCanvas(parent)
        , m_window(window)
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint at = event->position().toPoint();
        guardEntry([&] { m_window->CV_Tools_MouseDown(at.x(), at.y()); });
        event->accept();
    }

private:
    Dlg_About *m_window;
};

} // namespace

Dlg_About *Dlg_About::instance()
{
    if (!sharedWindow()) {
        auto *window = new Dlg_About();
        sharedWindow() = window;
        // Visible as soon as it is made, where the desktop puts a new window.
        window->show();
    }
    return sharedWindow();
}

Dlg_About *Dlg_About::openWindow()
{
    return sharedWindow();
}

Dlg_About::Dlg_About()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Dlg_About"));
    setWindowTitle(QString());
    // A window that can be closed and minimised, not resized or maximised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(kContentWidth, kContentHeight);
    CreateControls();
    ST_Version_Opening();
    StaticText1_Opening();
    AddMenuHandlers();
}

void Dlg_About::CreateControls()
{
    // In the form's order, which is also the stacking order.
    m_version = makeLabel(this, "ST_Version", QRect(0, 106, 420, 20), kVersionPixels, false, kBlueGrey, false);
    m_version->setText(QStringLiteral("-"));
    m_legal = makeLabel(this, "StaticText1", QRect(8, 171, 405, 20), kLegalPixels, false, kBlueGrey, true);
    m_legal->setText(Version::kAppCopyright());
    m_name = makeLabel(this, "StaticText7", QRect(0, 81, 420, 25), kNamePixels, true, kDarkGrey, false);
    m_name->setText(QStringLiteral("Brellum"));

    m_icon = new AppIconCanvas(this);
    m_icon->setObjectName(QStringLiteral("Canvas1"));
    m_icon->setGeometry(178, 16, 64, 64);

    auto *tools = new ToolsCanvas(this, this);
    tools->setObjectName(QStringLiteral("CV_Tools"));
    tools->setGeometry(386, 11, 26, 18);
    tools->setPicture(QStringLiteral("Btn_small_others"));
    m_tools = tools;

    m_logo = new LogoCanvas(this, this);
    m_logo->setObjectName(QStringLiteral("Canvas4"));
    m_logo->setGeometry(165, 147, 90, 20);

    m_separator1 = makeSeparator(this, "Separator1", QRect(8, 191, 405, 4));
    m_separator2 = makeSeparator(this, "Separator2", QRect(8, 135, 405, 4));
}

void Dlg_About::ST_Version_Opening()
{
    m_version->setText(InfoWindows::versionLine(App()->Prefs_AppVersion, App()->isSandBoxed));
}

void Dlg_About::StaticText1_Opening()
{
    m_legal->setText(InfoWindows::legalLine(Version::kAppCopyright()));
}

QString Dlg_About::logoPicture() const
{
    return InfoWindows::looksDark(palette()) ? QStringLiteral("LogoOrvanto_Inverted") : QStringLiteral("LogoOrvanto");
}

void Dlg_About::Show()
{
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

bool Dlg_About::CV_Tools_MouseDown(int x, int y)
{
    // The menu opens at the mouse pointer, wherever on the button the press was.
    Q_UNUSED(x);
    Q_UNUSED(y);
    const QList<PopUpMenuEntry> entries = AboutTools::menuEntries();
    const int chosen = interaction().popUpMenu(entries);
    switch (AboutTools::commandFor(entries, chosen)) {
    case AboutTools::Command::LicenseAgreement:
        (new Dlg_LicenseAgreement(GenericStrings::kLicenseAgreement(), QStringLiteral("2")))->Show();
        break;
    case AboutTools::Command::RestoreFactorySettings:
        AboutTools::restoreFactorySettings();
        break;
    case AboutTools::Command::None:
        break;
    }
    return false;
}

void Dlg_About::AddMenuHandlers()
{
    auto &router = CommandRouter::instance();
    router.addWindowHandler(this, QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
    router.setWindowEnabler(this, [this] { Event_MenuBarSelected(); });
    // No menu bar of its own: the menus' shortcuts reach the window anyway.
    Menu::instance().attachShortcuts(this);
}

void Dlg_About::Event_MenuBarSelected()
{
    if (QAction *close = Menu::instance().item(QStringLiteral("FileClose")))
        close->setEnabled(true);
}

bool Dlg_About::_FileClose_Action()
{
    close();
    return false;
}

void Dlg_About::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (sharedWindow() == this)
        sharedWindow() = nullptr;
    QWidget::closeEvent(event);
    // With the last loan window gone before this one, nothing else is left
    // to reach the program.
    guardEntry([] { App()->quitWhenNoWindowLeft(); });
}
