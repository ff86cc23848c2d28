#include "ui/controls/KRVToolkitImages.h"

#include "platform/MainBundle.h"

#include <QFile>
#include <QPainter>

namespace {

// The drawn stand-ins: a disc of a colour with a white mark.
struct KRVDrawnImage
{
    const char *name;
    QColor disc;
    char mark; // 'x' a cross, '!' an exclamation mark
    int size;
};

const KRVDrawnImage kKRVDrawnImages[] = {
    {"Button_Close", QColor(190, 190, 190), 'x', 16}, {"btnCloseBlue", QColor(26, 131, 252), 'x', 16},
    {"btnCloseGrey", QColor(120, 120, 120), 'x', 16}, {"Warning_Reach90", QColor(245, 166, 35), '!', 12},
    {"Warning_Exceed", QColor(224, 52, 52), '!', 12},
};

// The bar pop-ups' arrow: a dark triangle pointing down, 6 by 4.
QPixmap DrawKRVArrowDown()
{
    QPixmap pixmap(6, 4);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 60, 60));
    painter.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(6, 0), QPointF(3, 4)}));
    return pixmap;
}

QPixmap DrawKRVImage(const KRVDrawnImage &image)
{
    QPixmap pixmap(image.size, image.size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(image.disc);
    painter.drawEllipse(QRectF(0.5, 0.5, image.size - 1, image.size - 1));
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    const double s = image.size;
    if (image.mark == 'x') {
        painter.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
        painter.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
    } else {
        painter.drawLine(QPointF(s / 2, s * 0.22), QPointF(s / 2, s * 0.58));
        painter.drawPoint(QPointF(s / 2, s * 0.78));
    }
    return pixmap;
}

} // namespace

QPixmap KRVToolkitImage(const QString &name)
{
    for (const char *suffix : {".png", ".tiff"}) {
        const QString path = MainBundle::resourcePath() + u'/' + name + QLatin1String(suffix);
        if (QFile::exists(path)) {
            QPixmap pixmap(path);
            if (!pixmap.isNull())
                return pixmap;
        }
    }
    if (name == QLatin1String("arrowdown"))
        return DrawKRVArrowDown();
    for (const KRVDrawnImage &image : kKRVDrawnImages)
        if (name == QLatin1String(image.name))
            return DrawKRVImage(image);
    return QPixmap();
}
