#pragma once

#include <QAbstractButton>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QTimer;
class TBXTabBarControl;
class TBXTabBarScrollControl;

// A scroll button of the strip: a click fires on release; holding fires after 0.5 s, then every
// 20 ms until release.
class TBXScrollButton : public QAbstractButton
{
    Q_OBJECT
public:
    TBXScrollButton(bool isLeft, QWidget *parent = nullptr);

    bool isLeft() const { return m_isLeft; }
    static constexpr int kHoldDelayMs = 500;
    static constexpr int kRepeatIntervalMs = 20;

signals:
    void fired();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void mouseDownTimeUp();
    void fireAction();

    bool m_isLeft;
    bool m_down = false;
    bool m_hover = false;
    QPixmap m_image;
    QPixmap m_pressedImage;
    QTimer *m_mouseDownTimer;
    QTimer *m_actionTimer;
};

// The chevron at the right end of the strip that pops up the menu of all tabs.
class TBXScrollListButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TBXScrollListButton(QWidget *parent = nullptr);

    QMenu *scrollListMenu() const { return m_menu; }
    void setScrollListMenu(QMenu *menu) { m_menu = menu; }
    QPixmap image() const { return m_down ? m_pressedImage : m_image; }
    // Opens the menu at the chevron's bottom-right corner.
    void popUpMenu();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showPressed(bool down);

    QPixmap m_image;
    QPixmap m_pressedImage;
    QPointer<QMenu> m_menu;
    bool m_down = false;
};

// Shades an edge of the visible strip behind which tabs are hidden.
class TBXTabBarScrollControlShadow : public QWidget
{
    Q_OBJECT
public:
    explicit TBXTabBarScrollControlShadow(TBXTabBarScrollControl *controlView);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TBXTabBarScrollControl *m_controlView;
};

// The 24-high container of the strip: left scroll button (16), the visible part of the strip, right
// scroll button (16), list button (20). The scroll buttons are there only while the strip is wider
// than its visible part.
class TBXTabBarScrollControl : public QWidget
{
    Q_OBJECT
public:
    explicit TBXTabBarScrollControl(QWidget *parent = nullptr);

    void setDocumentView(TBXTabBarControl *strip);
    TBXTabBarControl *documentView() const { return m_strip; }
    QWidget *contentView() const { return m_contentView; }
    TBXScrollButton *leftButton() const { return m_scrollLeftButton; }
    TBXScrollButton *rightButton() const { return m_scrollRightButton; }
    TBXScrollListButton *listButton() const { return m_scrollListButton; }

    void setLeftButtonEnabled(bool enabled);
    void setRightButtonEnabled(bool enabled);
    void setScrollListMenu(QMenu *menu);

    // Lays the buttons and the content area out.
    void tile();
    // The x of the strip shown at the content area's left edge.
    double visibleX() const { return m_visibleX; }
    void scrollToX(double x);

signals:
    void leftButtonClicked();
    void rightButtonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    TBXScrollButton *m_scrollLeftButton;
    TBXScrollButton *m_scrollRightButton;
    TBXScrollListButton *m_scrollListButton;
    QWidget *m_contentView;
    TBXTabBarScrollControlShadow *m_shadowView;
    QPointer<TBXTabBarControl> m_strip;
    double m_visibleX = 0;
};
