#pragma once

// The main window's first tab: the object list with its bottom bar (object buttons that change with
// the listed kind, a search field that slides open) and the tab's answers for the main window
// controller that owns it. The home button stands for the tab left of the tab strip; the
// new-query button sits beside every strip.

#include "ui/tabs/KRVTabViewItem.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <utility>

class PullDownButton;
class QLabel;
class QMenu;
class QPropertyAnimation;

// What the object-list tab needs of the main window controller.
class KorvaneMainTabOwner
{
public:
    virtual ~KorvaneMainTabOwner() = default;
    virtual int selectedType() const = 0;
    // The server type of the tree's selected connection; 0 when no connection is selected.
    virtual int selectedServerType() const = 0;
    virtual QString statusString() const = 0;
    virtual void ObjectLeftSegmentedControlAction(QObject *sender) = 0;
    virtual void ObjectRightSegmentedControlAction(QObject *sender) = 0;
    virtual void ObjectRefreshSegmentedControlAction(QObject *sender) = 0;
    virtual void ToggleObjectInformation(QObject *sender) = 0;
    // The search field's text changed; "Reset" when the tab emptied it.
    virtual void controlTextDidChange(const QString &name, QLineEdit *field) = 0;
};

// One place of the bottom bar's row: a button by its key, a flexible space or a 24-point space.
struct BottomBarEntry
{
    enum Kind { Button, Flexible, Space };
    Kind kind = Button;
    QString key;
    bool operator==(const BottomBarEntry &) const = default;
};

// The row for the listed object type id (none: the bar stays empty). selectedServerType is 0
// when no connection is selected; withController NO gives the row with the plain add button.
QList<BottomBarEntry> BottomBarRowForType(int typeId, bool withController, int selectedServerType);
// The x position of each button of the row (in row order), with the right group against W. A bar
// too narrow for the row drops buttons rather than overlap them: kBottomBarButtonDropped for those.
inline constexpr int kBottomBarButtonDropped = -1;
QList<int> BottomBarButtonPositions(const QList<BottomBarEntry> &row, const QList<int> &buttonWidths, int W);

// identifier: the main window controller (the object the tab stands for); not closable, not
// draggable.
class KorvaneMainTabViewItem : public KRVTabViewItem
{
    Q_OBJECT
public:
    KorvaneMainTabViewItem(KorvaneMainTabOwner *owner, QObject *identifier, QObject *parent = nullptr);
    ~KorvaneMainTabViewItem() override;

    QString tabTitle() const override;
    QString tabWindowTitle() const override;
    QString statusString() const override;
    QIcon tabIcon() const override { return QIcon(); }

    QWidget *bottomBar() const { return m_bottomBar; }
    QWidget *bottomBarButtonWithKey(const QString &key) const;
    QList<BottomBarEntry> bottomBarButtonShown() const;
    // Rebuilds the row for the listed kind; callable from any thread (runs on the main one).
    void bottomBarButtonPrepare();
    void updateBottomBarButtonPosition();
    QLineEdit *outletSearchField() const { return search_searchField; }
    QLabel *outletStatusBar() const { return txf_statusBar; }
    bool isSearchOpen() const;

public slots:
    void ibactionToggleSearch();
    void ibactionSearchClear();
    // The owner's status text changed: announced again as the tab's.
    void ownerStatusStringDidChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _bottomBarButtonPrepare();
    // Every button of the bar by its key.
    QList<std::pair<QString, QWidget *>> bottomBarButtons() const;
    QToolButton *makeButton(const QString &key, const QString &titleKey, const QString &pictureName,
                            const QString &toolTipKey);
    void animateSearchContainer(int width, bool showField);

    KorvaneMainTabOwner *m_owner;
    QPointer<QWidget> m_bottomBar;
    QWidget *view_bottomControlBar;
    QWidget *view_bottomSearchContainer;
    QToolButton *btn_search;
    QLineEdit *search_searchField;
    QToolButton *btn_searchClear;
    QPointer<QLabel> txf_statusBar;
    QToolButton *btn_add, *btn_remove, *btn_edit, *btn_open, *btn_import, *btn_export, *btn_refresh,
        *btn_moreInfo, *btn_schedule, *btn_execute, *btn_purge, *btn_flashback;
    PullDownButton *btn_addWithArrow;
    QMenu *m_addMenu;
    QPropertyAnimation *m_searchAnimation = nullptr;
};

// The button left of the main window's tab strip that stands for the object-list tab.
class TabControlMainTabButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TabControlMainTabButton(QWidget *parent = nullptr);
    // The background grey of the button's state (on/off) in a main (active) window or not.
    static QColor backgroundColor(bool on, bool mainWindow);
    bool isMouseEntered() const { return _mouseEntered; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool _mouseEntered = false;
};
