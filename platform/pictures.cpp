#include "platform/pictures.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QSvgRenderer>

#include <algorithm>
#include <iterator>

namespace {

// Draws an SVG picture at whatever size and scale a widget asks for, with
// Qt Svg directly: no icon-engine plug-in has to be found and loaded, and
// the picture is read only when it is first drawn. The sizes the first
// window needs come drawn ahead by the build.
class SvgPictureEngine : public QIconEngine
{
public:
    SvgPictureEngine(QString name, QString path)
        : m_name(std::move(name))
        , m_path(std::move(path))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap picture = scaledPixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state, ratio);
        painter->drawPixmap(rect, picture);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels, as QIcon asks for it; `scale` is the
    // screen's ratio of device pixels to points.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        Q_UNUSED(state);
        const QSize pixels = size;
        const QString key = QStringLiteral("%1x%2/%3").arg(pixels.width()).arg(pixels.height()).arg(int(mode));
        auto found = m_rendered.constFind(key);
        if (found != m_rendered.constEnd())
            return *found;

        QPixmap picture = drawnAhead(pixels, mode);
        if (picture.isNull())
            picture = Pictures::renderSvg(m_path, pixels, mode);
        picture.setDevicePixelRatio(scale);
        m_rendered.insert(key, picture);
        return picture;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new SvgPictureEngine(m_name, m_path); }
    QString key() const override { return QStringLiteral("BrellumSvgPicture"); }
    bool isNull() override { return !QFile::exists(m_path); }

private:
    // The picture as the build drew it ahead, when it did at this size.
    // The faded (disabled) look is drawn from the SVG.
    QPixmap drawnAhead(const QSize &pixels, QIcon::Mode mode) const
    {
        if (mode == QIcon::Disabled || pixels.width() != pixels.height())
            return QPixmap();
        const int side = pixels.width();
        if (std::find(std::begin(Pictures::kPrerenderedPixels), std::end(Pictures::kPrerenderedPixels), side)
            == std::end(Pictures::kPrerenderedPixels))
            return QPixmap();
        const QResource drawn(QStringLiteral(":/prerendered/%1@%2.rgba").arg(m_name).arg(side));
        const qint64 bytes = qint64(side) * side * 4;
        if (!drawn.isValid() || drawn.compressionAlgorithm() != QResource::NoCompression
            || drawn.size() != bytes)
            return QPixmap();
        // The pixels are read where the resources lie; the pixmap takes its
        // own copy.
        const QImage pixelsInPlace(drawn.data(), side, side, side * 4,
                                   QImage::Format_RGBA8888_Premultiplied);
        return QPixmap::fromImage(pixelsInPlace);
    }

    QString m_name;
    QString m_path;
    QHash<QString, QPixmap> m_rendered;
};

} // namespace

namespace Pictures {

QIcon icon(const QString &name)
{
    // Kept for the program's life and never destroyed: icons must not be
    // torn down after the application object in a static destructor.
    static auto *cache = new QHash<QString, QIcon>();
    auto found = cache->constFind(name);
    if (found != cache->constEnd())
        return *found;
    QIcon picture;
    const QString svg = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
    const QString png = QStringLiteral(":/icons/") + name + QStringLiteral(".png");
    if (QFile::exists(svg))
        picture = QIcon(new SvgPictureEngine(name, svg));
    else if (QFile::exists(png))
        picture = QIcon(png);
    cache->insert(name, picture);
    return picture;
}

QPixmap renderSvg(const QString &path, const QSize &pixels, QIcon::Mode mode)
{
    QPixmap picture(pixels);
    picture.fill(Qt::transparent);
    if (!pixels.isEmpty()) {
        QSvgRenderer renderer(path);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        if (mode == QIcon::Disabled)
            painter.setOpacity(0.4);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    return picture;
}

} // namespace Pictures
