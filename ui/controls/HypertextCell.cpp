/*
 * Draws a line of text runs in an item view and turns mouse events on its button runs into
 * signals. A press builds the button map of its row and stores it with a persistent index; the
 * moves and the release that follow hit-test against that stored map, and painting takes the lit
 * frame from it. The release resets the tracking before it reports the click. Presses that hit no
 * button go to three virtual hooks, through which the dragging subclass reports where a drag
 * stopped and started.
 */
#include "ui/controls/HypertextCell.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// The exact type test refuses a value that Qt could merely convert to a line. Such a value, or
// none, falls back to the display text as one plain run, while an empty HypertextLine stays empty
// and draws nothing.
HypertextLine LineOf(const QModelIndex &index)
{
    const QVariant value = index.data(HypertextRole);
    if (value.canConvert<HypertextLine>() && value.metaType() == QMetaType::fromType<HypertextLine>())
        return value.value<HypertextLine>();
    return AttributedStringWithPlainText(index.data(Qt::DisplayRole).toString());
}

// Painting and hit testing both take their origin from here, so the inset must stay shared: a cell
// of 100 by 20 at (0, 0) gives text at (2, 2), 96 by 16.
QRectF TextRectOf(const QRectF &cellFrame)
{
    return cellFrame.adjusted(2, 2, -2, -2);
}

} // namespace

HypertextLine AttributedStringWithPlainText(const QString &text)
{
    HypertextRun run;
    run.text = text;
    return {run};
}

HypertextLine AttributedStringWithAction(int action, const QVariant &target, const QString &label,
                                         const HypertextRun *extra)
{
    HypertextRun run{label, true, action, target, QColor(0, 122, 255)};
    // Only the colour and the linked object are read from extra; its text, action and button flag
    // are ignored.
    if (extra) {
        if (extra->color.isValid())
            run.color = extra->color;
        if (extra->linkedObject.isValid())
            run.linkedObject = extra->linkedObject;
    }
    return {run};
}

// Joins the texts of the runs while noting where each button starts. For a plain "See " followed
// by the button runs "log" and "s" with equal attributes, the result is one button with range (4,
// 4) and label "logs", its frame starting after the width of "See ". The three lists grow
// together, so one index serves them all.
HypertextButtonMap BuildHypertextButtonMap(const HypertextLine &line, const QFont &font,
                                           const QRectF &textRect)
{
    HypertextButtonMap map;
    const QFontMetricsF metrics(font);
    const double height = metrics.capHeight() + metrics.descent();
    for (int i = 0; i < line.size();) {
        const int start = int(map.plainText.size());
        map.plainText += line[i].text;
        if (!line[i].isButton) {
            ++i;
            continue;
        }
        // Runs of equal attributes are one button.
        int end = i + 1;
        // Text is not compared, so two neighbouring buttons with the same action, object and
        // colour merge; a plain run between them keeps them apart.
        while (end < line.size() && line[end].sameAttributes(line[i]))
            map.plainText += line[end++].text;
        const QString label = map.plainText.mid(start);
        const double x = textRect.x() + metrics.horizontalAdvance(map.plainText.left(start));
        map.buttonFrames << QRectF(x, textRect.y(), metrics.horizontalAdvance(label), height);
        map.buttonActions << line[i].action;
        map.characterRanges << qMakePair(start, int(label.size()));
        i = end;
    }
    return map;
}

// Needs frames sorted from left to right without overlap, the order in which the map adds them. A
// point in a gap between buttons shrinks the range until it is empty and gives -1. When x falls
// within a frame but y does not, the search ends at once, as no other frame covers that x.
int IndexOfButtonFrameAtLocation(const QList<QRectF> &frames, const QPointF &location)
{
    qsizetype lo = 0, hi = frames.size();
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        const QRectF &frame = frames[mid];
        if (frame.contains(location))
            return int(mid);
        if (location.x() < frame.x())
            hi = mid;
        else if (location.x() > frame.right())
            lo = mid + 1;
        else
            return -1; // above or below the line
    }
    return -1;
}

// With button 0 pressed, index -1 puts the light out, 0 lights it again and 1 is refused with
// false. With nothing pressed, any button may light. Callers repaint only on true.
bool HypertextTracking::mouseEntered(int index)
{
    if (index == lit)
        return false;
    if (index >= 0 && pressed >= 0 && index != pressed)
        return false;
    lit = index;
    return true;
}

// Distances run from the start of the drag, not from the previous point. From (0, 0), a move to
// (40, 4) goes on because 4 is not above 40 / 8 = 5, while (16, 4) cancels because 4 is above 2.
// After a cancel, the next move only sets a new start.
void HypertextDragTracker::move(const QPointF &point)
{
    if (!start) {
        start = point;
        return;
    }
    const double dx = std::abs(point.x() - start->x());
    const double dy = std::abs(point.y() - start->y());
    if (dy > 1 && dy > dx / 8)
        start.reset();
}

HypertextButtonMap HypertextCell::mapFor(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return BuildHypertextButtonMap(LineOf(index), option.font, TextRectOf(option.rect));
}

void HypertextCell::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    // With its text emptied, the style still paints the item's background and selection, and the
    // runs are then drawn on top in their own colours.
    base.text.clear();
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &base, painter, option.widget);

    const HypertextLine line = LineOf(index);
    const QFontMetricsF metrics(option.font);
    const QRectF textRect = TextRectOf(option.rect);
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(option.font);
    double x = textRect.x();
    // Capitals touch the top of the text rectangle, which matches button frames that start there
    // and are cap height plus descent high.
    const double baseline = textRect.y() + metrics.capHeight();
    for (const HypertextRun &run : line) {
        painter->setPen(run.color.isValid() ? run.color : option.palette.color(QPalette::Text));
        painter->drawText(QPointF(x, baseline), run.text);
        x += metrics.horizontalAdvance(run.text);
    }
    // The stored map belongs to the tracked row alone, so other rows must not use its frames. Plus
    // mode adds 77 to each channel up to 255: on an opaque surface, link blue (0, 122, 255)
    // becomes (77, 199, 255).
    if (m_trackedIndex == index && m_tracking.lit >= 0 && m_tracking.lit < m_map.buttonFrames.size()) {
        painter->setCompositionMode(QPainter::CompositionMode_Plus);
        painter->fillRect(m_map.buttonFrames[m_tracking.lit], QColor(255, 255, 255, 77));
    }
    painter->restore();
}

bool HypertextCell::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF point = mouse->position();
    auto *view = qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(option.widget));
    auto redraw = [&] {
        if (view)
            view->viewport()->update(option.rect);
    };

    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton)
            return false;
        // The map of the row actually pressed, whatever the cell drew last.
        m_map = mapFor(option, index);
        // The persistent index follows its row when the model changes and turns invalid if the row
        // is removed, after which moves and the release are ignored.
        m_trackedIndex = index;
        m_cellFrame = option.rect;
        // Tracking must be fresh here: with pressed at -1 any button can light, and the lit one
        // then becomes the pressed one.
        m_tracking = HypertextTracking();
        if (m_tracking.mouseEntered(IndexOfButtonFrameAtLocation(m_map.buttonFrames, point)))
            m_tracking.pressed = m_tracking.lit;
        m_trackingOffButtons = m_tracking.pressed < 0 && startTrackingOffButtons(point);
        redraw();
        return m_tracking.pressed >= 0 || m_trackingOffButtons;
    }
    if (!m_trackedIndex.isValid())
        return false;
    if (type == QEvent::MouseMove) {
        // A drag that began off the buttons never lights one on its way.
        if (m_trackingOffButtons) {
            continueTrackingOffButtons(point);
            return true;
        }
        if (m_tracking.mouseEntered(IndexOfButtonFrameAtLocation(m_map.buttonFrames, point)))
            redraw();
        return m_tracking.pressed >= 0;
    }
    // Release.
    const QModelIndex tracked = m_trackedIndex;
    if (m_trackingOffButtons) {
        stopTrackingOffButtons(point);
        m_trackingOffButtons = false;
        m_trackedIndex = QPersistentModelIndex();
        return true;
    }
    const bool wasTracking = m_tracking.pressed >= 0;
    const int clicked = m_tracking.lit;
    // The clicked button and its row are copied before the reset, so slots run by the click find
    // no tracking in progress. The map stays, as the click still reads its text and frame from it.
    m_tracking = HypertextTracking();
    m_trackedIndex = QPersistentModelIndex();
    redraw();
    if (clicked >= 0)
        performTextClickWithIndex(clicked, tracked);
    return wasTracking;
}

// Sends the text signal first, then the action unless it is 0. For "See logs" with "logs" as
// button 0, the text signal carries "logs", character 4 and button 0.
void HypertextCell::performTextClickWithIndex(int buttonIndex, const QModelIndex &index)
{
    if (buttonIndex < 0 || buttonIndex >= m_map.buttonFrames.size())
        return;
    const auto [start, length] = m_map.characterRanges[buttonIndex];
    emit clickedOnText(index, m_map.plainText.mid(start, length), m_map.buttonFrames[buttonIndex], start,
                       buttonIndex);
    if (const int action = m_map.buttonActions[buttonIndex])
        emit actionTriggered(action, index);
}

bool DragTrackerHypertextCell::startTrackingOffButtons(const QPointF &point)
{
    m_drag.begin(point);
    return true;
}

void DragTrackerHypertextCell::continueTrackingOffButtons(const QPointF &point)
{
    m_drag.move(point);
}

// An empty start means the last move cancelled the drag, so nothing is reported. The signal takes
// the stop point first.
void DragTrackerHypertextCell::stopTrackingOffButtons(const QPointF &point)
{
    if (m_drag.start)
        emit draggingStopped(point, *m_drag.start);
    m_drag.start.reset();
}
