#pragma once

// The program's colour gradient: colour stops kept in ascending location, evaluated by linear
// interpolation and painted as an axial shading into a rectangle or a path at an angle.
//
// Angles are degrees measured from the painter's positive x axis towards its positive y axis, the
// same formula the platform used; in Qt's top-down coordinates 90 therefore runs from the top edge
// down (as in a flipped view) and 270 from the bottom edge up.

#include <QColor>
#include <QLineF>
#include <QPointer>
#include <QRectF>
#include <QSplitter>
#include <QWidget>
#include <initializer_list>
#include <utility>
#include <vector>

class QPainter;
class QPainterPath;

struct MyGradientColor
{
    double red = 0, green = 0, blue = 0, alpha = 0;
    QColor toColor() const { return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha)); }
    bool operator==(const MyGradientColor &) const = default;
};

class MyGradient
{
public:
    MyGradient() = default;
    // Colour and location pairs, added in the given order.
    MyGradient(std::initializer_list<std::pair<QColor, double>> colorsAndLocations);

    // Inserts before the first stop when its location is smaller, else after the last stop whose
    // location is smaller or equal (equal locations keep the order they were added in). An invalid
    // colour gives a stop with every component 0.
    void addColor(const QColor &color, double location);
    int stopCount() const { return int(m_elements.size()); }
    double locationAt(int index) const { return m_elements.at(size_t(index)).location; }

    // The shading function: no stops give opaque white; below the first stop the first colour,
    // beyond the last the last colour, between two stops the mix.
    MyGradientColor evaluate(double t) const;

    // The axis of the shading for a rectangle and an angle (start: the first stop).
    static QLineF axisForRect(const QRectF &rect, double angle);

    void drawInRect(QPainter &painter, const QRectF &rect, double angle) const;
    // Paints the gradient into the path's shape; the caller's path is not touched.
    void drawInBezierPath(QPainter &painter, const QPainterPath &path, double angle) const;

private:
    struct Element
    {
        MyGradientColor color;
        double location = 0;
    };
    std::vector<Element> m_elements;
};

// The four shared bar gradients (styles 1 to 4); null for any other style.
const MyGradient *MyGradientBarStyleGradient(int style);

// The angle that puts a gradient's first stop at the top edge of a widget.
constexpr double kMyGradientTopFirstAngle = 90;

// A plain bar filled with one of the shared gradients and bordered on chosen edges.
class MyGradientBar : public QWidget
{
    Q_OBJECT
public:
    explicit MyGradientBar(QWidget *parent = nullptr);

    int myGradientBarStyle() const { return m_style; }
    void setMyGradientBarStyle(int style);
    // Edge bits as DrawBorder reads them.
    quint64 myBorderMask() const { return m_myBorderMask; }
    void setMyBorderMask(quint64 mask);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_style = 0;
    quint64 m_myBorderMask = 0;
};

// The two pane heights after a divider drag of d points (positive downwards): the pane that would
// shrink below its minimum stops there and the other takes the rest of the split's height.
struct SplitPaneHeights
{
    double upper = 0;
    double lower = 0;
    bool operator==(const SplitPaneHeights &) const = default;
};
SplitPaneHeights SplitViewGradientBarDrag(SplitPaneHeights panes, double d, double upperMin, double lowerMin,
                                          double splitHeight);

// A gradient bar the user drags to move the divider between the two stacked panes of a split view.
class SplitViewGradientBar : public MyGradientBar
{
    Q_OBJECT
public:
    explicit SplitViewGradientBar(QWidget *parent = nullptr);

    void setSplitView(QSplitter *splitView) { m_splitview = splitView; }
    QSplitter *splitView() const { return m_splitview; }
    double constrainUpperMinCoordinate() const { return m_upperMinCoordinate; }
    void setConstrainUpperMinCoordinate(double value);
    double constrainLowerMinCoordinate() const { return m_lowerMinCoordinate; }
    void setConstrainLowerMinCoordinate(double value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<QSplitter> m_splitview;
    double m_upperMinCoordinate = 0;
    double m_lowerMinCoordinate = 0;
    bool m_dragging = false;
    double m_lastY = 0;
};
