#pragma once

// A box showing how a whole is divided: a rounded bar filled from the left with one coloured segment
// per item, a centred quota text under it, and a legend of the items (colour swatch, label, extra
// label) in columns as wide as their texts are long relative to each other, or in one-line rows.

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>
#include <optional>

class QLabel;

// One item given by the caller.
struct KRVPercentageBarColorItem
{
    QColor color;
    double proportion = 0; // the segment's fraction of the whole bar
    QString labelString;
    QString labelExtraString;
    static KRVPercentageBarColorItem itemWithColor(const QColor &color, double proportion,
                                                   const QString &string, const QString &extraString)
    {
        return {color, proportion, string, extraString};
    }
};

// One segment of the bar: its colour and its width as a fraction of the bar (single precision).
struct KRVPercentageBarSegment
{
    QColor color;
    float proportion = 0;
    bool operator==(const KRVPercentageBarSegment &) const = default;
};

// The segments of the items in their order; two items of one colour each keep their own proportion.
QList<KRVPercentageBarSegment> KRVPercentageBarSegments(const QList<KRVPercentageBarColorItem> &items);
// The segments' rectangles from the left, not clamped (the outline clips what runs past the end).
QList<QRectF> KRVPercentageBarSegmentRects(const QList<KRVPercentageBarSegment> &segments,
                                           const QSizeF &frame);
// The outline's rectangle: half-point coordinates inside the whole part of the frame size.
QRectF KRVPercentageBarOutlineRect(const QSizeF &frame);
// The widths of the two-line legend's columns filling the width: each column is the next one times
// the ratio of their longer texts' character counts (1 when the next one's texts are empty).
QList<double> KRVPercentageBarLegendWidths(const QList<KRVPercentageBarColorItem> &items, double width);

// The bar: disabled (half-transparent black) until it is given segments.
class KRVPercentageBar : public QWidget
{
    Q_OBJECT
public:
    explicit KRVPercentageBar(QWidget *parent = nullptr);
    bool drawBackgroundGradient() const { return m_drawBackgroundGradient; }
    void setDrawBackgroundGradient(bool draws);
    QList<KRVPercentageBarSegment> segments() const { return m_segments; }
    void setSegments(const QList<KRVPercentageBarSegment> &segments);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_drawBackgroundGradient = false;
    QList<KRVPercentageBarSegment> m_segments;
};

// A legend entry: the 10 by 10 swatch, the label and the extra label, on two lines or on one line
// with the extra label ending at 90 per cent of the parent view's width.
class KRVPercentageBarLabel : public QWidget
{
    Q_OBJECT
public:
    KRVPercentageBarLabel(const QColor &color, const QString &string, const QString &extraString,
                          QWidget *parentView = nullptr, QWidget *parent = nullptr);
    QString string() const { return m_string; }
    QString extraString() const { return m_extraString; }
    bool isInOneLine() const { return m_parentView != nullptr; }
    // The width its two-line texts take, the swatch before them included.
    double textWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QString m_string;
    QString m_extraString;
    QWidget *m_parentView = nullptr;
};

class KRVPercentageBarBox : public QFrame
{
    Q_OBJECT
public:
    explicit KRVPercentageBarBox(QWidget *parent = nullptr);

    void setItems(const std::optional<QList<KRVPercentageBarColorItem>> &items);
    void setItems(const std::optional<QList<KRVPercentageBarColorItem>> &items, bool isVertical);
    QLabel *quotaLabel() const { return m_quotaLabel; }
    KRVPercentageBar *bar() const { return m_bar; }
    QWidget *labelListView() const { return m_labelListView; }
    QList<KRVPercentageBarLabel *> legendEntries() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOutLegend();

    QLabel *m_quotaLabel = nullptr;
    KRVPercentageBar *m_bar = nullptr;
    QWidget *m_labelListView = nullptr;
    QList<KRVPercentageBarColorItem> m_items;
    bool m_isVertical = false;
};
