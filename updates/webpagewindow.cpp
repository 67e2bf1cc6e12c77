#include "updates/webpagewindow.h"

#include "platform/interaction.h"

#include "app/mainapp.h"
#include "platform/anchors.h"
#include "platform/busywheel.h"
#include "platform/exceptions.h"
#include "platform/htmlview.h"
#include "platform/interaction.h"
#include "texts/texts.h"
#include "updates/appiconcanvas.h"
#include "updates/infotextlabel.h"
#include "updates/infowindows.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Anchors::LockBottom;
using Anchors::LockLeft;
using Anchors::LockRight;
using Anchors::LockTop;

// Text in logical pixels, as the rest of the program's fixed forms: a
// larger desktop font must not push the footer's lines into each other.
constexpr int kSystemFontPixels = 13;
constexpr int kVersionFontPixels = 10;

// The text colours, fixed (made lighter on a dark window).
const QColor kNameColour(0x4F, 0x4F, 0x4F);
const QColor kVersionColour(0x2D, 0x53, 0x82);

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, int pixels, bool bold,
                  const QColor &colour)
{
    auto *label = new InfoTextLabel(colour, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setText(text);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

WebPageWindow::WebPageWindow(const QString &title)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setMinimumSize(600, 300);
    setMaximumSize(32000, 32000);
    resize(kDesignWidth, kDesignHeight);
    CreateControls();
    setWindowTitle(title);
}

WebPageWindow::~WebPageWindow() = default;

void WebPageWindow::CreateControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_area = new AnchoredArea(QSize(kDesignWidth, kDesignHeight), this);
    layout->addWidget(m_area);

    // In creation order, which is also the order of Tab.
    m_viewer = new HtmlView(m_area);
    m_viewer->setObjectName(QStringLiteral("HTML_Viewer"));
    m_area->anchor(m_viewer, QRect(0, 0, 900, 443), LockLeft | LockTop | LockRight | LockBottom);

    m_close = new QPushButton(kStandardButtons::kCloseBtn(), m_area);
    m_close->setObjectName(QStringLiteral("PB_Close"));
    QFont buttonFont = m_close->font();
    buttonFont.setPixelSize(kSystemFontPixels);
    m_close->setFont(buttonFont);
    m_close->setDefault(true);
    m_close->setAutoDefault(false);
    m_area->anchor(m_close, QRect(780, 460, 100, 20), LockRight | LockBottom);

    m_wheel = new BusyWheel(m_area);
    m_wheel->setObjectName(QStringLiteral("Progress_Wheel"));
    m_area->anchor(m_wheel, QRect(752, 463, 16, 16), LockRight | LockBottom);

    m_icon = new AppIconCanvas(m_area);
    m_icon->setObjectName(QStringLiteral("Canvas1"));
    m_area->anchor(m_icon, QRect(9, 456, 32, 32), LockLeft | LockBottom);

    m_name = makeLabel(m_area, "StaticText7", QStringLiteral("Brellum"), kSystemFontPixels, true, kNameColour);
    m_area->anchor(m_name, QRect(50, 454, 420, 20), LockLeft | LockBottom);

    m_version = makeLabel(m_area, "StaticText4", QStringLiteral("-"), kVersionFontPixels, false, kVersionColour);
    m_area->anchor(m_version, QRect(50, 472, 420, 20), LockLeft | LockBottom);
    // The version line, as the label opens.
    m_version->setText(InfoWindows::versionLine(App()->Prefs_AppVersion, App()->isSandBoxed));

    connect(m_viewer, &HtmlView::documentComplete, this,
            [this](const QUrl &url) { guardEntry([&] { HTML_Viewer_DocumentComplete(url); }); });
    connect(m_close, &QPushButton::clicked, this, [this] { guardEntry([&] { PB_Close_Pressed(); }); });
    setFocusProxy(m_viewer);
}

void WebPageWindow::Show()
{
    show();
    raise();
    activateWindow();
}

void WebPageWindow::ShowModal()
{
    // Through the interaction seam, as every modal wait: it returns once the
    // window has closed; the window deletes itself.
    interaction().runDialog(*this);
}

void WebPageWindow::Event_Activated()
{
    m_viewer->loadUrl(pageAddress());
}

void WebPageWindow::HTML_Viewer_DocumentComplete(const QUrl &)
{
    // Hidden for good: later loads do not show it again.
    m_wheel->hide();
}

void WebPageWindow::PB_Close_Pressed()
{
    close();
}

bool WebPageWindow::event(QEvent *event)
{
    const bool result = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        guardEntry([this] { Event_Activated(); });
    return result;
}

void WebPageWindow::keyPressEvent(QKeyEvent *event)
{
    // Return presses Close, the default button; Escape does nothing, as
    // Close is not the cancel button.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            m_close->click();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void WebPageWindow::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    // Opened from the About window, this may be the last window left.
    if (event->isAccepted())
        guardEntry([] { App()->quitWhenNoWindowLeft(); });
}
