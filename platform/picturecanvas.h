#pragma once

#include <QString>
#include <QWidget>

// A transparent canvas that shows one of the program's pictures by name
// (Pictures::icon), drawn to fill the canvas at the screen's own scale.
// It never takes the keyboard focus.
class PictureCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit PictureCanvas(QWidget *parent = nullptr);

    // Shows the picture of that name; an empty name shows nothing.
    void setPicture(const QString &name);
    QString pictureName() const { return m_name; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
};
