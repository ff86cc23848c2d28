#pragma once

// A row of label-colour cells under a title, meant as the view of a menu item: an optional Clear
// cell, an optional Default cell, seven fixed colours and an optional Other cell. The cell under the
// mouse is lit and named in the footer, the cell of the selected colour is outlined; a click reports
// the cell to the owner and closes the enclosing menu. The picker never changes its own colour.

#include <QString>
#include <QWidget>
#include <functional>
#include <limits>

class QColor;

// A colour as exact components (0..1); the clear colour is (0, 0, 0, 0).
struct PickerColor
{
    double red = 0, green = 0, blue = 0, alpha = 0;
    static PickerColor clear() { return {}; }
    static PickerColor fromQColor(const QColor &color); // an invalid colour is clear
    QColor toQColor() const;
};

// Exact equality of every component, without tolerance.
bool NSEqualColors(const PickerColor &a, const PickerColor &b);

class MyColorPickerView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 NoCell = std::numeric_limits<qint64>::max();

    explicit MyColorPickerView(QWidget *parent = nullptr);

    QString title;
    PickerColor selectedColor{1, 1, 1, 1};
    bool hasClear = true, hasDefault = false, hasOther = false;
    // The owner's callbacks; an empty one is not sent.
    std::function<void(MyColorPickerView *, const PickerColor &)> didSelectColor;
    std::function<void(MyColorPickerView *)> didSelectClearColor, didSelectDefaultColor, didSelectOtherColor;

    void resetTrackedColorCellID() { m_trackedColorCellID = NoCell; }
    qint64 trackedColorCellID() const { return m_trackedColorCellID; }
    void titleRect(QRectF *title, QRectF *body, QRectF *footer) const;
    int numberOfColorCells() const;
    qint64 colorCellIDAtIndex(int index) const;
    qint64 indexOfColorCellID(qint64 id) const;
    qint64 selectedColorCellID() const;
    QRectF rectForColorCellID(qint64 id) const;
    PickerColor colorForColorCellID(qint64 id) const;
    static QString nameForColorCellID(qint64 id);
    // The footer text: the tracked cell's name in quotation marks, or empty.
    QString footerText() const;
    // A click at a point in the view: reports the cell hit, then closes the enclosing menu.
    void clickAt(const QPointF &point);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    qint64 cellAt(const QPointF &point) const;
    qint64 m_trackedColorCellID = NoCell;
};
