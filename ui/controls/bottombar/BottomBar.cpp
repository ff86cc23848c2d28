/*
 * Places a strip under another widget, paints it and its buttons, and turns drags on its grip into
 * pane sizes. The constructor either joins the parent's box layout or cuts the strip from the
 * upper view and then follows that view through an event filter. Button slots come from the number
 * of child widgets, so a slot must be worked out before its button exists. A press on the grip
 * stores the start width and limits, moves apply them, and the release ends the drag. The bar and
 * both button classes paint with one shared gradient.
 */
#include "ui/controls/bottombar/BottomBar.h"

#include "ui/controls/KRVToolkitImages.h"
#include "ui/controls/MyGradient.h"

#include <QBoxLayout>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// Two stops share position 0.45454, which makes a hard step: the tone runs from 253 to 242, then
// drops at once to a flat 230.
const MyGradient &BottomBarGradient()
{
    static const MyGradient gradient{{QColor::fromRgbF(253 / 255.0f, 253 / 255.0f, 253 / 255.0f), 0},
                                     {QColor::fromRgbF(242 / 255.0f, 242 / 255.0f, 242 / 255.0f), 0.45454},
                                     {QColor::fromRgbF(230 / 255.0f, 230 / 255.0f, 230 / 255.0f), 0.45454},
                                     {QColor::fromRgbF(230 / 255.0f, 230 / 255.0f, 230 / 255.0f), 1}};
    return gradient;
}

// The arrow image "arrowdown", 6 by 4; none when there is no such image.
const QImage &BottomBarPullDownArrow()
{
    // Loaded and scaled on the first call, then kept; a null result is kept too, so the lookup
    // isn't repeated.
    static const QImage arrow = [] {
        const QImage image = KRVToolkitImage(QStringLiteral("arrowdown")).toImage();
        return image.isNull() ? image : image.scaled(6, 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }();
    return arrow;
}

// Counts direct child widgets of whatever type, hidden ones too.
int BottomBarSubviewCount(const QWidget *bar)
{
    return int(bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size());
}

} // namespace

QRect BottomBarNextButtonRect(int subviewCount)
{
    return QRect(subviewCount * kBottomBarSlotWidth, 0, kBottomBarSlotWidth, kBottomBarHeight);
}

QRectF BottomBarResizeHandleRect(const QRectF &b, bool resizable)
{
    return resizable ? QRectF(b.x() + b.width() - 12, b.y(), 12, b.height()) : QRectF();
}

QRectF BottomBarResizeHandleRectForDrawing(const QRectF &b, bool resizable)
{
    return resizable ? QRectF(b.x() + b.width() - 11, (b.height() - 10) / 2, 6, 10) : QRectF();
}

// With a start of 200, dx of -150 and limits of 100 and 400, the raw 50 becomes 100. If the
// minimum exceeds the maximum, the maximum wins because it is applied last.
double BottomBarGripWidth(double startWidth, double dx, double minimum, double maximum)
{
    double width = startWidth + dx;
    if (width < minimum)
        width = minimum;
    if (width > maximum)
        width = maximum;
    return width;
}

QRectF BottomBarPopUpImageRect(const QRectF &b, const QSizeF &image)
{
    // std::round takes halves away from zero.
    return QRectF(b.x() + std::round((b.width() - 6 - image.width()) / 2),
                  b.y() + std::round((b.height() - image.height()) / 2), image.width(), image.height());
}

BottomBar::BottomBar(QWidget *upperView, QSplitter *controlSplitView, QWidget *parent)
    : QWidget(parent ? parent : upperView->parentWidget()), m_controlSplitView(controlSplitView),
      m_upperView(upperView)
{
    setFixedHeight(kBottomBarHeight);
    // Without tracking, moves arrive only while a mouse button is held, and the cursor couldn't
    // change on hovering over the grip.
    setMouseTracking(true);
    QWidget *superview = parentWidget();
    auto *box = superview ? qobject_cast<QBoxLayout *>(superview->layout()) : nullptr;
    const int index = box ? box->indexOf(upperView) : -1;
    if (index >= 0) {
        box->insertWidget(index + 1, this);
    } else {
        // No layout: the upper view gives up its lower 22 points and the bar follows its width.
        const QRect u = upperView->geometry();
        // A 200 by 300 view at 0, 0 becomes 278 high and the bar starts at y 278; both calls work
        // from the geometry before the cut.
        upperView->setGeometry(u.x(), u.y(), u.width(), u.height() - kBottomBarHeight);
        setGeometry(u.x(), u.y() + u.height() - kBottomBarHeight, u.width(), kBottomBarHeight);
        upperView->installEventFilter(this);
    }
    show();
}

bool BottomBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only the bar moves here. The upper view isn't shortened again, so code that resizes it has
    // to leave the bar's height free below it.
    if (watched == m_upperView && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        const QRect u = m_upperView->geometry();
        setGeometry(u.x(), u.y() + u.height(), u.width(), kBottomBarHeight);
    }
    return QWidget::eventFilter(watched, event);
}

QRect BottomBar::nextButtonRect() const
{
    return BottomBarNextButtonRect(BottomBarSubviewCount(this));
}

BottomBarButton *BottomBar::addButton()
{
    // Taken before the button is created, since the new child would count itself: with two
    // children the slot starts at x 56, afterwards it would be 84.
    const QRect slot = nextButtonRect();
    auto *button = new BottomBarButton(this);
    button->setGeometry(slot);
    button->show();
    return button;
}

BottomBarPopUpButton *BottomBar::addPopUpButton(bool pullsDown)
{
    auto *button = new BottomBarPopUpButton(nextButtonRect(), pullsDown, this);
    button->show();
    return button;
}

QRectF BottomBar::resizeHandleRect() const
{
    return BottomBarResizeHandleRect(rect(), isResizable());
}

QRectF BottomBar::resizeHandleRectForDrawing() const
{
    return BottomBarResizeHandleRectForDrawing(rect(), isResizable());
}

void BottomBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    painter.fillRect(QRectF(bounds.x(), bounds.y(), bounds.width(), 1),
                     QColor::fromRgbF(0.75f, 0.75f, 0.75f));
    BottomBarGradient().drawInRect(painter, bounds.adjusted(0, 1, 0, 0), kMyGradientTopFirstAngle);
    if (isResizable())
        drawResizeHandle(painter);
}

void BottomBar::drawResizeHandle(QPainter &painter) const
{
    const QRectF grip = resizeHandleRectForDrawing();
    // In a bar 200 wide the lines stand at x 189, 192 and 195.
    for (double x : {grip.x(), grip.x() + 3, grip.x() + 6})
        painter.fillRect(QRectF(x, grip.y(), 1, 10), QColor::fromRgbF(0.4f, 0.4f, 0.4f));
}

void BottomBar::drawBottomBarButtonWithFrame(QPainter &painter, const QRectF &frame, bool highlighted)
{
    const MyGradient &gradient = BottomBarGradient();
    if (highlighted) {
        const QColor edge = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
        const QRectF inner = frame.adjusted(1, 1, -1, -1);
        painter.fillRect(QRectF(frame.right() - 1, frame.y(), 1, frame.height()), edge);
        painter.fillRect(QRectF(frame.x(), frame.y(), frame.width(), 1), edge);
        painter.fillRect(QRectF(frame.x(), frame.y(), 1, frame.height()), edge);
        painter.fillRect(QRectF(frame.x(), frame.bottom() - 1, frame.width(), 1), edge);
        gradient.drawInRect(painter, inner, kMyGradientTopFirstAngle);
        // Goes over the gradient to darken it, so it must come last; 0.35 * 255 is cut to an alpha
        // of 89.
        painter.fillRect(inner, QColor(0, 0, 0, int(0.35 * 255)));
        return;
    }
    // The top and bottom rows stay unpainted, so what lies behind shows there. In a 28 by 22 frame
    // the white columns are 0 and 26, the grey one is 27, and the gradient fills 1 to 25.
    QRectF r = frame.adjusted(0, 1, 0, -1);
    painter.fillRect(QRectF(r.right() - 1, r.y(), 1, r.height()),
                     QColor::fromRgbF(2 / 3.0f, 2 / 3.0f, 2 / 3.0f));
    painter.fillRect(QRectF(r.x(), r.y(), 1, r.height()), Qt::white);
    painter.fillRect(QRectF(r.right() - 2, r.y(), 1, r.height()), Qt::white);
    r.adjust(1, 0, -2, 0);
    gradient.drawInRect(painter, r, kMyGradientTopFirstAngle);
}

void BottomBar::mousePressEvent(QMouseEvent *event)
{
    // The guarded pointer turns null when the split view is destroyed, so this test also protects
    // the uses below.
    if (!isResizable())
        return QWidget::mousePressEvent(event);
    // A split view without exactly two panes: the click is dropped.
    if (m_controlSplitView->count() != 2) {
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton || !resizeHandleRect().contains(event->position()))
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_dragStartX = event->position().x();
    // Start width and limits hold for the whole drag; a constraint that changes meanwhile counts
    // from the next press.
    m_startWidth = m_controlSplitView->sizes().value(0);
    m_maximum = m_controlSplitView->width();
    m_minimum = 0;
    // Limits are asked for only when the split view's own class also derives from the delegate;
    // otherwise the range is 0 to its full width.
    if (auto *delegate = dynamic_cast<BottomBarSplitViewDelegate *>(m_controlSplitView.data())) {
        m_maximum = delegate->constrainMaxCoordinate(m_controlSplitView, m_maximum, 0).value_or(m_maximum);
        m_minimum = delegate->constrainMinCoordinate(m_controlSplitView, 0, 0).value_or(0);
    }
}

void BottomBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        setCursor(resizeHandleRect().contains(event->position()) ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return QWidget::mouseMoveEvent(event);
    }
    // The split view or a pane can go away during a drag; moves are then ignored, and the release
    // still ends the drag.
    if (!m_controlSplitView || m_controlSplitView->count() != 2)
        return;
    // Measured from the press, not from the previous move, so rounding doesn't add up. A pane of
    // 200 gripped at x 195 and dragged to 245 becomes 250.
    const double width =
        BottomBarGripWidth(m_startWidth, event->position().x() - m_dragStartX, m_minimum, m_maximum);
    const int first = int(std::lround(width));
    // A split 600 wide with a 5-wide handle and a first pane of 200 leaves 395; a first pane of
    // 600 would leave -5, raised to 0.
    const int second = std::max(0, m_controlSplitView->width() - first - m_controlSplitView->handleWidth());
    m_controlSplitView->setSizes({first, second});
}

void BottomBar::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button during a drag goes to the base class and leaves the drag running.
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

BottomBarButton::BottomBarButton(QWidget *parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void BottomBarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    BottomBar::drawBottomBarButtonWithFrame(painter, rect(), isDown());
    if (!icon().isNull())
        icon().paint(&painter, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

BottomBarPopUpButton::BottomBarPopUpButton(const QRect &frame, bool pullsDown, QWidget *parent)
    : QToolButton(parent), m_pullsDown(pullsDown)
{
    setGeometry(frame);
    setFocusPolicy(Qt::NoFocus);
    setPopupMode(QToolButton::InstantPopup);
}

void BottomBarPopUpButton::setImage(const QIcon &image)
{
    m_image = image;
    // The image is kept apart from the tool button's own icon, so the repaint has to be requested
    // here.
    update();
}

void BottomBarPopUpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF frame = rect();
    BottomBar::drawBottomBarButtonWithFrame(painter, frame, isDown());
    if (!m_image.isNull()) {
        const QSize size = m_image.actualSize(QSize(16, 16));
        m_image.paint(&painter, BottomBarPopUpImageRect(frame, size).toRect());
    }
    const QImage &arrow = BottomBarPullDownArrow();
    if (arrow.isNull())
        return;
    const double x = frame.x() + frame.width() - 11;
    const double h = frame.height();
    if (m_pullsDown) {
        painter.drawImage(QPointF(x, std::round((h - 4) / 2)), arrow);
        return;
    }
    // Down arrow just below the centre, the mirrored one just above it.
    const double offset = std::round(h / 2 - 4 - 1);
    // At a height of 22 the offset is 6: the down arrow covers 12 to 16 and the mirrored one 6 to
    // 10, with a gap of 2 around the centre.
    painter.drawImage(QPointF(x, h - offset - 4), arrow);
    painter.drawImage(QPointF(x, offset), arrow.mirrored(false, true));
}
