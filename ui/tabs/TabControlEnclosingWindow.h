#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPointer>

class TabControlView;

// The window class of every tab window. It holds the window's tab control view, a 24-high status
// bar along the bottom of secondary windows, the application menus in its menu bar, and switches
// tabs from the keyboard: Ctrl+Shift+{ and } everywhere, Ctrl+Shift+Left and Right except while
// typing in a text field or editor. Once closing it takes no more input.
class TabControlEnclosingWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit TabControlEnclosingWindow(QWidget *parent = nullptr);
    ~TabControlEnclosingWindow() override;

    TabControlView *tabControlView() const { return m_tabControlView; }
    void setTabControlView(TabControlView *view);
    QLabel *tabStatusBar() const { return m_tabStatusBar; }
    void setTabStatusBar(QLabel *bar) { m_tabStatusBar = bar; }
    bool acceptEvent() const { return m_acceptEvent; }
    void setAcceptEvent(bool accept) { m_acceptEvent = accept; }
    // The area the tab control view fills (above the status bar).
    QWidget *contentView() const { return m_contentView; }

    void showStatusBar(bool show);
    bool isStatusBarShown() const;
    void updateStatus(const QString &status);

    // Shows or hides the window's toolbars and posts
    // "TabControlEnclosingWindowToggleToolbarShownNotification"; not offered in full screen.
    bool canToggleToolbarShown() const { return !isFullScreen(); }
    void toggleToolbarShown();

    // Puts the application menus into this window's menu bar again.
    void installMainMenu();

    static constexpr int kStatusBarHeight = 24;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutContent();
    bool handleKey(QObject *target, QKeyEvent *event);

    QPointer<TabControlView> m_tabControlView;
    QPointer<QLabel> m_tabStatusBar;
    QWidget *m_contentView;
    bool m_acceptEvent = true;
    bool m_statusBarShown = false;
};

// True when Ctrl+Shift with an arrow key belongs to the focused widget (text fields and editors).
bool TabArrowKeysBelongToWidget(const QObject *focus);
