/*
 * Paints the application icon across the whole widget on every paint, inside guardEntry, using the
 * default picture whenever the preferences hold a null icon.
 */
#include "updates/appiconcanvas.h"

#include "app/mainapp.h"
#include "platform/exceptions.h"
#include "platform/pictures.h"

#include <QPainter>

AppIconCanvas::AppIconCanvas(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

QIcon AppIconCanvas::currentIcon()
{
    const QIcon icon = App()->Prefs_AppIcon;
    return icon.isNull() ? Pictures::icon(QStringLiteral("Icon_App_Default")) : icon;
}

void AppIconCanvas::paintEvent(QPaintEvent *)
{
    guardEntry([this] {
        QPainter painter(this);
        currentIcon().paint(&painter, rect());
    });
}
