#pragma once

// Small appearance classes: a borderless button painting a gradient chosen by its state and by
// whether its window is active, a borderless button for template images, an overlay scroller that
// takes no width, a scroller in the light look, and a hiding that moves a view far off to the left.

#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <array>

class MyGradient;

// Edge bits of a gradient button: 1 left, 2 the edge at the largest y, 4 right, 8 the smallest y.
// The lines in drawing order (right, left, largest y, smallest y).
QList<QLineF> KRVGradientButtonEdgeLines(const QRectF &bounds, qint64 edgeFlag);
// The gradient of a state (1 on, -1 mixed, else off) from the three slots; empty slots fall back
// to slot 0.
const MyGradient *KRVGradientButtonGradient(const std::array<const MyGradient *, 3> &gradients, int state);

class KRVGradientButton : public QPushButton
{
    Q_OBJECT
public:
    explicit KRVGradientButton(QWidget *parent = nullptr);

    // States -1 (mixed), 0 and 1 only; the gradients belong to the caller and must outlive the button.
    void setGradient(const MyGradient *gradient, int state);
    void setNonMainWindowGradient(const MyGradient *gradient, int state);
    double gradientAngle() const { return m_gradientAngle; }
    void setGradientAngle(double angle);
    qint64 edgeFlag() const { return m_edgeFlag; }
    void setEdgeFlag(qint64 flag);
    QColor edgeColor() const { return m_edgeColor; }
    void setEdgeColor(const QColor &color);
    // The button's state: 1 on, 0 off, -1 mixed; a checkable button answers its checked state.
    int state() const;
    void setMixedState(bool mixed);
    // The gradient the button paints now (the active-window slots while its window is active).
    const MyGradient *currentGradient() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::array<const MyGradient *, 3> m_gradient{};
    std::array<const MyGradient *, 3> m_nonMainWindowGradient{};
    double m_gradientAngle = 0;
    qint64 m_edgeFlag = 0;
    QColor m_edgeColor = Qt::black;
    bool m_mixed = false;
};

// A borderless button for template images, in the 11-point system font.
class TemplateButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TemplateButton(QWidget *parent = nullptr);
    void setup();
};

// An overlay scroller that draws neither knob nor track and takes no width; it still scrolls.
class TransparentScroller : public QScrollBar
{
    Q_OBJECT
public:
    explicit TransparentScroller(Qt::Orientation orientation, QWidget *parent = nullptr);
    static int scrollerWidth() { return 0; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A scroller that keeps the light look whatever the surrounding style.
class NormalScroller : public QScrollBar
{
    Q_OBJECT
public:
    explicit NormalScroller(Qt::Orientation orientation, QWidget *parent = nullptr);
};

// Hiding by moving the view 2^20 points to the left: hidden exactly when its x is negative.
constexpr int kProgramaticHidingOffset = 1 << 20;
bool isProgramaticallyHidden(const QWidget *view);
void setProgramaticallyHidden(QWidget *view, bool hidden);

// A plain container view; Qt's coordinates already run top-down.
class NSFlippedView : public QWidget
{
public:
    using QWidget::QWidget;
};
