/*
 * Computes colours from sorted stops and paints them, and builds on that a bar widget and a bar
 * that is dragged to resize two panes. A path is painted by way of drawInRect, which takes its
 * axis from axisForRect and its colours from evaluate. The bars pick shared, read-only gradients
 * by style number. The draggable bar turns mouse movement into a distance and leaves the limits to
 * SplitViewGradientBarDrag, a function without widget state.
 */
#include "ui/controls/MyGradient.h"

#include "ui/controls/KRVViews.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <cmath>
#include <numbers>

MyGradient::MyGradient(std::initializer_list<std::pair<QColor, double>> colorsAndLocations)
{
    for (const auto &[color, location] : colorsAndLocations)
        addColor(color, location);
}

void MyGradient::addColor(const QColor &color, double location)
{
    Element element;
    element.location = location;
    if (color.isValid()) {
        const QColor rgb = color.toRgb();
        element.color = {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
    }
    if (m_elements.empty() || location < m_elements.front().location) {
        m_elements.insert(m_elements.begin(), element);
        return;
    }
    // The check above guarantees that at least the first stop qualifies here. Adding 0.5 to stops
    // at 0, 0.5 and 1 leaves after on index 1, so the new stop goes to index 2.
    auto after = m_elements.begin();
    for (auto it = m_elements.begin(); it != m_elements.end(); ++it)
        if (it->location <= location)
            after = it;
    m_elements.insert(after + 1, element);
}

MyGradientColor MyGradient::evaluate(double t) const
{
    if (m_elements.empty())
        return {1, 1, 1, 1};
    // p ends on the last stop strictly before t, or on 0. With stops at 0, 0.5, 0.5 and 1, t = 0.5
    // stays at p = 0 and yields the first 0.5 colour, while a slightly larger t moves to p = 2 and
    // mixes from the second.
    size_t p = 0;
    while (p + 1 < m_elements.size() && t > m_elements[p + 1].location)
        ++p;
    const Element &P = m_elements[p];
    const Element &N = p + 1 < m_elements.size() ? m_elements[p + 1] : P;
    if (t <= P.location)
        return P.color;
    if (t >= N.location)
        return N.color;
    // The two returns above leave t strictly between the locations, so the divisor cannot be zero.
    const double f = (t - P.location) / (N.location - P.location);
    auto mix = [f](double a, double b) { return a + (b - a) * f; };
    return {mix(P.color.red, N.color.red), mix(P.color.green, N.color.green), mix(P.color.blue, N.color.blue),
            mix(P.color.alpha, N.color.alpha)};
}

QLineF MyGradient::axisForRect(const QRectF &r, double angle)
{
    if (angle == 0)
        return QLineF(r.x(), r.y(), r.x() + r.width(), r.y());
    if (angle == 90)
        return QLineF(r.x(), r.y(), r.x(), r.y() + r.height());
    // The length is such that lines at right angles to the axis through its ends touch opposite
    // corners, so the shading spans the whole rectangle. A 100 by 100 rectangle at the origin and
    // 45 degrees gives about 141.4, running from (0, 0) to (100, 100).
    const double radians = angle * std::numbers::pi / 180;
    const double c = std::cos(radians), s = std::sin(radians);
    const double length = r.width() * std::abs(c) + r.height() * std::abs(s);
    const QPointF centre = r.center(), half(length / 2 * c, length / 2 * s);
    return QLineF(centre - half, centre + half);
}

void MyGradient::drawInRect(QPainter &painter, const QRectF &rect, double angle) const
{
    const QLineF axis = axisForRect(rect, angle);
    QLinearGradient shading(axis.p1(), axis.p2());
    // Qt's stops live in 0..1 and merge equal positions, so sample the function at each stop
    // location, and just after it where two stops share it (the colour jumps there).
    QGradientStops stops;
    auto add = [&stops, this](double position, double t) {
        if (position >= 0 && position <= 1 && (stops.isEmpty() || position > stops.last().first))
            stops.append({position, evaluate(t).toColor()});
    };
    // Position 0 is always accepted into the empty list, which is why stops.last() can be read
    // further down.
    add(0, 0);
    for (size_t i = 0; i < m_elements.size(); ++i) {
        const double location = m_elements[i].location;
        if (location <= 0 || location >= 1)
            continue;
        add(location, location);
        if (i + 1 < m_elements.size() && m_elements[i + 1].location == location)
            add(location + 1e-9, location + 1e-9);
    }
    if (stops.last().first < 1)
        stops.append({1.0, evaluate(1).toColor()});
    shading.setStops(stops);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, shading);
    painter.restore();
}

void MyGradient::drawInBezierPath(QPainter &painter, const QPainterPath &path, double angle) const
{
    // Paint at angle 0 in coordinates turned by the angle, so the shading follows the path's shape.
    QTransform rotation;
    // At angle 90 a path 10 wide and 40 tall turns into one 40 wide and 10 tall, shaded along its
    // 40. The inverse transform on the painter stands it up again, first stop at the top.
    rotation.rotate(-angle);
    const QPainterPath turned = rotation.map(path);
    painter.save();
    painter.setTransform(rotation.inverted(), true);
    painter.setClipPath(turned, Qt::IntersectClip);
    drawInRect(painter, turned.boundingRect(), 0);
    painter.restore();
}

// The gradients are built on the first call and live until the program ends; callers must not
// delete them. Slot 0 is null so that the style is the index, and the range check prevents reads
// outside the table.
const MyGradient *MyGradientBarStyleGradient(int style)
{
    static const MyGradient gradientDark{{QColor::fromRgbF(0.83f, 0.83f, 0.83f), 0},
                                         {QColor::fromRgbF(0.68f, 0.68f, 0.68f), 1}};
    static const MyGradient gradientPurple{{QColor::fromRgbF(0.925f, 0.933f, 0.973f), 0},
                                           {QColor::fromRgbF(0.894f, 0.906f, 0.957f), 0.4211},
                                           {QColor::fromRgbF(0.741f, 0.757f, 0.824f), 0.9474},
                                           {QColor::fromRgbF(0.4f, 0.4f, 0.4f), 1}};
    static const MyGradient gradientTransparent{{QColor::fromRgbF(0.4f, 0.4f, 0.4f, 0), 0}};
    static const MyGradient gradientPlainLight{{QColor::fromRgbF(0.975f, 0.975f, 0.975f), 0}};
    static const MyGradient *const byStyle[] = {nullptr, &gradientDark, &gradientPurple, &gradientTransparent,
                                                &gradientPlainLight};
    return style >= 1 && style <= 4 ? byStyle[style] : nullptr;
}

MyGradientBar::MyGradientBar(QWidget *parent) : QWidget(parent) {}

void MyGradientBar::setMyGradientBarStyle(int style)
{
    m_style = style;
    update();
}

void MyGradientBar::setMyBorderMask(quint64 mask)
{
    m_myBorderMask = mask;
    update();
}

void MyGradientBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (const MyGradient *gradient = MyGradientBarStyleGradient(m_style))
        gradient->drawInRect(painter, rect(), kMyGradientTopFirstAngle);
    // Drawn last, so that the fill does not cover the border.
    DrawBorder(&painter, rect(), m_myBorderMask);
}

SplitPaneHeights SplitViewGradientBarDrag(SplitPaneHeights panes, double d, double upperMin, double lowerMin,
                                          double splitHeight)
{
    // A downward drag counts only while the upper pane has at least its minimum, an upward one
    // only while the lower pane has. A d of 0 changes nothing.
    if (!((panes.upper >= upperMin && d > 0) || (panes.lower >= lowerMin && d < 0)))
        return panes;
    panes.upper += d;
    panes.lower -= d;
    if (panes.upper < upperMin) {
        panes.upper = upperMin;
        panes.lower = splitHeight - upperMin;
    }
    // Panes of 100 and 200 in a height of 300 become 250 and 50 for d = 150; a lower minimum of 80
    // then makes them 220 and 80. This test comes second, so the lower minimum wins when the
    // height cannot hold both.
    if (panes.lower < lowerMin) {
        panes.lower = lowerMin;
        panes.upper = splitHeight - lowerMin;
    }
    return panes;
}

SplitViewGradientBar::SplitViewGradientBar(QWidget *parent) : MyGradientBar(parent)
{
    setCursor(Qt::SizeVerCursor);
}

void SplitViewGradientBar::setConstrainUpperMinCoordinate(double value)
{
    if (value >= 0)
        m_upperMinCoordinate = value;
}

void SplitViewGradientBar::setConstrainLowerMinCoordinate(double value)
{
    if (value >= 0)
        m_lowerMinCoordinate = value;
}

void SplitViewGradientBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return MyGradientBar::mousePressEvent(event);
    m_dragging = true;
    // Global coordinates keep the distance right even when the bar itself moves with the panes.
    m_lastY = event->globalPosition().y();
}

void SplitViewGradientBar::mouseMoveEvent(QMouseEvent *event)
{
    // A split view with fewer than two panes has nothing to move.
    if (!m_dragging || !m_splitview || m_splitview->count() < 2)
        return;
    const double y = event->globalPosition().y();
    const double d = y - m_lastY;
    m_lastY = y;
    const QList<int> sizes = m_splitview->sizes();
    const SplitPaneHeights moved =
        SplitViewGradientBarDrag({double(sizes[0]), double(sizes[1])}, d, m_upperMinCoordinate,
                                 m_lowerMinCoordinate, m_splitview->height());
    QList<int> next = sizes;
    next[0] = int(std::lround(moved.upper));
    next[1] = int(std::lround(moved.lower));
    m_splitview->setSizes(next);
    m_splitview->update();
}

void SplitViewGradientBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    MyGradientBar::mouseReleaseEvent(event);
}
