#pragma once

// A button that acts on a short click and pops up its menu when held for more than half a second
// or dragged out of; and borderless image segmented controls.

#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

class QMenu;

// The arrow image "arrowdown" (7 by 5).
QPixmap PullDownArrowImage();
// Tool-bar look: the image with the arrow to its right, 1 point above the bottom edge; the arrow's
// height is limited to the image's.
QSize ToolbarImageWithArrowSize(const QSize &image, const QSize &arrow);
QRect ToolbarArrowRect(const QSize &image, const QSize &arrow);

class PullDownButton : public QToolButton
{
    Q_OBJECT
public:
    explicit PullDownButton(QWidget *parent = nullptr);

    bool isPullDownEnabled() const { return m_pullDownEnabled; }
    void setPullDownEnabled(bool enabled) { m_pullDownEnabled = enabled; }
    bool isUsedInToolbar() const { return m_usedInToolbar; }
    void setUsedInToolbar(bool used) { m_usedInToolbar = used; }
    bool isUsedInButton() const { return m_usedInButton; }
    void setUsedInButton(bool used) { m_usedInButton = used; }
    // The pull-down menu (the button's own menu).
    QMenu *pullDownMenu() const { return m_menu; }
    void setPullDownMenu(QMenu *menu) { m_menu = menu; }
    bool isMenuShown() const { return m_menuShown; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void menuWillPopUp();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Tool-bar look without an image shown: the arrow goes right of the text.
    bool isTextOnlyPullDown() const;
    void _pullMenu();
    bool tracking() const { return m_holdTimer.isActive() || m_tracking; }

    bool m_pullDownEnabled = false;
    bool m_usedInToolbar = false;
    bool m_usedInButton = false;
    bool m_tracking = false;
    bool m_menuShown = false;
    QMenu *m_menu = nullptr;
    QTimer m_holdTimer;
    static constexpr int kTextArrowGap = 4;
};

// Where each segment of a K11SegmentedControl goes and how opaque its image is.
struct SegmentPlacement
{
    int x = 0;
    int width = 0;
    double opacity = 1.0;
    bool separatorBefore = false;
};
struct SegmentSpec
{
    int width = 0; // 0: image width + 20
    int imageWidth = 0;
    // A segment without an image is 20 wide whatever its width.
    bool hasImage = false;
    bool enabled = true;
};
QList<SegmentPlacement> K11SegmentLayout(const QList<SegmentSpec> &segments, int selected);

class K11SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    explicit K11SegmentedControl(QWidget *parent = nullptr);

    int segmentCount() const { return int(m_segments.size()); }
    void setSegmentCount(int count);
    void setImage(const QImage &image, int segment);
    QImage imageForSegment(int segment) const { return m_segments.value(segment).image; }
    void setLabel(const QString &label, int segment);
    QString labelForSegment(int segment) const { return m_segments.value(segment).label; }
    void setToolTip(const QString &toolTip, int segment);
    QString toolTipForSegment(int segment) const { return m_segments.value(segment).toolTip; }
    void setWidth(int width, int segment);
    void setEnabled(bool enabled, int segment);
    virtual bool isEnabledForSegment(int segment) const;
    int selectedSegment() const { return m_selected; }
    void setSelectedSegment(int segment);
    void sizeToFit();
    QList<SegmentPlacement> placements() const;
    QSize sizeHint() const override;

signals:
    // A click on an enabled segment selected it.
    void segmentActivated(int segment);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Segment
    {
        QImage image;
        QString label, toolTip;
        int width = 0;
        bool enabled = true;
    };
    int segmentAt(int x) const;
    QList<Segment> m_segments;
    int m_selected = -1;
};

// The same control whose segment -1 counts as disabled.
class PullDownSegmentedControl : public K11SegmentedControl
{
    Q_OBJECT
public:
    using K11SegmentedControl::K11SegmentedControl;
    bool isEnabledForSegment(int segment) const override;
};
