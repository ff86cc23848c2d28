/*
 * Forwards presses, moves and exits of the mouse to an optional delegate, each only while the
 * view's window is active. The rounded variant fits its picture to the view's current size and
 * guards its attached data with a mutex.
 */
#include "ui/controls/ImageViewWithLink.h"

#include "app/RoundedImage.h"

#include <QMouseEvent>
#include <QTimer>

ImageViewWithLink::ImageViewWithLink(QWidget *parent) : QLabel(parent)
{
    // Without tracking, Qt sends moves only while a button is held.
    setMouseTracking(true);
    setAlignment(Qt::AlignCenter);
}

void ImageViewWithLink::setImage(const QImage &image)
{
    setPixmap(QPixmap::fromImage(image));
}

void ImageViewWithLink::mousePressEvent(QMouseEvent *)
{
    if (!window()->isActiveWindow())
        return;
    setCursor(Qt::PointingHandCursor);
    if (m_delegate)
        m_delegate->didMouseDownOnImageView(this);
}

void ImageViewWithLink::mouseMoveEvent(QMouseEvent *event)
{
    if (!window()->isActiveWindow())
        return;
    setCursor(Qt::PointingHandCursor);
    if (m_delegate)
        m_delegate->didMouseMovedOnImageView(this, mapTo(window(), event->position().toPoint()));
}

void ImageViewWithLink::enterEvent(QEnterEvent *)
{
    if (window()->isActiveWindow())
        setCursor(Qt::PointingHandCursor);
}

void ImageViewWithLink::leaveEvent(QEvent *)
{
    if (!window()->isActiveWindow())
        return;
    setCursor(Qt::ArrowCursor);
    if (m_delegate)
        m_delegate->didMouseExitedOnImageView(this);
}

// A view of 40 by 40 at pixel ratio 2 asks for 80 by 80 pixels with radius 40; setting the ratio
// on the pixmap makes it show at 40 points again. The size is read at the call, so a later resize
// does not redraw the picture.
void RoundedImageViewWithLink::setImage(const QImage &image)
{
    const QSize pixels = size() * devicePixelRatioF();
    const QImage resized = imageResize(image, pixels);
    QPixmap shown = QPixmap::fromImage(roundCornersImageCornerRadius(resized, resized.height() / 2.0));
    shown.setDevicePixelRatio(devicePixelRatioF());
    setPixmap(shown);
}

// Returns a copy made under the lock, so the caller can read it without holding the mutex.
QVariantMap RoundedImageViewWithLink::dataObject() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_dataObject;
}

void RoundedImageViewWithLink::setDataObject(const QVariantMap &data)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_dataObject = data;
}

// With target as the timer's context, the action is dropped if target is destroyed first.
void PrepareDelayedCallback(QObject *target, std::function<void()> action)
{
    QTimer::singleShot(0, target, std::move(action));
}
