/*
 * Builds a frameless dialog from a fixed-height title bar above a stretching content widget, and
 * paints its rounded background itself. The title bar follows the window's title, passes left
 * presses to the platform's window move and routes its close button back to the window. The close
 * button picks an image name on each mouse event and paints that image.
 */
#include "ui/controls/KRVBorderlessWindow.h"

#include "ui/controls/KRVToolkitImages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int kBorderlessTitleBarHeight = 50;

// Starts the platform's window move from a press on the title bar or the title.
void StartBorderlessWindowMove(QWidget *widget, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The native handle is null until the window has been created, and then the press does
    // nothing.
    if (QWindow *handle = widget->window()->windowHandle())
        handle->startSystemMove();
}

// The title spans the whole width of the bar and would otherwise take the presses there, so it
// starts the move itself. The base handler is not called, so a press never puts the button down or
// clicks it.
class BorderlessWindowTitle : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void mousePressEvent(QMouseEvent *event) override { StartBorderlessWindowMove(this, event); }
};

} // namespace

KRVBorderlessWindow::KRVBorderlessWindow(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Needed for the rounded corners: the pixels outside the painted shape stay transparent.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_titleBar = new KRVBorderlessWindowTitleBar(this, this);
    m_titleBar->setFixedHeight(kBorderlessTitleBarHeight);
    layout->addWidget(m_titleBar);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("contentView"));
    layout->addWidget(m_content, 1);
}

QWidget *KRVBorderlessWindow::titleBarView() const
{
    return m_titleBar;
}

bool KRVBorderlessWindow::validateMenuItem(const QString &action)
{
    return action == QLatin1String("performClose:");
}

void KRVBorderlessWindow::performClose()
{
    close();
}

void KRVBorderlessWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), 5, 5);
    painter.fillPath(rounded, Qt::white);
}

// The title is copied once and then kept current by the signal. Any widget can serve as the
// window: one that is not a KRVBorderlessWindow is closed directly. The cast already succeeds
// while that class's constructor is running, because its base classes are complete by then.
KRVBorderlessWindowTitleBar::KRVBorderlessWindowTitleBar(QWidget *window, QWidget *parent) : QWidget(parent)
{
    m_title = new BorderlessWindowTitle(window->windowTitle(), this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setFlat(true);
    m_title->setFocusPolicy(Qt::NoFocus);
    m_title->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    QFont font = m_title->font();
    font.setPointSize(16);
    m_title->setFont(font);
    connect(window, &QWidget::windowTitleChanged, m_title, &QPushButton::setText);
    // Created after the title, so it is stacked above it and receives the clicks where the two
    // overlap.
    m_closeButton = new KRVBorderlessWindowCloseButton(this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    auto *owner = qobject_cast<KRVBorderlessWindow *>(window);
    connect(m_closeButton, &QPushButton::clicked, window, [window, owner] {
        if (owner)
            owner->performClose();
        else
            window->close();
    });
}

// In the bar of height 50, 17 above and 16 of content leave 17 below, which centres both children
// vertically.
void KRVBorderlessWindowTitleBar::resizeEvent(QResizeEvent *)
{
    m_title->setGeometry(0, 17, width(), 16);
    m_closeButton->setGeometry(24, 17, 16, 16);
}

void KRVBorderlessWindowTitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath top;
    // Rounded on all corners but reaching 5 points below the bar, so only the top ones show.
    top.addRoundedRect(QRectF(0, 0, width(), height() + 5), 5, 5);
    painter.setClipRect(rect());
    painter.fillPath(top, QColor(235, 235, 235));
    // Painted after the grey fill, which would otherwise cover this bottom line.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), QColor(215, 215, 215));
}

void KRVBorderlessWindowTitleBar::mousePressEvent(QMouseEvent *event)
{
    StartBorderlessWindowMove(this, event);
}

KRVBorderlessWindowCloseButton::KRVBorderlessWindowCloseButton(QWidget *parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFlat(true);
    showImage(QStringLiteral("Button_Close"));
}

// The name is only stored here; the image is looked up at the next paint.
void KRVBorderlessWindowCloseButton::showImage(const QString &name)
{
    m_imageName = name;
    update();
}

void KRVBorderlessWindowCloseButton::enterEvent(QEnterEvent *event)
{
    m_inside = true;
    showImage(QStringLiteral("btnCloseBlue"));
    QPushButton::enterEvent(event);
}

void KRVBorderlessWindowCloseButton::leaveEvent(QEvent *event)
{
    m_inside = false;
    showImage(QStringLiteral("Button_Close"));
    QPushButton::leaveEvent(event);
}

void KRVBorderlessWindowCloseButton::mousePressEvent(QMouseEvent *event)
{
    showImage(QStringLiteral("btnCloseGrey"));
    QPushButton::mousePressEvent(event);
}

// The image is set before the base handler runs, because that handler emits the click, which may
// close the window. The flag kept by enter and leave decides between the hover and the normal
// image.
void KRVBorderlessWindowCloseButton::mouseReleaseEvent(QMouseEvent *event)
{
    showImage(m_inside ? QStringLiteral("btnCloseBlue") : QStringLiteral("Button_Close"));
    QPushButton::mouseReleaseEvent(event);
}

// The base paint is not called, so no style frame appears, and the image is scaled to fill the
// button.
void KRVBorderlessWindowCloseButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), KRVToolkitImage(m_imageName));
}
