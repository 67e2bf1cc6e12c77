#pragma once

#include <QColor>
#include <QLabel>

// A label of the information windows: plain text in a fixed colour, which
// stays readable when the window is dark (InfoWindows::textColour). It
// follows the window's palette whenever that changes.
class InfoTextLabel : public QLabel
{
    Q_OBJECT

public:
    InfoTextLabel(const QColor &fixedColour, QWidget *parent);

    QColor fixedColour() const { return m_fixed; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyColour();

    QColor m_fixed;
};
