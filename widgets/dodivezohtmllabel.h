#pragma once

#include "widgets/linkrecord.h"
#include "widgets/markuprenderer.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// A self-drawn label that shows a short text in the label mark-up (bold,
// italic, underline, font face, size and colour, links and line breaks;
// see widgets/markup.h), drawn at the pixel density of its display. A press
// on a link is reported by LinkClick; the label opens nothing itself.
//
// Each paint renders the whole text afresh and leaves the boxes of the links
// it drew in Links(), in points; the mouse handlers read them until the
// next paint.
class DodivezoHTMLLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double CharacterSpacing READ CharacterSpacing WRITE setCharacterSpacing)
    Q_PROPERTY(double LineSpacing READ LineSpacing WRITE setLineSpacing)
    Q_PROPERTY(QColor LinkColor READ LinkColor WRITE setLinkColor)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(int TextAlign READ TextAlign WRITE setTextAlign)
    Q_PROPERTY(VerticalAlignments TextAlignVertical READ TextAlignVertical WRITE setTextAlignVertical)

public:
    enum class VerticalAlignments { Top = 0, Middle = 1, Bottom = 2 };
    Q_ENUM(VerticalAlignments)

    explicit DodivezoHTMLLabel(QWidget *parent = nullptr);

    // Factor on each character's width when a row is measured; any value.
    // Setting it repaints at once.
    double CharacterSpacing() const { return mCharacterSpacing; }
    void setCharacterSpacing(double value);
    // Factor on the line height when a row is measured; never below 1.0.
    // Setting it repaints at once.
    double LineSpacing() const { return mLineSpacing; }
    void setLineSpacing(double value);
    // Colour of link text. Setting it repaints at once.
    QColor LinkColor() const { return mLinkColor; }
    void setLinkColor(const QColor &value);
    // The mark-up exactly as set; a repaint follows at the next update.
    QString Text() const { return mText; }
    void setText(const QString &value);
    // 0 or 1 flush left, 2 centred, 3 flush right; any other value draws
    // no row. A repaint follows at the next update.
    int TextAlign() const { return mTextAlign; }
    void setTextAlign(int value);
    // Where the block of rows stands; values outside the enumeration count
    // as the top. A repaint follows at the next update.
    VerticalAlignments TextAlignVertical() const { return mTextAlignVertical; }
    void setTextAlignVertical(VerticalAlignments value);

    // The links drawn by the last paint, in points.
    const QList<LinkRecord> &Links() const { return mLinks; }
    void setLinks(const QList<LinkRecord> &links) { mLinks = links; }
    // The form of the text that is drawn: Text() until a paint prepares it.
    QString WorkText() const { return mWorkText; }

    void UpdateRowLinks(int row, int dx);
    void UpdateRowLinks(int row, int y1, int y2);
    // The first link whose box holds the point (points, label coordinates),
    // or nullptr. Valid until Links() next changes.
    const LinkRecord *LinkFromXY(int x, int y) const;

    // The mark-up language (widgets/markup.h).
    void PrepText();
    static void RemoveFromArray(QStringList &stack, const QString &name);
    static QColor HexToRGB(const QString &value);

    // Row measures in pixels at the label's scale factor.
    double GetHTMLTextWidth(const QString &row) const;
    double GetHTMLTextHeight(const QString &row, double width) const;
    double GetHTMLTextWidth2(const QString &row, double width) const;
    static int GetLargest(const QList<double> &values);

    // Prepares the text and draws it into a new picture of width x height
    // pixels, appending the records of its links to Links(); null, with the
    // text left unprepared, when a size is 0 or less.
    QImage DrawHTMLText(double width, double height);
    // One row into a picture of its own (x and y are not used).
    QImage DrawHTMLTextRow(const QString &row, double maxWidth, double x, double y, int rowIndex);

    // What a paint draws: Links() emptied, then the text rendered at the
    // display's density into a picture of the label's size in pixels. Null
    // for a label with no area.
    QImage renderPicture();

    // Picture filters (widgets/picturefilters.h).
    static qint64 Average(const QList<qint64> &values);
    static QColor AverageColors(const QList<QColor> &colors);
    static QImage Blur(const QImage &pic, qint64 radius, qint64 downscaleMode, qint64 orthogonal,
                       bool overlaySource);
    static QImage Resize(const QImage &pic, qint64 percent);
    static QImage Resize(const QImage &pic, qint64 percent, qint64 quality);
    static QImage Resize(const QImage &pic, qint64 width, qint64 height, qint64 sizing);
    static QImage MaskOfMask(const QImage &pic);

signals:
    // A press on a link: its address.
    void LinkClick(const QString &url);
    // The label is about to be shown for the first time.
    void Open();

protected:
    // Pixels per point of the display the label is on.
    virtual double scaleFactor() const;

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    MarkupRenderer renderer() const;

    double mCharacterSpacing = 1.0;
    double mLineSpacing = 1.0;
    QColor mLinkColor = QColor(0, 0, 0);
    QString mText;
    int mTextAlign = 0;
    VerticalAlignments mTextAlignVertical = VerticalAlignments::Top;
    QString mWorkText;
    QList<LinkRecord> mLinks;
    bool mOpened = false;
};
