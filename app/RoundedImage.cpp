#include "app/RoundedImage.h"

#include <QPainter>

void addRoundedRectToPath(QPainterPath &path, const QRectF &rect, qreal cornerWidth, qreal cornerHeight)
{
    if (cornerWidth == 0 || cornerHeight == 0) {
        path.addRect(rect);
        return;
    }
    path.addRoundedRect(rect, cornerWidth, cornerHeight);
}

QImage roundCornersImageCornerRadius(const QImage &image, qreal radius)
{
    const int w = image.width(), h = image.height();
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    addRoundedRectToPath(clip, QRectF(0, 0, w, h), radius, radius);
    painter.setClipPath(clip);
    painter.drawImage(QRect(0, 0, w, h), image);
    painter.end();
    return result;
}

QImage imageResize(const QImage &image, const QSize &size)
{
    if (image.isNull())
        return {};
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void RoundedImageView::setImage(const QImage &image)
{
    const QSize pixels = size() * devicePixelRatioF();
    const QImage resized = imageResize(image, pixels);
    QImage rounded = roundCornersImageCornerRadius(resized, resized.height() / 2.0);
    rounded.setDevicePixelRatio(devicePixelRatioF());
    setPixmap(QPixmap::fromImage(rounded));
}
