#pragma once

// A 22-point bar under a list view: small square buttons and pop-up buttons in a row from its left
// end and, when it controls a split view, a grip at its right end that drags the width of the split
// view's first pane.

#include <QPointer>
#include <QRectF>
#include <QSplitter>
#include <QToolButton>
#include <optional>

class QPainter;

constexpr int kBottomBarHeight = 22;
constexpr int kBottomBarSlotWidth = 28;

// What a controlled split view (or a split view subclass) may answer about its first divider:
// the smallest and largest width of the first pane. No answer keeps 0 and the split's width.
class BottomBarSplitViewDelegate
{
public:
    virtual ~BottomBarSplitViewDelegate() = default;
    virtual std::optional<double> constrainMinCoordinate(QSplitter *, double, int) { return std::nullopt; }
    virtual std::optional<double> constrainMaxCoordinate(QSplitter *, double, int) { return std::nullopt; }
};

// The slot of the next item: one 28-point slot per subview already in the bar.
QRect BottomBarNextButtonRect(int subviewCount);
// The grip's hit area and drawing area inside the bounds; empty when the bar is not resizable.
QRectF BottomBarResizeHandleRect(const QRectF &bounds, bool resizable);
QRectF BottomBarResizeHandleRectForDrawing(const QRectF &bounds, bool resizable);
// The first pane's width after the grip moved dx from where the drag began: the minimum first,
// then the maximum.
double BottomBarGripWidth(double startWidth, double dx, double minimum, double maximum);
// Where a pop-up button's image goes: centred, with 6 points on the right left to the arrows.
QRectF BottomBarPopUpImageRect(const QRectF &bounds, const QSizeF &image);

class BottomBar : public QWidget
{
    Q_OBJECT
public:
    // Sits under the upper view, which gives up the bar's height; without a split view there is no
    // grip.
    BottomBar(QWidget *upperView, QSplitter *controlSplitView, QWidget *parent = nullptr);

    QRect nextButtonRect() const;
    class BottomBarButton *addButton();
    class BottomBarPopUpButton *addPopUpButton(bool pullsDown);
    bool isResizable() const { return m_controlSplitView != nullptr; }
    QRectF resizeHandleRect() const;
    QRectF resizeHandleRectForDrawing() const;
    QSplitter *controlSplitView() const { return m_controlSplitView; }

    static void drawBottomBarButtonWithFrame(QPainter &painter, const QRectF &frame, bool highlighted);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawResizeHandle(QPainter &painter) const;

    QPointer<QSplitter> m_controlSplitView;
    QPointer<QWidget> m_upperView;
    bool m_dragging = false;
    double m_dragStartX = 0;
    double m_startWidth = 0;
    double m_minimum = 0;
    double m_maximum = 0;
};

// A square bar button that shows only its image over the bar's button background.
class BottomBarButton : public QToolButton
{
    Q_OBJECT
public:
    explicit BottomBarButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A bar pop-up (or pull-down) button: its own image, the arrows at the right, the menu on press.
class BottomBarPopUpButton : public QToolButton
{
    Q_OBJECT
public:
    BottomBarPopUpButton(const QRect &frame, bool pullsDown, QWidget *parent = nullptr);
    bool pullsDown() const { return m_pullsDown; }
    QIcon image() const { return m_image; }
    void setImage(const QIcon &image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pullsDown = false;
    QIcon m_image;
};
