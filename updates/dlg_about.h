#pragma once

#include <QPointer>
#include <QWidget>

// The About window: one instance, created on first use.
class Dlg_About : public QWidget
{
    Q_OBJECT

public:
    static Dlg_About *instance();

    // Displays the window and brings it to the front.
    void Show();

private:
    Dlg_About();
};
