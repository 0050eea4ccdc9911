#include "widgets/BallImage.h"

#include "db/Errors.h"

#include <QHash>
#include <QMouseEvent>
#include <QPixmap>

namespace {
// Pictures are read once per file and shared: a click swaps two cached pixmaps.
QPixmap loadCached(const QString &fileName)
{
    static QHash<QString, QPixmap> cache;
    auto it = cache.constFind(fileName);
    if (it != cache.constEnd())
        return *it;
    QPixmap pixmap;
    if (!pixmap.load(fileName))
        throw FileError(QStringLiteral("无法打开图片文件：%1").arg(fileName));
    cache.insert(fileName, pixmap);
    return pixmap;
}
} // namespace

BallImage::BallImage(const QString &name, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setFixedSize(38, 38);
    setCursor(Qt::PointingHandCursor);
}

void BallImage::LoadPicture(const QString &fileName)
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
