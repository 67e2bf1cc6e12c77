#pragma once

#include <QWidget>

class QToolButton;

// A small pair of arrow buttons, up above down, that steps a value kept in
// another control (a one-digit field, say). It never takes the keyboard
// focus, so the field it serves keeps it and Tab passes it by. Holding an
// arrow down repeats it.
class UpDownArrows : public QWidget
{
    Q_OBJECT

public:
    explicit UpDownArrows(QWidget *parent = nullptr);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

    QSize sizeHint() const override;

signals:
    void upPressed();
    void downPressed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeButtons();

    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
};
