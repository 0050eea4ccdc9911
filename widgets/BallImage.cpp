#include "widgets/BallImage.h"

#include "db/Errors.h"

#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QMutex>
#include <QPixmap>
#include <QThreadPool>

namespace {

// Pictures decoded ahead on a worker thread, taken over by the first picture control that
// shows them. A file the worker could not read is simply missing here: the control then
// reads it itself and reports the failure.
struct Preloaded
{
    QMutex mutex;
    QHash<QString, QImage> images;
};

Preloaded &preloaded()
{
    static Preloaded p;
    return p;
}

QImage takePreloaded(const QString &fileName)
{
    Preloaded &p = preloaded();
    QMutexLocker lock(&p.mutex);
    return p.images.take(fileName);
}

// Pictures are read once per file and shared: a click swaps two cached pixmaps.
QPixmap loadCached(const QString &fileName)
{
    static QHash<QString, QPixmap> cache;
    auto it = cache.constFind(fileName);
    if (it != cache.constEnd())
        return *it;
    QPixmap pixmap;
    if (const QImage image = takePreloaded(fileName); !image.isNull())
        pixmap = QPixmap::fromImage(image);
    else if (!pixmap.load(fileName))
        throw FileError(QStringLiteral("无法打开图片文件：%1").arg(fileName));
    cache.insert(fileName, pixmap);
    return pixmap;
}

} // namespace

void BallImage::preloadPictures(const QStringList &fileNames)
{
    QThreadPool::globalInstance()->start([fileNames] {
        for (const QString &fileName : fileNames) {
            QImage image;
            if (!image.load(fileName))
                continue;
            Preloaded &p = preloaded();
            QMutexLocker lock(&p.mutex);
            p.images.insert(fileName, image);
        }
    });
}

BallImage::BallImage(const QString &name, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setFixedSize(38, 38);
    setCursor(Qt::PointingHandCursor);
}

void BallImage::loadPicture(const QString &fileName)
{
    setPixmap(loadCached(fileName));
    m_pictureFile = fileName;
}

void BallImage::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked(this);
}
