#pragma once

// Clickable image views that report their mouse to a delegate while their window is active; the
// rounded one shows its picture clipped to a circle (avatars) and carries the data it stands for.

#include <QImage>
#include <QLabel>
#include <QVariantMap>
#include <mutex>

class ImageViewWithLink;
class ImageViewWithLinkDelegate
{
public:
    virtual ~ImageViewWithLinkDelegate() = default;
    virtual void didMouseDownOnImageView(ImageViewWithLink *view) = 0;
    virtual void didMouseExitedOnImageView(ImageViewWithLink *view) = 0;
    virtual void didMouseMovedOnImageView(ImageViewWithLink *view, const QPoint &windowPoint) = 0;
};

class ImageViewWithLink : public QLabel
{
    Q_OBJECT
public:
    explicit ImageViewWithLink(QWidget *parent = nullptr);
    ImageViewWithLinkDelegate *customDelegate() const { return m_delegate; }
    void setCustomDelegate(ImageViewWithLinkDelegate *delegate) { m_delegate = delegate; }
    virtual void setImage(const QImage &image);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    ImageViewWithLinkDelegate *m_delegate = nullptr;
};

class RoundedImageViewWithLink : public ImageViewWithLink
{
    Q_OBJECT
public:
    using ImageViewWithLink::ImageViewWithLink;
    // Redrawn at the view's size in device pixels, with corners of half its height.
    void setImage(const QImage &image) override;
    QVariantMap dataObject() const;
    void setDataObject(const QVariantMap &data);

private:
    mutable std::mutex m_lock;
    QVariantMap m_dataObject;
};

// Runs action on target's thread once the event being handled is done (target not kept alive).
void PrepareDelayedCallback(QObject *target, std::function<void()> action);
