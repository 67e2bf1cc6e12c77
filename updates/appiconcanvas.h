#pragma once

#include <QWidget>

// A transparent canvas that draws the application icon (Main::Prefs_AppIcon,
// or the picture Icon_App_Default when there is none) scaled into the whole
// canvas, at every paint. It takes no focus.
class AppIconCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit AppIconCanvas(QWidget *parent = nullptr);

    // The icon drawn now: the application's, or the default picture.
    static QIcon currentIcon();

protected:
    void paintEvent(QPaintEvent *event) override;
};
