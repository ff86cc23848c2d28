#pragma once

#include <QImage>
#include <QLabel>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

// Adds a rectangle with elliptic corners (the plain rectangle when a corner size is 0).
void addRoundedRectToPath(QPainterPath &path, const QRectF &rect, qreal cornerWidth, qreal cornerHeight);
// A new image of the same size with rounded corners (transparent outside).
QImage roundCornersImageCornerRadius(const QImage &image, qreal radius);
// A new image of that size, smoothly scaled; a null image for a null source.
QImage imageResize(const QImage &image, const QSize &size);

// Shows its image resized to the view and rounded by half its height (account pictures).
class RoundedImageView : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    void setImage(const QImage &image);
};
