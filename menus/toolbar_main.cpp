#include "menus/toolbar_main.h"

#include "platform/exceptions.h"
#include "platform/pictures.h"
#include "texts/texts.h"

#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QSizePolicy>
#include <QToolButton>

#include <algorithm>

namespace {

// Separators and the space carry this caption; it is never shown.
const char *const kUntitledCaption = "Untitled";

} // namespace

Toolbar_Main::Toolbar_Main(QWidget *parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("ToolbarMain"));
    // A document window's toolbar: fixed in place, captions under pictures.
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    setContextMenuPolicy(Qt::PreventContextMenu);

    m_items[0] = addButton("ComputeButton", kStandardButtons::kComputeBtn(), "Btn_Compute_Blue");
    m_items[1] = addSeparatorItem("Separator1");
    m_items[2] = addButton("ClearButton", kStandardButtons::kClearBtn(), "Btn_Clear_Red");
    m_items[3] = addButton("ExportButton", kStandardButtons::kExportBtn(), "Btn_Export_Green");
    m_items[4] = addSeparatorItem("Separator2");
    m_items[5] = addButton("PrintButton", kStandardButtons::kPrintBtn(), "Btn_Print_Orange");
    m_items[6] = addFlexibleSpace("FlexibleSpace");
    m_items[7] = addButton("HelpButton", kStandardButtons::kHelpBtn(), "Btn_Support_Blue");
    m_items[8] = addButton("PreferencesButton", kStandardButtons::kPreferencesBtn(), "Btn_Prefs");

    connect(this, &QToolBar::actionTriggered, this,
            [this](QAction *item) { guardEntry([&] { emit pressed(item); }); });
}

QList<QAction *> Toolbar_Main::items() const
{
    return QList<QAction *>(std::begin(m_items), std::end(m_items));
}

QAction *Toolbar_Main::addButton(const char *name, const QString &caption, const char *picture)
{
    QAction *item = addAction(Pictures::icon(QString::fromLatin1(picture)), caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setEnabled(true);
    if (QWidget *button = widgetForAction(item)) {
        button->setObjectName(QString::fromLatin1(name));
        button->setFocusPolicy(Qt::NoFocus);
        // The caption is shown under the picture; the item has no tooltip.
        button->installEventFilter(this);
    }
    return item;
}

QAction *Toolbar_Main::addSeparatorItem(const char *name)
{
    QAction *item = addSeparator();
    item->setObjectName(QString::fromLatin1(name));
    item->setText(QString::fromLatin1(kUntitledCaption));
    return item;
}

QAction *Toolbar_Main::addFlexibleSpace(const char *name)
{
    auto *space = new QWidget(this);
    space->setObjectName(QString::fromLatin1(name));
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    space->setFocusPolicy(Qt::NoFocus);
    QAction *item = addWidget(space);
    item->setObjectName(QString::fromLatin1(name));
    item->setText(QString::fromLatin1(kUntitledCaption));
    return item;
}

bool Toolbar_Main::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip)
        return true;
    return QToolBar::eventFilter(watched, event);
}

void Toolbar_Main::paintEvent(QPaintEvent *)
{
    guardEntry([this] {
        // The toolbar's background: a shade lighter at the top than the
        // window, fading into it, with a light edge at the top and a dark
        // and a light line at the bottom, as the style draws a document
        // window's toolbar. Drawn here as rows of plain colour: the style
        // draws its lines with a pen, and a line this long makes the raster
        // engine start a pool of threads to share the work, which on the
        // first paint of the first window costs more than all the rest of
        // the painting.
        QPainter painter(this);
        const QColor base = palette().window().color();
        const QColor top = base.lighter(104);
        const int rows = height();
        const int last = std::max(rows - 1, 1);
        const auto background = [&](int y) {
            const auto mix = [y, last](int from, int to) { return from + (to - from) * y / last; };
            return QColor(mix(top.red(), base.red()), mix(top.green(), base.green()),
                          mix(top.blue(), base.blue()));
        };
        // White or black laid over the background at a given strength.
        const auto over = [](const QColor &under, int shade, double strength) {
            const auto channel = [&](int c) { return int(c + (shade - c) * strength + 0.5); };
            return QColor(channel(under.red()), channel(under.green()), channel(under.blue()));
        };
        for (int y = 0; y < rows; ++y) {
            QColor colour = background(y);
            if (y == 0 || y == rows - 1)
                colour = over(colour, 255, 0.35);
            else if (y == rows - 2)
                colour = over(colour, 0, 0.235);
            painter.fillRect(0, y, width(), 1, colour);
        }
    });
}
