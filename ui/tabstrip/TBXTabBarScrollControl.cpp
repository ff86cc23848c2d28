/*
 * Builds the frame around the tab strip: two scroll buttons, a list button, a clipped content area
 * and a shadow laid over it. The scroll buttons move nothing themselves; their fired() signal
 * leaves the container as leftButtonClicked() or rightButtonClicked() for a listener to act on.
 * The scroll position is kept in m_visibleX, which only scrollToX() changes, so layout and wheel
 * both go through its clamping. The shadow asks the strip for its visible rectangle at each paint
 * instead of keeping a copy.
 */
#include "ui/tabstrip/TBXTabBarScrollControl.h"

#include "ui/tabstrip/TBXKorvaneTabStyle.h"
#include "ui/tabstrip/TBXTabBarControl.h"
#include "ui/tabstrip/TBXTabStripGeometry.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

namespace {
// An arrow of the scroll buttons or the list chevron, drawn at the given opacity.
QPixmap arrowImage(QSize size, bool left, bool chevron, double opacity)
{
    QPixmap image(size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    painter.setPen(QPen(tabStripWhite(70), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    if (chevron) {
        painter.drawPolyline(QList<QPointF>{c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2)});
    } else {
        // d mirrors the arrow about the centre. A 16 by 22 image has its centre at (8, 11), so the
        // left arrow runs (10, 7), (6, 11), (10, 15) with its tip at x = 6, and the right arrow
        // has its tip at x = 10.
        const double d = left ? 1 : -1;
        painter.drawPolyline(
            QList<QPointF>{c + QPointF(d * 2, -4), c + QPointF(-d * 2, 0), c + QPointF(d * 2, 4)});
    }
    return image;
}
} // namespace

TBXScrollButton::TBXScrollButton(bool isLeft, QWidget *parent)
    : QAbstractButton(parent), m_isLeft(isLeft), m_image(arrowImage(QSize(16, 22), isLeft, false, 0.7)),
      m_pressedImage(arrowImage(QSize(16, 22), isLeft, false, 1.0)), m_mouseDownTimer(new QTimer(this)),
      m_actionTimer(new QTimer(this))
{
    setFixedSize(16, 22);
    setFocusPolicy(Qt::NoFocus);
    m_mouseDownTimer->setSingleShot(true);
    m_mouseDownTimer->setInterval(kHoldDelayMs);
    m_actionTimer->setInterval(kRepeatIntervalMs);
    connect(m_mouseDownTimer, &QTimer::timeout, this, &TBXScrollButton::mouseDownTimeUp);
    connect(m_actionTimer, &QTimer::timeout, this, &TBXScrollButton::fireAction);
}

void TBXScrollButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), tabStripWhite(tabStripWindowIsActive(this) ? 208 : 246));
    if (m_isLeft) {
        painter.setPen(tabStripWhite(TBXKorvaneTabStyle::kHairline));
        painter.drawLine(QPointF(0.5, 0), QPointF(0.5, height()));
    }
    painter.setOpacity(isEnabled() ? 1.0 : 0.35);
    painter.drawPixmap(0, (height() - 22) / 2, m_down ? m_pressedImage : m_image);
    if (m_hover && isEnabled())
        painter.fillRect(rect(), QColor(0, 0, 0, 10));
}

// Nothing fires on the press itself: the timer started here tells a click from a hold. The base
// class handler is not called, so mouse users of this button get fired(), not clicked().
void TBXScrollButton::mousePressEvent(QMouseEvent *event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    m_down = true;
    QWidget::update();
    m_mouseDownTimer->start();
}

void TBXScrollButton::mouseDownTimeUp()
{
    fireAction();
    m_actionTimer->start();
}

void TBXScrollButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A timer still running means the release came before the hold delay, so this is a click and
    // fires once. After a hold the timer has run out and the release adds no extra step.
    if (m_mouseDownTimer->isActive()) {
        m_mouseDownTimer->stop();
        fireAction();
    }
    m_actionTimer->stop();
    m_down = false;
    QWidget::update();
}

void TBXScrollButton::fireAction()
{
    // Slots connected directly run inside this emit and may disable the button, so the enabled
    // state has to be read after it.
    emit fired();
    if (!isEnabled()) {
        // Its end was reached: a disabled button gets no release, so the hold ends here.
        m_mouseDownTimer->stop();
        m_actionTimer->stop();
        m_down = false;
        m_hover = false;
        QWidget::update();
    }
}

void TBXScrollButton::enterEvent(QEnterEvent *)
{
    m_hover = isEnabled();
    QWidget::update();
}

void TBXScrollButton::leaveEvent(QEvent *)
{
    m_hover = false;
    QWidget::update();
}

TBXScrollListButton::TBXScrollListButton(QWidget *parent)
    : QAbstractButton(parent), m_image(arrowImage(QSize(20, 22), false, true, 1.0)),
      m_pressedImage(arrowImage(QSize(20, 22), false, true, 0.7))
{
    setFixedSize(20, 22);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(m_image.size());
    setIcon(QIcon(m_image));
}

void TBXScrollListButton::showPressed(bool down)
{
    // Must be set before image() is called below, which picks the picture by this flag.
    m_down = down;
    // The style draws the button's icon: it shows the pressed chevron while held.
    setIcon(QIcon(image()));
    QWidget::update();
}

void TBXScrollListButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    auto *container = qobject_cast<TBXTabBarScrollControl *>(parentWidget());
    if (container && container->documentView()) {
        container->documentView()->style()->drawRectForOverflowButton(painter, *this, QRectF(rect()));
    } else {
        painter.drawPixmap(0, 0, image());
    }
}

void TBXScrollListButton::popUpMenu()
{
    if (!m_menu)
        return;
    // popup() returns while the menu is still open, so the chevron is reset when the menu hides.
    // The connection serves one opening only; otherwise each opening would add another.
    connect(
        m_menu, &QMenu::aboutToHide, this, [this] { showPressed(false); }, Qt::SingleShotConnection);
    m_menu->popup(mapToGlobal(rect().bottomRight()));
}

void TBXScrollListButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    showPressed(true);
    popUpMenu();
}

void TBXScrollListButton::mouseReleaseEvent(QMouseEvent *)
{
    // While the menu is open the chevron stays pressed and aboutToHide resets it. Without a menu
    // nothing else would, so the release does.
    if (m_menu && m_menu->isVisible())
        return;
    showPressed(false);
}

TBXTabBarScrollControlShadow::TBXTabBarScrollControlShadow(TBXTabBarScrollControl *controlView)
    : QWidget(controlView), m_controlView(controlView)
{
    // The shadow lies on top of the content area; without this it would take the clicks meant for
    // the tabs.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBXTabBarScrollControlShadow::paintEvent(QPaintEvent *)
{
    TBXTabBarControl *strip = m_controlView->documentView();
    if (!strip)
        return;
    const QRectF visible = strip->visibleRect();
    QPainter painter(this);
    // hidden is the length of strip beyond the edge, x the edge itself, and direction points
    // inward: 1 from the left, -1 from the right. The gradient fades over 12 pixels, while the
    // hairline is drawn even when nothing is hidden.
    const auto edge = [&](double hidden, double x, double direction) {
        const double alpha = TabStripEdgeShadowAlpha(hidden, double(strip->cellMinWidth()));
        if (alpha > 0) {
            QLinearGradient gradient(QPointF(x, 0), QPointF(x + direction * 12, 0));
            gradient.setColorAt(0, QColor(0, 0, 0, int(alpha * 80)));
            gradient.setColorAt(1, QColor(0, 0, 0, 0));
            painter.fillRect(QRectF(std::min(x, x + direction * 12), 0, 12, height()), gradient);
        }
        painter.setPen(tabStripWhite(TBXKorvaneTabStyle::kHairline));
        painter.drawLine(QPointF(x + direction * 0.5, 0), QPointF(x + direction * 0.5, height()));
    };
    edge(visible.x(), 0, 1);
    // With a strip 1000 wide showing 300 to 900, the left edge has 300 hidden and the right edge
    // 1000 - 900 = 100.
    edge(strip->width() - (visible.x() + visible.width()), width(), -1);
}

TBXTabBarScrollControl::TBXTabBarScrollControl(QWidget *parent)
    : QWidget(parent), m_scrollLeftButton(new TBXScrollButton(true, this)),
      m_scrollRightButton(new TBXScrollButton(false, this)),
      m_scrollListButton(new TBXScrollListButton(this)), m_contentView(new QWidget(this)),
      m_shadowView(nullptr)
{
    setFixedHeight(24);
    m_shadowView = new TBXTabBarScrollControlShadow(this);
    connect(m_scrollLeftButton, &TBXScrollButton::fired, this, &TBXTabBarScrollControl::leftButtonClicked);
    connect(m_scrollRightButton, &TBXScrollButton::fired, this, &TBXTabBarScrollControl::rightButtonClicked);
    m_scrollLeftButton->hide();
    m_scrollRightButton->hide();
}

// The strip must not be null. Reparenting hides a widget in Qt, hence the show(), and m_strip is
// set first because tile() reads its width.
void TBXTabBarScrollControl::setDocumentView(TBXTabBarControl *strip)
{
    m_strip = strip;
    strip->setParent(m_contentView);
    strip->move(0, 0);
    strip->show();
    tile();
}

void TBXTabBarScrollControl::setLeftButtonEnabled(bool enabled)
{
    m_scrollLeftButton->setEnabled(enabled);
}

void TBXTabBarScrollControl::setRightButtonEnabled(bool enabled)
{
    m_scrollRightButton->setEnabled(enabled);
}

void TBXTabBarScrollControl::setScrollListMenu(QMenu *menu)
{
    m_scrollListButton->setScrollListMenu(menu);
}

// At a width of 600 the list button takes 580 to 599, leaving 580. A strip of 580 still fits; one
// of 800 brings in the scroll buttons at 0 and 564 and leaves a content area 548 wide. The + 1
// terms are there because QRect::right() is left + width - 1.
void TBXTabBarScrollControl::tile()
{
    QRect bounds = rect();
    m_scrollListButton->setGeometry(bounds.right() - 20 + 1, 1, 20, 22);
    bounds.setRight(bounds.right() - 20);
    const int stripWidth = m_strip ? m_strip->width() : 0;
    if (stripWidth > bounds.width()) {
        m_scrollLeftButton->setGeometry(bounds.left(), 1, 16, 22);
        m_scrollRightButton->setGeometry(bounds.right() - 16 + 1, 1, 16, 22);
        m_scrollLeftButton->show();
        m_scrollRightButton->show();
        bounds.adjust(16, 0, -16, 0);
    } else {
        m_scrollLeftButton->hide();
        m_scrollRightButton->hide();
    }
    m_contentView->setGeometry(bounds);
    m_shadowView->setGeometry(bounds);
    m_shadowView->raise();
    // The content width may have changed, so the old position is clamped again.
    scrollToX(m_visibleX);
}

void TBXTabBarScrollControl::scrollToX(double x)
{
    const double maxX = m_strip ? std::max(0, m_strip->width() - m_contentView->width()) : 0;
    // A strip of 800 in a content area of 548 scrolls to 252 at most; one that fits is held at 0.
    m_visibleX = std::clamp(x, 0.0, maxX);
    if (m_strip)
        m_strip->move(-int(m_visibleX), 0);
    m_shadowView->update();
}

void TBXTabBarScrollControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Cell widths depend on the space available, so a resize calls for the strip's own layout
    // pass, not just new button positions.
    if (m_strip)
        m_strip->updateTabBar();
    else
        tile();
}

void TBXTabBarScrollControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QColor(Qt::darkGray));
    painter.drawLine(QPointF(width() - 0.5, 0), QPointF(width() - 0.5, height()));
    painter.drawLine(QPointF(0, 0), QPointF(0, height()));
}

void TBXTabBarScrollControl::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    // A usual wheel notch of 120 moves the strip by 30 pixels; a positive delta goes back towards
    // the first tab.
    scrollToX(m_visibleX - step / 4.0);
    if (m_strip) {
        // The hover areas depend on which cells are in view, so they are rebuilt after the scroll,
        // not before.
        m_strip->removeTrackingRects();
        m_strip->addTrackingRects();
        m_strip->updateScrollButtons();
    }
    event->accept();
    QWidget::update();
}
