#pragma once

// A bar inside a window's content that shows the actions of a window's tool bar as its own row
// of buttons: in the tool bar's order, enabled as their actions are, the selected and checked ones
// on, and the buttons that do not fit behind an overflow pull-down at the right end. It follows
// the tool bar's saved configuration in the user defaults ("NSToolbar Configuration <id>") and a
// tool bar replaced in its window. Three display modes: icon and label, icon only, label only.
//
// Spaces are actions named kToolbarSpaceItemIdentifier or kToolbarFlexibleSpaceItemIdentifier
// (AddToolbarSpace adds one); a tool bar's identifier is its object name; its selected item is
// the identifier in its "selectedItemIdentifier" property.

#include "ui/controls/ToolbarLayout.h"

#include <QMainWindow>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

class PullDownButton;
class QAction;
class ToolbarButton;
class ToolbarView;

extern const char *const kToolbarSpaceItemIdentifier;
extern const char *const kToolbarFlexibleSpaceItemIdentifier;
// Adds a fixed or flexible space to a tool bar, seen as such by the in-window bar.
QAction *AddToolbarSpace(QToolBar *toolbar, bool flexible);

// Every operation is optional: the defaults leave hiding and the display mode to the view.
class ToolbarViewDelegate
{
public:
    virtual ~ToolbarViewDelegate() = default;
    virtual void toolBarViewWillHide(ToolbarView *) {}
    virtual void toolBarViewWillUnhide(ToolbarView *) {}
    // Answers whether the delegate decides the hidden state; sets *hidden when it does.
    virtual bool hideToolbarView(bool *hidden)
    {
        Q_UNUSED(hidden);
        return false;
    }
    virtual void toolBarViewDisplayModeWillChange(ToolbarView *, quint64) {}
    virtual void toolBarViewDisplayModeDidChange(ToolbarView *, quint64) {}
    // Answers whether the delegate decides the display mode; sets *mode when it does.
    virtual bool displayModeOfToolBarView(ToolbarView *, quint64 *mode)
    {
        Q_UNUSED(mode);
        return false;
    }
};

class ToolbarView : public QWidget
{
    Q_OBJECT
public:
    enum DisplayMode : quint64 { DefaultMode = 0, IconAndLabel = 1, IconOnly = 2, LabelOnly = 3 };

    explicit ToolbarView(QWidget *parent = nullptr);
    // Mirrors the tool bar of window, in that tool bar's display mode.
    explicit ToolbarView(QMainWindow *window, QWidget *parent = nullptr);
    ~ToolbarView() override;

    QMainWindow *toolbarWindow() const { return m_toolbarWindow; }
    void setToolbarWindow(QMainWindow *window);
    QToolBar *toolbar() const { return m_toolbar; }
    void setToolbar(QToolBar *toolbar);
    ToolbarViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(ToolbarViewDelegate *delegate);

    quint64 displayMode();
    void setDisplayMode(quint64 mode);
    // Records the hidden flag; the view stays visible as a 16-point strip.
    void setToolbarHidden(bool hidden);
    bool isToolbarHidden();
    void toggleToolbarView();
    void setDisplayModeIconAndLabel();

    double toolbarHeight(quint64 mode);
    static Qt::ToolButtonStyle toolbarImagePosition(quint64 mode);
    void updateFrame();

    void buttonPrepare();
    void refreshButton();
    void repositionButton();

    // The row: buttons, and nullptr for a space entry.
    QList<ToolbarButton *> buttons() const;
    PullDownButton *overflowButton() const { return m_moreButton; }
    QSizeF minSize() const { return m_minSize; }
    QSize sizeHint() const override { return QSize(int(m_minSize.width()), minimumHeight()); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RowEntry
    {
        ToolbarButton *button = nullptr;
        ToolbarRowEntry::Kind kind = ToolbarRowEntry::Button;
        QAction *action = nullptr;
    };
    void setup();
    void configurationChanged(const QString &key);
    void takeCustomView(ToolbarButton *button, QAction *action, QWidget *view);
    void giveBackCustomViews();
    QString configurationKey() const;

    QPointer<QToolBar> m_toolbar;
    QPointer<QMainWindow> m_toolbarWindow;
    QList<RowEntry> m_row;
    quint64 m_displayMode = IconAndLabel;
    PullDownButton *m_moreButton = nullptr;
    bool m_isHidingToolbar = false;
    QSizeF m_minSize;
    ToolbarViewDelegate *m_delegate = nullptr;
    quint64 m_defaultsObserver = 0;
    // Custom views moved into the row, with their tool bar actions.
    struct BorrowedView
    {
        QPointer<QWidget> view;
        QPointer<QAction> action;
    };
    QList<BorrowedView> m_borrowedViews;
    bool m_givingBack = false;
};
