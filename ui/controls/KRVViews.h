#pragma once

// Small views, cells and controls the windows place: an icon-before-text list cell, image views
// that act as buttons or show round pictures, a colour view, a thin-divider split, a tab view driven
// by a segmented control, a trackless scroller, separator rows, a link-like button and the grey
// border functions.

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QRectF>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QWidget>

class K11SegmentedControl;
class QMenu;
class QPainter;

// List cell with an icon before its text (the icon is the item's decoration).
class KRVImageAndTextCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // 3 points in, vertically centred; the empty rectangle without an image.
    static QRect imageFrameForCellFrame(const QRect &cellFrame, const QSize &imageSize);
    // The width a cell needs beyond its text: image width + 13, or 13 without an image.
    static int extraCellWidth(const QSize &imageSize);
    // Where the text, and before it a check box, stand: after the image's strip and 5 in.
    static QRect textFrameForCellFrame(const QRect &cellFrame, const QSize &imageSize);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    // A click on the check box where it is drawn ticks it.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

// An image view that acts as a button: a click sends clicked(), a right click shows its menu.
class KRVImageView : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    QMenu *rightClickMenu() const { return m_rightClickMenu; }
    void setRightClickMenu(QMenu *menu) { m_rightClickMenu = menu; }
    bool shouldChangeCursor() const { return m_shouldChangeCursor; }
    void setShouldChangeCursor(bool change);
    // Scales the image to the view's size and turns the pointing-hand cursor on.
    virtual void setImage(const QImage &image);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    QImage scaledToView(const QImage &image) const;

private:
    QMenu *m_rightClickMenu = nullptr;
    bool m_shouldChangeCursor = false;
};

// Round pictures: the scaled image with corners of half its height.
class KRVRoundedImageView : public KRVImageView
{
    Q_OBJECT
public:
    using KRVImageView::KRVImageView;
    void setImage(const QImage &image) override;
};

// This platform has no translucent material: a plain view.
class KRVVisualEffectView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class KRVColorView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(
        QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
public:
    using QWidget::QWidget;
    QColor backgroundColor() const { return m_bgColor; }
    void setBackgroundColor(const QColor &color);

signals:
    void backgroundColorChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_bgColor;
};

// A split with a 1-point divider in light grey (215/255).
class KRVSplitView : public QSplitter
{
    Q_OBJECT
public:
    explicit KRVSplitView(QWidget *parent = nullptr);
    double dividerThickness() const { return m_dividerThickness; }
    void setDividerThickness(double thickness);

protected:
    QSplitterHandle *createHandle() override;

private:
    double m_dividerThickness = 1.0;
};

class KRVTabView;

// What a tab view tells the one object that follows its pages; each answer has a neutral default.
class KRVTabViewDelegate
{
public:
    virtual ~KRVTabViewDelegate() = default;
    virtual bool tabViewShouldSelectTabViewItem(KRVTabView *tabView, int index)
    {
        Q_UNUSED(tabView);
        Q_UNUSED(index);
        return true;
    }
    virtual void tabViewWillSelectTabViewItem(KRVTabView *tabView, int index)
    {
        Q_UNUSED(tabView);
        Q_UNUSED(index);
    }
    virtual void tabViewDidSelectTabViewItem(KRVTabView *tabView, int index)
    {
        Q_UNUSED(tabView);
        Q_UNUSED(index);
    }
    virtual void tabViewDidChangeNumberOfTabViewItems(KRVTabView *tabView) { Q_UNUSED(tabView); }
};

// Labelled pages, one shown at a time. A page change asks the delegate first and tells it before
// and after; its segmented control, when set, picks the page of the same index.
class KRVTabView : public QStackedWidget
{
    Q_OBJECT
public:
    using QStackedWidget::QStackedWidget;
    int addTabViewItem(QWidget *page, const QString &label);
    // Puts a page (back) at a place among the others.
    int insertTabViewItem(int index, QWidget *page, const QString &label);
    // Takes the page out without deleting it.
    void removeTabViewItem(int index);
    int numberOfTabViewItems() const { return count(); }
    QString labelAt(int index) const { return m_labels.value(index); }
    void setLabel(int index, const QString &label);
    // False when the index is out of range or the delegate refused.
    bool selectTabViewItemAtIndex(int index);
    KRVTabViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(KRVTabViewDelegate *delegate) { m_delegate = delegate; }
    K11SegmentedControl *tabControl() const { return m_tabControl; }
    void setTabControl(K11SegmentedControl *control);
    // One segment per page, labelled and selected as the pages are.
    void refreshTabControl();

private:
    K11SegmentedControl *m_tabControl = nullptr;
    KRVTabViewDelegate *m_delegate = nullptr;
    QStringList m_labels;
};

// A scroller that shows its knob without a track.
class KRVScroller : public QScrollBar
{
    Q_OBJECT
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The separators a row draws: a top line over the whole width, a bottom line inset by 5.
class KRVSeparatorContainingTableRowView
{
public:
    void setDrawTopSeparator(bool draw) { drawTopSeparator = draw; }
    void setDrawBottomSeparator(bool draw) { drawBottomSeparator = draw; }
    QList<QRectF> separatorRects(const QSizeF &row) const;
    void drawSeparatorInRect(QPainter &painter, const QRectF &row) const;

    bool drawTopSeparator = false;
    bool drawBottomSeparator = false;
};

// A flat button whose title is underlined under the pointer.
class HoverUnderlinedButton : public QPushButton
{
    Q_OBJECT
public:
    explicit HoverUnderlinedButton(QWidget *parent = nullptr);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

// Edge bits of the border functions: 1 left, 2 right, 4 top, 8 bottom (in widget coordinates).
struct BorderEdgeLine
{
    QRectF line;
    double grey;
};
// The 1-point edge lines in drawing order (left, top, bottom, right) and the inner rectangle left.
QList<BorderEdgeLine> BorderEdgeLines(const QRectF &rect, quint64 edges, bool divider, QRectF *inner);
// Draw the grey edges and answer the inner rectangle; the bottom edge of DrawBorder is darker.
QRectF DrawBorder(QPainter *painter, const QRectF &rect, quint64 edges);
QRectF DrawDividerBorder(QPainter *painter, const QRectF &rect, quint64 edges);
