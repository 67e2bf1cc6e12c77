#include "updates/dlg_progress.h"

#include "platform/exceptions.h"
#include "texts/texts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The form is laid out in logical pixels for the system font and the
// small system font, with text sized in the same pixels, so that a large
// desktop font cannot push the status out of its line.
constexpr int kSystemFontPixels = 13;
constexpr int kSmallSystemFontPixels = 11;
constexpr int kWidth = 400;
constexpr int kHeight = 64;
// The bar counts in hundredths, so that half a percent still moves it.
constexpr int kBarSteps = 100;

QPointer<Dlg_Progress> &theWindow()
{
    static QPointer<Dlg_Progress> window;
    return window;
}

QFont pixelFont(const QFont &base, int pixels)
{
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

} // namespace

Dlg_Progress *Dlg_Progress::instance()
{
    if (!theWindow()) {
        theWindow() = new Dlg_Progress();
        theWindow()->show();
    }
    return theWindow();
}

Dlg_Progress *Dlg_Progress::existing()
{
    return theWindow();
}

void Dlg_Progress::closeIfOpen()
{
    if (Dlg_Progress *window = theWindow())
        window->close();
}

Dlg_Progress::Dlg_Progress()
{
    setObjectName(QStringLiteral("Dlg_Progress"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A title bar with a minimise button only: the window goes when the
    // work it reports ends or is cancelled.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(GenericStrings::kProgress());
    setFixedSize(kWidth, kHeight);
    // The status has a fixed dark grey, so the window keeps the style's
    // light palette under a dark desktop theme too.
    setPalette(style()->standardPalette());
    setAutoFillBackground(true);
    setFont(pixelFont(font(), kSystemFontPixels));

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setGeometry(16, 14, 364, 18);
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 0);
    m_bar->setValue(0);

    m_status = new QLabel(QStringLiteral(" "), this);
    m_status->setObjectName(QStringLiteral("ST_Status"));
    m_status->setGeometry(16, 39, 364, 16);
    m_status->setFont(pixelFont(font(), kSmallSystemFontPixels));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(false);
    m_status->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette grey = m_status->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        grey.setColor(group, QPalette::WindowText, QColor(76, 76, 76));
    m_status->setPalette(grey);

    // Parked beyond the right edge until ShowCancelButton brings it in.
    m_cancel = new QPushButton(kStandardButtons::kCancelBtn(), this);
    m_cancel->setObjectName(QStringLiteral("PB_Cancel"));
    m_cancel->setGeometry(422, 13, 90, 20);
    m_cancel->setAutoDefault(false);
    m_cancel->setDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { guardEntry([this] { PB_Cancel_Pressed(); }); });
}

void Dlg_Progress::PB_Cancel_Pressed()
{
    m_cancelled = true;
    emit cancelled();
}

void Dlg_Progress::UpdateStatus(const QString &status, qint64 total, qint64 done)
{
    setStatusText(status);
    if (total <= 0) {
        m_unknownTotal = true;
    } else {
        m_unknownTotal = false;
        m_value = std::clamp(double(done) / double(total) * 100.0, 0.0, 100.0);
    }
    showBar();
}

void Dlg_Progress::UpdateStatus(const QString &status)
{
    setStatusText(status);
    setBarValue(m_value + 1.0);
}

void Dlg_Progress::ShowCancelButton(bool show)
{
    if (show) {
        m_cancel->setVisible(true);
        m_cancel->move(width() - m_cancel->width() - 20, m_bar->y() - 1);
        m_bar->resize(m_cancel->x() - m_bar->x() - 14, m_bar->height());
        m_bar->update();
    } else {
        m_cancel->setVisible(false);
        m_bar->resize(width() - 20, m_bar->height());
    }
}

void Dlg_Progress::setStatusText(const QString &text)
{
    m_status->setText(text);
}

QString Dlg_Progress::statusText() const
{
    return m_status->text();
}

void Dlg_Progress::setBarMaximum(int maximum)
{
    m_maximum = std::max(0, maximum);
    showBar();
}

void Dlg_Progress::setBarValue(double value)
{
    m_value = std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : 0.0;
    showBar();
}

bool Dlg_Progress::isBusy() const
{
    return m_maximum <= 0 || m_unknownTotal;
}

void Dlg_Progress::showBar()
{
    if (isBusy()) {
        m_bar->setRange(0, 0);
        return;
    }
    const int top = m_maximum > std::numeric_limits<int>::max() / kBarSteps ? std::numeric_limits<int>::max()
                                                                             : m_maximum * kBarSteps;
    m_bar->setRange(0, top);
    m_bar->setValue(int(std::lround(std::min(m_value * kBarSteps, double(top)))));
}

void Dlg_Progress::closeEvent(QCloseEvent *event)
{
    // The window manager may still offer a close button: that counts as
    // Cancel, and the caller closes the window.
    if (event->spontaneous()) {
        event->ignore();
        guardEntry([this] { PB_Cancel_Pressed(); });
        return;
    }
    if (theWindow() == this)
        theWindow() = nullptr;
    QWidget::closeEvent(event);
}

void Dlg_Progress::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
