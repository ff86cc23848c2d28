/*
 * Draws and drives the small widgets declared in the header. The list cell's painting and its
 * check box hits share textFrameForCellFrame(), so a click lands where the box was drawn. Image
 * views scale once, to the view's size at the moment setImage() is called. The tab view keeps
 * m_labels parallel to the stacked pages, and selectTabViewItemAtIndex() is the path that consults
 * the delegate. The segmented control follows added, removed or renamed pages only after
 * refreshTabControl(). Both border functions go through BorderEdgeLines(), which separates the
 * geometry from the painting.
 */
#include "ui/controls/KRVViews.h"

#include "app/RoundedImage.h"
#include "ui/controls/PullDownButton.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitterHandle>
#include <QStyleOptionSlider>
#include <cmath>

// Spare height is halved and rounded up, so an odd point goes above the image: a 17-high cell with
// a 16-high image gives ceil(0.5) = 1. A taller image gets a negative offset and sticks out of the
// cell; paint() clips it.
QRect KRVImageAndTextCell::imageFrameForCellFrame(const QRect &cellFrame, const QSize &imageSize)
{
    if (imageSize.isEmpty())
        return QRect();
    return QRect(cellFrame.x() + 3,
                 cellFrame.y() + int(std::ceil((cellFrame.height() - imageSize.height()) * 0.5)),
                 imageSize.width(), imageSize.height());
}

// Of the 13 points, 3 stand before the image and 5 are the text's inset from
// textFrameForCellFrame(); the other 5 stay free on the right. A 16-wide image gives 29.
int KRVImageAndTextCell::extraCellWidth(const QSize &imageSize)
{
    return imageSize.isEmpty() ? 13 : imageSize.width() + 3 + 10;
}

QRect KRVImageAndTextCell::textFrameForCellFrame(const QRect &cellFrame, const QSize &imageSize)
{
    QRect rest = cellFrame;
    // setLeft() keeps the right edge, so the frame shrinks instead of moving. A 100-wide cell at x
    // = 0 with a 16-wide image gives left 19, then 24 after the inset, and width 76.
    if (!imageSize.isEmpty())
        rest.setLeft(cellFrame.x() + imageSize.width() + 3);
    return rest.adjusted(5, 0, 0, 0);
}

namespace {

// Needs an option already filled by initStyleOption(), which adjusts decorationSize to the item's
// decoration. The model is asked first because decorationSize holds a size even for items without
// an image.
QSize ImageSizeOf(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.isNull())
        return QSize();
    return option.decorationSize;
}

} // namespace

void KRVImageAndTextCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    const QSize imageSize = ImageSizeOf(text, index);
    painter->save();
    // Keeps an image taller than the row from painting over its neighbours.
    painter->setClipRect(option.rect);
    if (!imageSize.isEmpty()) {
        const QRect strip(option.rect.x(), option.rect.y(), imageSize.width() + 3, option.rect.height());
        // The style is handed only the text's frame further down, so the selection colour behind
        // the image has to be filled here.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(strip, option.palette.highlight());
        text.icon.paint(painter, imageFrameForCellFrame(strip, imageSize));
    }
    text.rect = textFrameForCellFrame(option.rect, imageSize);
    // The image is already painted; with the icon or its feature flag left in, the style would
    // reserve room for it and shift the text.
    text.icon = QIcon();
    text.features &= ~QStyleOptionViewItem::HasDecoration;
    text.textElideMode = Qt::ElideMiddle;
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, option.widget);
    painter->restore();
}

// Measures the item without its icon and then adds the image's share to the width. The height
// therefore comes from the style's measure alone, not from the image, and the item's SizeHintRole
// is not consulted as it is in the base class.
QSize KRVImageAndTextCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    const QSize imageSize = ImageSizeOf(text, index);
    text.icon = QIcon();
    text.features &= ~QStyleOptionViewItem::HasDecoration;
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &text, QSize(), option.widget);
    size.rwidth() += extraCellWidth(imageSize);
    return size;
}

// The base class works out the check box from the option's rectangle, so it gets the same shifted
// frame that paint() uses. The filled copy serves only to learn the image size.
bool KRVImageAndTextCell::editorEvent(QEvent *event, QAbstractItemModel *model,
                                      const QStyleOptionViewItem &option, const QModelIndex &index)
{
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    QStyleOptionViewItem moved = option;
    moved.rect = textFrameForCellFrame(option.rect, ImageSizeOf(shown, index));
    return QStyledItemDelegate::editorEvent(event, model, moved, index);
}

// The editor starts directly after the image strip, 5 points left of where the text frame begins;
// without an image it covers the whole cell.
void KRVImageAndTextCell::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    const QSize imageSize = ImageSizeOf(text, index);
    QRect frame = option.rect;
    if (!imageSize.isEmpty())
        frame.setLeft(frame.left() + imageSize.width() + 3);
    editor->setGeometry(frame);
}

void KRVImageView::setShouldChangeCursor(bool change)
{
    m_shouldChangeCursor = change;
    if (change)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

// The target is in device pixels: a 40 x 40 view at ratio 2 asks for 80 x 80. Callers must then
// set the same ratio on the pixmap, or the label would treat it as 80 points wide.
QImage KRVImageView::scaledToView(const QImage &image) const
{
    return imageResize(image, size() * devicePixelRatioF());
}

void KRVImageView::setImage(const QImage &image)
{
    setShouldChangeCursor(true);
    QPixmap pixmap = QPixmap::fromImage(scaledToView(image));
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    setPixmap(pixmap);
}

// clicked() goes out on the press, not the release, and for every button but the right one. A
// right press never sends it, even when no menu is set.
void KRVImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        if (m_rightClickMenu)
            m_rightClickMenu->popup(event->globalPosition().toPoint());
        return;
    }
    emit clicked();
}

// Unlike the base version this leaves the cursor alone. The radius is taken from the scaled image,
// so it is in device pixels too: 80 x 80 gives 40, a full circle.
void KRVRoundedImageView::setImage(const QImage &image)
{
    const QImage scaled = scaledToView(image);
    QPixmap pixmap = QPixmap::fromImage(roundCornersImageCornerRadius(scaled, scaled.height() / 2.0));
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    setScaledContents(false);
    setPixmap(pixmap);
}

void KRVColorView::setBackgroundColor(const QColor &color)
{
    m_bgColor = color;
    emit backgroundColorChanged();
    update();
}

void KRVColorView::paintEvent(QPaintEvent *)
{
    // No colour has been set yet, or an invalid one was: nothing is painted and what lies behind
    // stays visible.
    if (!m_bgColor.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_bgColor);
}

namespace {

class GreyHandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(215, 215, 215));
    }
};

} // namespace

KRVSplitView::KRVSplitView(QWidget *parent) : QSplitter(parent)
{
    setHandleWidth(1);
}

// The getter keeps the exact value while the splitter gets whole pixels: 1.5 becomes a handle of
// 2, and 0.4 becomes 0.
void KRVSplitView::setDividerThickness(double thickness)
{
    m_dividerThickness = thickness;
    setHandleWidth(int(std::lround(thickness)));
}

// QSplitter calls this whenever it needs a handle for a page; the handle is its child and is
// deleted with it.
QSplitterHandle *KRVSplitView::createHandle()
{
    return new GreyHandle(orientation(), this);
}

// The first page added becomes current by QStackedWidget's own rule, without the delegate being
// asked or told of a selection.
int KRVTabView::addTabViewItem(QWidget *page, const QString &label)
{
    const int index = addWidget(page);
    m_labels.insert(index, label);
    if (m_delegate)
        m_delegate->tabViewDidChangeNumberOfTabViewItems(this);
    return index;
}

int KRVTabView::insertTabViewItem(int index, QWidget *page, const QString &label)
{
    const int at = insertWidget(index, page);
    // The label goes to the place insertWidget() reports, not the one asked for: index 9 with
    // three pages appends at 3, and the label must land there too.
    m_labels.insert(at, label);
    if (m_delegate)
        m_delegate->tabViewDidChangeNumberOfTabViewItems(this);
    return at;
}

// The label leaves with its page, or all later labels would be off by one, and the delegate is
// told only once both agree. The removed page is hidden but stays a child of this view until it is
// given another parent. If it was current, the stack picks another page without asking the
// delegate.
void KRVTabView::removeTabViewItem(int index)
{
    if (index < 0 || index >= count())
        return;
    removeWidget(widget(index));
    m_labels.removeAt(index);
    if (m_delegate)
        m_delegate->tabViewDidChangeNumberOfTabViewItems(this);
}

void KRVTabView::setLabel(int index, const QString &label)
{
    if (index >= 0 && index < m_labels.size())
        m_labels[index] = label;
}

// The order is fixed: ask, announce, switch, report. A refusal stops before anything has changed.
// Choosing the page already shown still runs through all the calls, and the segmented control is
// not touched here.
bool KRVTabView::selectTabViewItemAtIndex(int index)
{
    if (index < 0 || index >= count())
        return false;
    if (m_delegate && !m_delegate->tabViewShouldSelectTabViewItem(this, index))
        return false;
    if (m_delegate)
        m_delegate->tabViewWillSelectTabViewItem(this, index);
    setCurrentIndex(index);
    if (m_delegate)
        m_delegate->tabViewDidSelectTabViewItem(this, index);
    return true;
}

void KRVTabView::setTabControl(K11SegmentedControl *control)
{
    // Cuts the old control off so that it no longer switches pages; setting the same control twice
    // also leaves just one connection. The control is not owned, so pass null before it is
    // destroyed.
    if (m_tabControl)
        disconnect(m_tabControl, nullptr, this, nullptr);
    m_tabControl = control;
    if (!control)
        return;
    connect(control, &K11SegmentedControl::segmentActivated, this, [this](int index) {
        // A refused page leaves the segment of the page still shown marked.
        if (!selectTabViewItemAtIndex(index) && m_tabControl)
            m_tabControl->setSelectedSegment(currentIndex());
    });
}

// The segment count is set first so that each index has a segment to label. Without pages,
// currentIndex() is -1.
void KRVTabView::refreshTabControl()
{
    if (!m_tabControl)
        return;
    m_tabControl->setSegmentCount(count());
    for (int i = 0; i < count(); ++i) {
        m_tabControl->setLabel(m_labels.value(i), i);
        m_tabControl->setToolTip(m_labels.value(i), i);
    }
    m_tabControl->setSelectedSegment(currentIndex());
    m_tabControl->sizeToFit();
}

void KRVScroller::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    // This sets subControls itself, so the choice of parts must come after it.
    initStyleOption(&option);
    // The knob only: no slot, no arrows.
    option.subControls = QStyle::SC_ScrollBarSlider;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
}

// The lines are relative to the row's own origin: a 200 x 24 row gives (0, 0, 200, 1) and (5, 23,
// 190, 1). drawSeparatorInRect() moves them to the row's place.
QList<QRectF> KRVSeparatorContainingTableRowView::separatorRects(const QSizeF &row) const
{
    QList<QRectF> rects;
    if (drawTopSeparator)
        rects << QRectF(0, 0, row.width(), 1);
    if (drawBottomSeparator)
        rects << QRectF(5, row.height() - 1, row.width() - 10, 1);
    return rects;
}

void KRVSeparatorContainingTableRowView::drawSeparatorInRect(QPainter &painter, const QRectF &row) const
{
    for (const QRectF &line : separatorRects(row.size()))
        painter.fillRect(line.translated(row.topLeft()), QColor::fromRgbF(0.8f, 0.8f, 0.8f));
}

HoverUnderlinedButton::HoverUnderlinedButton(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
}

// Only the underline of the current font is switched here and in leaveEvent(), so other font
// settings made meanwhile survive.
void HoverUnderlinedButton::enterEvent(QEnterEvent *event)
{
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPushButton::enterEvent(event);
}

void HoverUnderlinedButton::leaveEvent(QEvent *event)
{
    QFont plain = font();
    plain.setUnderline(false);
    setFont(plain);
    QPushButton::leaveEvent(event);
}

// Because each slice is cut from the remainder, corners are covered once. For (0, 0, 100, 50) and
// edges 15: left (0, 0, 1, 50), top (1, 0, 99, 1), bottom (1, 49, 99, 1), right (99, 1, 1, 48),
// inner (1, 1, 98, 48). With no edge bit set the list is empty and inner equals rect.
QList<BorderEdgeLine> BorderEdgeLines(const QRectF &rect, quint64 edges, bool divider, QRectF *inner)
{
    constexpr double light = 190.0 / 255, dark = 142.0 / 255;
    QList<BorderEdgeLine> lines;
    QRectF rest = rect;
    // Left, top, bottom, right: each takes a 1-point slice off what is left.
    if (edges & 1) {
        lines << BorderEdgeLine{QRectF(rest.left(), rest.top(), 1, rest.height()), light};
        rest.setLeft(rest.left() + 1);
    }
    if (edges & 4) {
        lines << BorderEdgeLine{QRectF(rest.left(), rest.top(), rest.width(), 1), light};
        rest.setTop(rest.top() + 1);
    }
    if (edges & 8) {
        lines << BorderEdgeLine{QRectF(rest.left(), rest.bottom() - 1, rest.width(), 1),
                                divider ? light : dark};
        rest.setBottom(rest.bottom() - 1);
    }
    if (edges & 2) {
        lines << BorderEdgeLine{QRectF(rest.right() - 1, rest.top(), 1, rest.height()), light};
        rest.setRight(rest.right() - 1);
    }
    if (inner)
        *inner = rest;
    return lines;
}

namespace {

// A null painter draws nothing but still yields the inner rectangle, so the same call can serve
// for layout.
QRectF DrawEdges(QPainter *painter, const QRectF &rect, quint64 edges, bool divider)
{
    QRectF inner;
    const QList<BorderEdgeLine> lines = BorderEdgeLines(rect, edges, divider, &inner);
    if (painter) {
        for (const BorderEdgeLine &line : lines)
            painter->fillRect(line.line,
                              QColor::fromRgbF(float(line.grey), float(line.grey), float(line.grey)));
    }
    return inner;
}

} // namespace

QRectF DrawBorder(QPainter *painter, const QRectF &rect, quint64 edges)
{
    return DrawEdges(painter, rect, edges, false);
}

QRectF DrawDividerBorder(QPainter *painter, const QRectF &rect, quint64 edges)
{
    return DrawEdges(painter, rect, edges, true);
}
