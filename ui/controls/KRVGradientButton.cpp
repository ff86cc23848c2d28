/*
 * Paints a button in layers chosen by its state and window activity, and adds a few scroll bars
 * and helpers for appearance. Each setter of the gradient button stores its value and asks for a
 * repaint, and the paint handler reads everything afresh. Gradients sit in three slots for off, on
 * and mixed, with one set for the active window and one for the others.
 */
#include "ui/controls/KRVGradientButton.h"

#include "ui/controls/MyGradient.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

// The bits combine: flag 5 is 4 + 1 and gives the right line, then the left. Flag 0 gives an empty
// list.
QList<QLineF> KRVGradientButtonEdgeLines(const QRectF &b, qint64 edgeFlag)
{
    QList<QLineF> lines;
    const double minX = b.left(), maxX = b.right(), minY = b.top(), maxY = b.bottom();
    if (edgeFlag & 4)
        lines << QLineF(maxX, minY, maxX, maxY);
    if (edgeFlag & 1)
        lines << QLineF(minX, minY, minX, maxY);
    if (edgeFlag & 2)
        lines << QLineF(minX, maxY, maxX, maxY);
    if (edgeFlag & 8)
        lines << QLineF(minX, minY, maxX, minY);
    return lines;
}

// State -1 reads slot 2, and any state other than 1 and -1 counts as off. The result is null when
// both the chosen slot and slot 0 are empty.
const MyGradient *KRVGradientButtonGradient(const std::array<const MyGradient *, 3> &gradients, int state)
{
    const int slot = state == 1 ? 1 : state == -1 ? 2 : 0;
    return gradients[size_t(slot)] ? gradients[size_t(slot)] : gradients[0];
}

namespace {

// Unlike the lookup for painting, this answers -1 for an unknown state, so the setters store
// nothing for it.
int KRVGradientButtonSlotOfState(int state)
{
    return state == -1 ? 2 : state == 0 || state == 1 ? state : -1;
}

} // namespace

KRVGradientButton::KRVGradientButton(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
}

void KRVGradientButton::setGradient(const MyGradient *gradient, int state)
{
    const int slot = KRVGradientButtonSlotOfState(state);
    if (slot >= 0)
        m_gradient[size_t(slot)] = gradient;
    update();
}

void KRVGradientButton::setNonMainWindowGradient(const MyGradient *gradient, int state)
{
    const int slot = KRVGradientButtonSlotOfState(state);
    if (slot >= 0)
        m_nonMainWindowGradient[size_t(slot)] = gradient;
    update();
}

void KRVGradientButton::setGradientAngle(double angle)
{
    m_gradientAngle = angle;
    update();
}

void KRVGradientButton::setEdgeFlag(qint64 flag)
{
    m_edgeFlag = flag;
    update();
}

void KRVGradientButton::setEdgeColor(const QColor &color)
{
    m_edgeColor = color;
    update();
}

// Mixed wins over the checked state, which shows again once mixed is cleared.
int KRVGradientButton::state() const
{
    if (m_mixed)
        return -1;
    return isChecked() ? 1 : 0;
}

void KRVGradientButton::setMixedState(bool mixed)
{
    m_mixed = mixed;
    update();
}

const MyGradient *KRVGradientButton::currentGradient() const
{
    return KRVGradientButtonGradient(isActiveWindow() ? m_gradient : m_nonMainWindowGradient, state());
}

void KRVGradientButton::changeEvent(QEvent *event)
{
    // A change of active window switches the gradients.
    if (event->type() == QEvent::ActivationChange)
        update();
    QPushButton::changeEvent(event);
}

// The order sets the layers: gradient, then label, then edges. Drawing only the label element
// keeps the style's own bevel from covering the gradient.
void KRVGradientButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    if (const MyGradient *gradient = currentGradient())
        gradient->drawInRect(painter, rect(), m_gradientAngle);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
    // The half-point inset centres a line of width 1 on whole pixels: in a button 100 wide at
    // ratio 1, the right edge runs at x 99.5 and fills the last column.
    const QList<QLineF> lines =
        KRVGradientButtonEdgeLines(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_edgeFlag);
    if (!lines.isEmpty()) {
        painter.setPen(QPen(m_edgeColor, 1));
        painter.drawLines(lines);
    }
}

TemplateButton::TemplateButton(QWidget *parent) : QToolButton(parent)
{
    setup();
}

void TemplateButton::setup()
{
    setAutoRaise(true);
    QFont font = this->font();
    font.setPointSize(11);
    setFont(font);
}

TransparentScroller::TransparentScroller(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
}

// Only the thickness is zero; the length along the scrolling direction still comes from the style.
QSize TransparentScroller::sizeHint() const
{
    const QSize hint = QScrollBar::sizeHint();
    return orientation() == Qt::Vertical ? QSize(0, hint.height()) : QSize(hint.width(), 0);
}

void TransparentScroller::paintEvent(QPaintEvent *) {}

NormalScroller::NormalScroller(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
    // Starts from a copy of the current palette, so the roles not set here keep their colours.
    QPalette light = palette();
    light.setColor(QPalette::Window, QColor(246, 246, 246));
    light.setColor(QPalette::Button, QColor(220, 220, 220));
    light.setColor(QPalette::Dark, QColor(160, 160, 160));
    setPalette(light);
}

bool isProgramaticallyHidden(const QWidget *view)
{
    return view->x() < 0;
}

// Moving from x 10 gives 10 - 1048576 = -1048566, and showing adds the same offset back to reach
// 10. The early return keeps a repeated call from shifting the view twice. Since the sign of x is
// the only record, a shown view must have x of at least 0 and below the offset. The class test
// also spares subclasses without their own meta-object, such as NSFlippedView.
void setProgramaticallyHidden(QWidget *view, bool hidden)
{
    if (hidden == isProgramaticallyHidden(view))
        return;
    view->move(view->x() + (hidden ? -kProgramaticHidingOffset : kProgramaticHidingOffset), view->y());
    if (QWidget *superview = view->parentWidget())
        superview->update();
    // Controls are disabled while hidden; a plain container keeps its state.
    if (view->metaObject() != &QWidget::staticMetaObject)
        view->setEnabled(!hidden);
}
