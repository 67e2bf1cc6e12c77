#include "platform/updownarrows.h"

#include <QToolButton>

namespace {

QToolButton *makeArrow(QWidget *parent, Qt::ArrowType arrow, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRaise(false);
    // The buttons are smaller than a tool button's usual arrow; the style
    // scales the arrow to the space it gets.
    button->setIconSize(QSize(7, 7));
    button->setMinimumSize(1, 1);
    return button;
}

} // namespace

UpDownArrows::UpDownArrows(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_up = makeArrow(this, Qt::UpArrow, "Up");
    m_down = makeArrow(this, Qt::DownArrow, "Down");
    connect(m_up, &QToolButton::clicked, this, &UpDownArrows::upPressed);
    connect(m_down, &QToolButton::clicked, this, &UpDownArrows::downPressed);
    placeButtons();
}

QSize UpDownArrows::sizeHint() const
{
    return QSize(13, 23);
}

void UpDownArrows::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void UpDownArrows::placeButtons()
{
    // The up arrow takes the upper half, the down arrow the rest.
    const int upper = height() / 2;
    m_up->setGeometry(0, 0, width(), upper);
    m_down->setGeometry(0, upper, width(), height() - upper);
}
