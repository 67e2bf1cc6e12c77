#include "platform/menuitems.h"

#include "platform/commandrouter.h"
#include "platform/exceptions.h"

#include <QMenu>

namespace {
constexpr const char *kAutoEnabled = "brellumAutoEnabled";
constexpr const char *kIndex = "brellumIndex";
constexpr const char *kCheckMark = "brellumCheckMark";
} // namespace

namespace MenuItems {

void setAutoEnabled(QAction *item, bool autoEnabled)
{
    item->setProperty(kAutoEnabled, autoEnabled);
}

bool isAutoEnabled(const QAction *item)
{
    const QVariant flag = item->property(kAutoEnabled);
    return !flag.isValid() || flag.toBool();
}

void setIndex(QAction *item, int index)
{
    item->setProperty(kIndex, index);
}

int index(const QAction *item)
{
    return item->property(kIndex).toInt();
}

void setTag(QAction *item, const QVariant &tag)
{
    item->setData(tag);
}

QVariant tag(const QAction *item)
{
    return item->data();
}

void setCheckMark(QAction *item, bool mark)
{
    item->setProperty(kCheckMark, mark);
    // An unmarked item is not checkable at all, so styles draw no empty box.
    item->setCheckable(mark);
    item->setChecked(mark);
}

bool hasCheckMark(const QAction *item)
{
    return item->property(kCheckMark).toBool();
}

QString escapeText(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return escaped;
}

QString menuBarTitle(const QString &text)
{
    return QLatin1Char('&') + escapeText(text);
}

void setText(QAction *item, const QString &text)
{
    // A menu of the menu bar has no parent menu.
    const bool inMenuBar = item->menu() && !qobject_cast<QMenu *>(item->menu()->parentWidget());
    item->setText(inMenuBar ? menuBarTitle(text) : escapeText(text));
}

QString text(const QAction *item)
{
    // "&&" shows "&"; a single "&" marks the mnemonic and shows nothing.
    const QString raw = item->text();
    QString shown;
    shown.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) == QLatin1Char('&')) {
            if (i + 1 < raw.size() && raw.at(i + 1) == QLatin1Char('&')) {
                shown += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        shown += raw.at(i);
    }
    return shown;
}

bool isMenu(const QAction *item)
{
    return item->menu() != nullptr;
}

} // namespace MenuItems

MenuItem::MenuItem(QObject *parent)
    : QAction(parent)
{
    // Items never move on their own: a macOS build places only the items
    // that are given a role explicitly.
    setMenuRole(QAction::NoRole);
    connect(this, &QAction::triggered, this, [this] {
        guardEntry([this] {
            // Qt flips a checkable item when it is chosen; the mark is code's.
            if (isCheckable())
                setChecked(MenuItems::hasCheckMark(this));
            CommandRouter::instance().dispatch(this);
        });
    });
}

MenuItem::MenuItem(const QString &name, const QString &text, QObject *parent)
    : MenuItem(parent)
{
    setObjectName(name);
    MenuItems::setText(this, text);
}
