/*
 * A widget that paints a named picture from Pictures::icon over its whole rectangle, repainting
 * only when the name changes; painting runs inside guardEntry.
 */
#include "platform/picturecanvas.h"

#include "platform/exceptions.h"
#include "platform/pictures.h"

#include <QPainter>

PictureCanvas::PictureCanvas(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureCanvas::setPicture(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
}

void PictureCanvas::paintEvent(QPaintEvent *)
{
    guardEntry([this] {
        if (m_name.isEmpty())
            return;
        QPainter painter(this);
        Pictures::icon(m_name).paint(&painter, rect());
    });
}
