#pragma once

// A cell showing one line of text in which some runs are buttons: drawn in blue, lit while pressed,
// reporting a click with the button's text, frame, first character and index, and sending the
// button's action. The drag-tracking cell also reports a mostly horizontal drag across it.
// The text is the model's HypertextRole value (a HypertextLine); a plain string has no buttons.

#include <QColor>
#include <QFont>
#include <QList>
#include <QPersistentModelIndex>
#include <QRectF>
#include <QStyledItemDelegate>
#include <QVariant>
#include <optional>

struct HypertextRun
{
    QString text;
    bool isButton = false;
    int action = 0;        // sent on a click; 0 sends nothing
    QVariant linkedObject; // recorded with the button
    QColor color;          // invalid: the cell's text colour
    bool sameAttributes(const HypertextRun &other) const
    {
        return isButton == other.isButton && action == other.action && linkedObject == other.linkedObject &&
               color == other.color;
    }
};
using HypertextLine = QList<HypertextRun>;
Q_DECLARE_METATYPE(HypertextLine)

inline constexpr int HypertextRole = Qt::UserRole + 0x4854;

HypertextLine AttributedStringWithPlainText(const QString &text);
// A button run in the system blue; extra attributes (color, linkedObject) of `extra` replace the
// defaults when set.
HypertextLine AttributedStringWithAction(int action, const QVariant &target, const QString &label,
                                         const HypertextRun *extra = nullptr);

// The geometry of the buttons of one line: one per run of equal button attributes, measured with
// the cell's font alone from the left of the text rectangle, all cap height plus descent high.
struct HypertextButtonMap
{
    QList<QRectF> buttonFrames;
    QList<int> buttonActions;
    QList<QPair<int, int>> characterRanges; // start, length
    QString plainText;
};
HypertextButtonMap BuildHypertextButtonMap(const HypertextLine &line, const QFont &font,
                                           const QRectF &textRect);
// Halving search by x over the frames: the button at a point, -1 for none.
int IndexOfButtonFrameAtLocation(const QList<QRectF> &frames, const QPointF &location);

// The lit and pressed buttons of one tracking; while a press is tracked only the pressed button
// can light.
struct HypertextTracking
{
    int lit = -1;
    int pressed = -1;
    // Lights the button at index (or none); answers whether the lit button changed.
    bool mouseEntered(int index);
};

// A drag across a cell: a move more than 1 point down and more than an eighth of its horizontal
// distance cancels it; the next point starts it again.
struct HypertextDragTracker
{
    std::optional<QPointF> start;
    void begin(const QPointF &point) { start = point; }
    void move(const QPointF &point);
};

class HypertextCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    int litButton() const { return m_tracking.lit; }

signals:
    void clickedOnText(const QModelIndex &index, const QString &text, const QRectF &buttonFrame,
                       int characterIndex, int buttonIndex);
    void actionTriggered(int action, const QModelIndex &index);

protected:
    // A press that lit no button: the drag cell starts its drag here. Answers whether it tracks.
    virtual bool startTrackingOffButtons(const QPointF &) { return false; }
    virtual void continueTrackingOffButtons(const QPointF &) {}
    virtual void stopTrackingOffButtons(const QPointF &) {}

private:
    HypertextButtonMap mapFor(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void performTextClickWithIndex(int buttonIndex, const QModelIndex &index);

    HypertextButtonMap m_map;
    QPersistentModelIndex m_trackedIndex;
    QRectF m_cellFrame;
    HypertextTracking m_tracking;
    bool m_trackingOffButtons = false;
};

class DragTrackerHypertextCell : public HypertextCell
{
    Q_OBJECT
public:
    using HypertextCell::HypertextCell;

signals:
    void draggingStopped(const QPointF &stop, const QPointF &start);

protected:
    bool startTrackingOffButtons(const QPointF &point) override;
    void continueTrackingOffButtons(const QPointF &point) override;
    void stopTrackingOffButtons(const QPointF &point) override;

private:
    HypertextDragTracker m_drag;
};
