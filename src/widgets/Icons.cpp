/*
 * Turns the program's SVG resources into icons and pixmaps that are drawn at the size they are
 * shown. programIcon keeps one QIcon per name, whose engine renders through renderPicture on
 * demand. Each rendered pixmap goes into the global QPixmap cache, keyed by path, size and mode,
 * so repeated paints reuse it. Resources are registered once, before the first lookup or render.
 */
#include "widgets/Icons.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

static void registerProgramResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace morvane {

void ensureResources()
{
    // The function-local static runs its initializer once, even when the first calls are
    // concurrent, so Q_INIT_RESOURCE executes only on the first call.
    static const bool registered = [] {
        registerProgramResources();
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

// Draws the picture at whatever size the icon is asked for, so tool bar and
// button icons stay sharp on a screen with two device pixels per point.
class PictureIconEngine : public QIconEngine {
public:
    explicit PictureIconEngine(QString path) : m_path(std::move(path)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // For example, ':/icons/open.svg' at 48x48 in Disabled mode gives
        // 'morvane-icon|:/icons/open.svg|48x48|1'. State is not in the key, so On and Off share a
        // pixmap.
        const QString key = QStringLiteral("morvane-icon|%1|%2x%3|%4")
                                .arg(m_path)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(int(mode));
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap))
            return pixmap;
        pixmap = renderPicture(m_path, size);
        // Other modes are restyled only when a full QApplication exists, because style() needs
        // one.
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // Requests device pixels: a 24x24 rect on a ratio-2 device asks for 48x48, then marks it
        // ratio 2 so it exactly fills the rect.
        QPixmap picture = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }

    QIconEngine* clone() const override { return new PictureIconEngine(m_path); }
    QString key() const override { return QStringLiteral("morvane-picture"); }

private:
    QString m_path;
};

} // namespace

QPixmap renderPicture(const QString& resourcePath, const QSize& size, qreal devicePixelRatio)
{
    ensureResources();
    QSvgRenderer renderer(resourcePath);
    // If the renderer fails to load, the result is still a transparent pixmap of the requested
    // size.
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    QPixmap pixmap(pixels);
    pixmap.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon programIcon(const QString& name)
{
    static QHash<QString, QIcon> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    // 'open' becomes ':/icons/open.svg'. The cache is keyed by the name as given.
    const QString path = name.startsWith(QLatin1String(":/"))
                             ? name
                             : QStringLiteral(":/icons/%1.svg").arg(name);
    ensureResources();
    const QIcon icon(new PictureIconEngine(path));
    cache.insert(name, icon);
    return icon;
}

} // namespace morvane
