/*
 * Splits a left press into a click or a menu, and draws and hit-tests a row of image segments. For
 * the button, a press starts a single-shot timer; the timeout, a drag out or a release then ends
 * the tracking, and whichever comes first decides the outcome. While tracking runs the inherited
 * mouse handlers are bypassed, so the pressed look and the clicked signal are produced here. For
 * the segments, one pure layout function feeds size hint, painting and hit testing, so what is
 * drawn and what is clicked agree.
 */
#include "ui/controls/PullDownButton.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolTip>
#include <algorithm>

QPixmap PullDownArrowImage()
{
    // Painted once on first use and then shared, since copying a QPixmap is cheap. A QPixmap needs
    // the application object, so the first call must come after that exists.
    static const QPixmap arrow = [] {
        QPixmap pixmap(7, 5);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(60, 60, 60));
        painter.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(7, 0), QPointF(3.5, 5)}));
        return pixmap;
    }();
    return arrow;
}

QSize ToolbarImageWithArrowSize(const QSize &image, const QSize &arrow)
{
    return QSize(image.width() + arrow.width(), std::max(image.height(), arrow.height()));
}

// For a 16 by 16 image and the 7 by 5 arrow the whole is 23 by 16 and the arrow gets x 16, y 16 -
// 1 - 5 = 10, height 5, which leaves row 15 free below it. An image 3 high limits the arrow to
// height 3, at y 1 of a whole that is 5 high.
QRect ToolbarArrowRect(const QSize &image, const QSize &arrow)
{
    const QSize whole = ToolbarImageWithArrowSize(image, arrow);
    const int height = std::min(arrow.height(), image.height());
    return QRect(image.width(), whole.height() - 1 - height, arrow.width(), height);
}

PullDownButton::PullDownButton(QWidget *parent) : QToolButton(parent)
{
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(500);
    // The button was held. Tracking ends before the menu opens, so the release that follows takes
    // the inherited path and does not emit clicked from here.
    connect(&m_holdTimer, &QTimer::timeout, this, [this] {
        m_tracking = false;
        setDown(false);
        _pullMenu();
    });
}

// The shared end of holding, dragging out and right-clicking. Without a menu nothing is signalled
// and the shown flag keeps its value.
void PullDownButton::_pullMenu()
{
    if (!m_menu)
        return;
    m_menuShown = true;
    // Emitted before popup(), so a receiver can still fill or adjust the menu. popup() returns at
    // once and does not wait for a choice.
    emit menuWillPopUp();
    // 5 points below the lower edge, aligned with the left edge.
    m_menu->popup(mapToGlobal(QPoint(0, height() + 5)));
}

void PullDownButton::mousePressEvent(QMouseEvent *event)
{
    // The right button opens the menu on press, without the hold timer. The press is swallowed
    // even when no menu may open.
    if (event->button() == Qt::RightButton) {
        if (isEnabled() && m_pullDownEnabled)
            _pullMenu();
        return;
    }
    if (!isEnabled() || !m_pullDownEnabled || event->button() != Qt::LeftButton)
        return QToolButton::mousePressEvent(event);
    // The shown flag is cleared here and not when the menu closes, so it tells whether the latest
    // tracked press led to a menu.
    m_menuShown = false;
    m_tracking = true;
    // The inherited handler is not called for this press, so the pressed look must be set by hand.
    setDown(true);
    m_holdTimer.start();
}

void PullDownButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!tracking())
        return QToolButton::mouseMoveEvent(event);
    const bool inside = rect().contains(event->position().toPoint());
    if (inside && !isDown()) {
        setDown(true);
    } else if (!inside && isDown()) {
        // Dragging out of the button opens the menu.
        m_holdTimer.stop();
        m_tracking = false;
        setDown(false);
        _pullMenu();
    }
}

// Reached with tracking on only if neither the timeout nor a drag out came first, so this is the
// short click. A release outside the button just ends the press.
void PullDownButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!tracking())
        return QToolButton::mouseReleaseEvent(event);
    m_holdTimer.stop();
    m_tracking = false;
    setDown(false);
    if (rect().contains(event->position().toPoint()))
        emit clicked(isChecked());
}

void PullDownButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click takes the inherited handling, never the menu.
    QToolButton::mousePressEvent(event);
}

// True when the toolbar look applies but paintEvent has no image to extend. The size hint and the
// painting both ask this, so the room reserved and the room used follow one condition.
bool PullDownButton::isTextOnlyPullDown() const
{
    // A button given its menu as the tool button's own is marked by the style already.
    return m_pullDownEnabled && m_usedInToolbar && !m_usedInButton && !menu() && !text().isEmpty() &&
           (icon().isNull() || toolButtonStyle() == Qt::ToolButtonTextOnly);
}

QSize PullDownButton::sizeHint() const
{
    QSize size = QToolButton::sizeHint();
    // Adds 4 + 7 = 11 for gap and arrow, the same amount paintEvent takes off the label's width.
    if (isTextOnlyPullDown())
        size.rwidth() += kTextArrowGap + PullDownArrowImage().width();
    return size;
}

QSize PullDownButton::minimumSizeHint() const
{
    QSize size = QToolButton::minimumSizeHint();
    if (isTextOnlyPullDown())
        size.rwidth() += kTextArrowGap + PullDownArrowImage().width();
    return size;
}

void PullDownButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QPixmap arrow = PullDownArrowImage();
    if (isTextOnlyPullDown()) {
        // With no image to merge the arrow into, it stands right of the text: the bevel takes the
        // whole button, the text the room left of the arrow.
        QStyleOptionToolButton bevel = option;
        // The bevel is drawn without text, since the style would centre the text over the full
        // width and the label is drawn separately below.
        bevel.text.clear();
        painter.drawComplexControl(QStyle::CC_ToolButton, bevel);
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        const QRect inside = style()
                                 ->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this)
                                 .adjusted(frame, frame, -frame, -frame);
        QStyleOptionToolButton label = option;
        label.rect = inside.adjusted(0, 0, -(kTextArrowGap + arrow.width()), 0);
        painter.drawControl(QStyle::CE_ToolButtonLabel, label);
        // The arrow follows the end of the centred text but stays within the frame. With an inner
        // area from x 0 to 59 the label is 49 wide with its centre at 24: a text 30 wide puts the
        // arrow at 24 + 15 + 4 = 43, and one of 49 or more at 53, the last place where 7 pixels
        // fit.
        const int textWidth = std::min(fontMetrics().horizontalAdvance(text()), label.rect.width());
        const int x = std::min(label.rect.center().x() + (textWidth + 1) / 2 + kTextArrowGap,
                               inside.right() + 1 - arrow.width());
        painter.setOpacity(isEnabled() ? 1.0 : 0.5);
        painter.drawPixmap(x, inside.center().y() - arrow.height() / 2, arrow);
        return;
    }
    const bool toolbarLook = m_pullDownEnabled && m_usedInToolbar && !m_usedInButton && !icon().isNull();
    if (toolbarLook) {
        const QPixmap image = icon().pixmap(iconSize());
        QPixmap composed(ToolbarImageWithArrowSize(image.size(), arrow.size()));
        composed.fill(Qt::transparent);
        {
            QPainter p(&composed);
            p.drawPixmap(0, 0, image);
            // Drawing into a rectangle scales the arrow, so a low image gets a flattened arrow and
            // not a cut one.
            p.drawPixmap(ToolbarArrowRect(image.size(), arrow.size()), arrow);
        }
        option.icon = QIcon(composed);
        // The icon size must grow with the composed pixmap, or the style would fit image and arrow
        // into the old icon size.
        option.iconSize = composed.size();
    }
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    // Used in a button, the arrow has a fixed place measured from the right edge; with neither use
    // set, it is stretched over the whole button. With both set no arrow is drawn.
    if (m_pullDownEnabled && m_usedInButton && !m_usedInToolbar) {
        painter.drawPixmap(width() - 23, 15, arrow);
    } else if (m_pullDownEnabled && !m_usedInButton && !m_usedInToolbar) {
        painter.setOpacity(isEnabled() ? 1.0 : 0.5);
        painter.drawPixmap(rect(), arrow);
    }
}

// Lays the segments left to right without gaps. No image, an image 16 wide with width 0, and the
// same image with width 50 give widths 20, 36 and 50 at x 0, 20 and 56. Selection outranks the
// enabled state, so a selected disabled segment is fully opaque.
QList<SegmentPlacement> K11SegmentLayout(const QList<SegmentSpec> &segments, int selected)
{
    QList<SegmentPlacement> placements;
    double x = 0;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const SegmentSpec &s = segments[i];
        SegmentPlacement p;
        if (!s.hasImage)
            p.width = 20;
        else
            p.width = s.width > 0 ? s.width : s.imageWidth + 20;
        p.x = int(x);
        p.opacity = i == selected ? 1.0 : (s.enabled ? 0.7 : 0.3);
        p.separatorBefore = i > 0;
        placements << p;
        x = int(x + p.width);
    }
    return placements;
}

K11SegmentedControl::K11SegmentedControl(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Remaining segments keep their contents and new ones start enabled and without an image. A
// negative count is taken as 0, and a selection that falls off the end becomes -1, for none.
void K11SegmentedControl::setSegmentCount(int count)
{
    m_segments.resize(std::max(0, count));
    if (m_selected >= count)
        m_selected = -1;
    updateGeometry();
    update();
}

void K11SegmentedControl::setImage(const QImage &image, int segment)
{
    if (segment >= 0 && segment < segmentCount())
        m_segments[segment].image = image;
    update();
}

void K11SegmentedControl::setLabel(const QString &label, int segment)
{
    if (segment >= 0 && segment < segmentCount())
        m_segments[segment].label = label;
}

void K11SegmentedControl::setToolTip(const QString &toolTip, int segment)
{
    if (segment >= 0 && segment < segmentCount())
        m_segments[segment].toolTip = toolTip;
}

// A width of 0 or less returns the segment to its image's width plus 20.
void K11SegmentedControl::setWidth(int width, int segment)
{
    if (segment >= 0 && segment < segmentCount())
        m_segments[segment].width = width;
    updateGeometry();
}

// This overload hides QWidget::setEnabled(bool) for callers of this class; switching the whole
// control needs the qualified name.
void K11SegmentedControl::setEnabled(bool enabled, int segment)
{
    if (segment >= 0 && segment < segmentCount())
        m_segments[segment].enabled = enabled;
    update();
}

bool K11SegmentedControl::isEnabledForSegment(int segment) const
{
    return segment >= 0 && segment < segmentCount() && m_segments[segment].enabled;
}

// Takes the index unchecked and emits nothing. An index without a segment, such as -1, simply
// highlights none.
void K11SegmentedControl::setSelectedSegment(int segment)
{
    m_selected = segment;
    update();
}

QList<SegmentPlacement> K11SegmentedControl::placements() const
{
    QList<SegmentSpec> specs;
    for (const Segment &s : m_segments)
        specs << SegmentSpec{s.width, s.image.width(), !s.image.isNull(), s.enabled};
    return K11SegmentLayout(specs, m_selected);
}

// The right edge of the last segment gives the width: 56 + 50 = 106 in the layout example. Without
// segments the width is 0.
QSize K11SegmentedControl::sizeHint() const
{
    const QList<SegmentPlacement> p = placements();
    const int width = p.isEmpty() ? 0 : p.last().x + p.last().width;
    return QSize(width, 24);
}

void K11SegmentedControl::sizeToFit()
{
    resize(sizeHint());
}

void K11SegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QList<SegmentPlacement> p = placements();
    // The gradient varies only with y, so one brush serves the separators at every x. It fades in
    // and out over the middle 60 percent of the height.
    QLinearGradient separator(0, 0.2 * height(), 0, 0.8 * height());
    separator.setColorAt(0, QColor::fromRgbF(0.3f, 0.3f, 0.3f, 0));
    separator.setColorAt(0.5, QColor::fromRgbF(0.3f, 0.3f, 0.3f, 1));
    separator.setColorAt(1, QColor::fromRgbF(0.3f, 0.3f, 0.3f, 0));
    for (qsizetype i = 0; i < p.size(); ++i) {
        painter.save();
        if (p[i].separatorBefore)
            painter.fillRect(QRectF(p[i].x, 0.2 * height(), 1, 0.6 * height()), separator);
        const QImage &image = m_segments[i].image;
        if (!image.isNull()) {
            // Set after the separator is drawn, so dimming affects the image alone; restore()
            // keeps it from reaching the next segment.
            painter.setOpacity(p[i].opacity);
            painter.drawImage(int(p[i].x + (p[i].width - image.width()) * 0.5),
                              int((height() - image.height()) * 0.5), image);
        }
        painter.restore();
    }
}

int K11SegmentedControl::segmentAt(int x) const
{
    const QList<SegmentPlacement> p = placements();
    for (qsizetype i = 0; i < p.size(); ++i) {
        // The left edge belongs to the segment and the right edge to its neighbour, so x 20 in the
        // layout example is segment 1.
        if (x >= p[i].x && x < p[i].x + p[i].width)
            return int(i);
    }
    return -1;
}

// A click beside the segments gives -1, which the enabled check turns away. The selection is set
// before the signal, so receivers already read the new one; clicking the selected segment signals
// again.
void K11SegmentedControl::mousePressEvent(QMouseEvent *event)
{
    const int segment = segmentAt(event->position().toPoint().x());
    if (!isEnabledForSegment(segment))
        return;
    setSelectedSegment(segment);
    emit segmentActivated(segment);
}

bool K11SegmentedControl::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // Beside the segments the lookup yields a default segment with an empty tip, which hides
        // any tip still showing.
        const QString tip = toolTipForSegment(segmentAt(help->pos().x()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

bool PullDownSegmentedControl::isEnabledForSegment(int segment) const
{
    return segment != -1 && K11SegmentedControl::isEnabledForSegment(segment);
}
