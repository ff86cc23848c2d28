/*
 * Builds the object list's bottom bar and keeps its buttons in step with the owner's selected
 * type; it also paints the strip's home button. The row is not stored: one function picks its
 * entries from the type id, a second turns entries and button widths into x positions, and the tab
 * item asks both again on a prepare or a resize. The widgets are made once in the constructor and
 * later just shown, hidden and moved. Clicks and search text go back to the owner, a raw pointer
 * that may be null but must otherwise stay valid while the tab is in use.
 */
#include "ui/tabs/KorvaneMainTabViewItem.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "platform/Localized.h"
#include "platform/MainBundle.h"
#include "platform/MainThread.h"
#include "ui/controls/BorderView.h"
#include "ui/controls/OwnIcons.h"
#include "ui/controls/PullDownButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace {

BottomBarEntry B(const char *key)
{
    return {BottomBarEntry::Button, QString::fromLatin1(key)};
}
const BottomBarEntry kFlexible{BottomBarEntry::Flexible, {}};
const BottomBarEntry kSpace{BottomBarEntry::Space, {}};

bool In(int id, std::initializer_list<int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

constexpr int kFixedSpace = 24;
constexpr int kSearchOpenWidth = 150;

} // namespace

// The tests run from top to bottom and the first match wins. Without a controller the type is not
// looked at, so the plain row comes back even for an id that would otherwise give an empty one.
QList<BottomBarEntry> BottomBarRowForType(int typeId, bool withController, int selectedServerType)
{
    if (!withController)
        return {B("add"), B("remove"), B("edit"), kFlexible, B("refresh"), B("more info")};
    if (In(typeId, {1, 96})) {
        const bool pullDown =
            selectedServerType == kServerTypeOracle || selectedServerType == kServerTypePostgreSQL;
        return {pullDown ? B("addWithArrow") : B("add"),
                B("remove"),
                B("edit"),
                kFlexible,
                B("open"),
                B("import"),
                B("export"),
                kSpace,
                B("refresh"),
                B("more info")};
    }
    if (In(typeId, {4, 8, 56, 97, 100}))
        return {B("add"),    B("remove"), B("edit"),    kFlexible,     B("open"),
                B("export"), kSpace,      B("refresh"), B("more info")};
    if (In(typeId, {5, 6, 51, 98}))
        return {B("add"),     B("remove"), B("edit"),    kFlexible,
                B("execute"), kSpace,      B("refresh"), B("more info")};
    if (typeId == kTypeIdType)
        return {B("addWithArrow"), B("remove"), B("edit"), kFlexible, B("refresh"), B("more info")};
    if (In(typeId, {7,  19, 20, 21, 22, 24, 25, 32, 33,  34,  35,  41,  48,  49,
                    50, 53, 55, 57, 64, 70, 72, 99, 113, 114, 115, 116, 117, 144}))
        return {B("add"), B("remove"), B("edit"), kFlexible, B("refresh"), B("more info")};
    if (typeId == kTypeIdRecycleBin)
        return {B("flashback"), B("purge"), kFlexible, B("refresh"), B("more info")};
    return {};
}

// Places a row in two passes, the right group first, because the left one needs to know where to
// stop. For flashback, purge, flexible, refresh, more info at 50 each and W = 400, the right group
// lands at 350 and 300, the flexible space gets 400 - 200 = 200, and the left buttons stand at 0
// and 50. With W = 170 the right group takes 120 and 70; flashback still fits at 0, but purge
// would end at 100, past 70, and is dropped.
QList<int> BottomBarButtonPositions(const QList<BottomBarEntry> &row, const QList<int> &buttonWidths, int W)
{
    int flexibles = 0, fixed = 0, button = 0;
    // With no space in the row this stays -1: the whole row then belongs to the right group and
    // the left pass does nothing.
    qsizetype lastSpace = -1;
    for (qsizetype i = 0; i < row.size(); ++i) {
        switch (row[i].kind) {
        case BottomBarEntry::Flexible:
            ++flexibles;
            lastSpace = i;
            break;
        case BottomBarEntry::Space:
            fixed += kFixedSpace;
            lastSpace = i;
            break;
        case BottomBarEntry::Button:
            fixed += buttonWidths.value(button++);
            break;
        }
    }
    QList<int> positions(button, kBottomBarButtonDropped);
    // The right group: the buttons after the last space, from the right edge leftwards; one that
    // would begin left of the bar is dropped, and so are those left of it.
    int right = W;
    button = int(positions.size());
    for (qsizetype i = row.size() - 1; i > lastSpace; --i) {
        --button;
        if (right - buttonWidths.value(button) < 0)
            break;
        right -= buttonWidths.value(button);
        positions[button] = right;
    }
    // A bar narrower than its row gives the flexible spaces nothing rather than pulling the left
    // buttons over each other.
    const double flexibleWidth = flexibles > 0 ? std::max(0.0, double(W - fixed) / flexibles) : 0;
    // In a row with a second space this pass also covers the middle buttons. With eight buttons of
    // 50, one flexible and one fixed space and W = 600, open, import and export start at 326, 376
    // and 426, and the 24 after them ends at 500, where refresh begins.
    double x = 0;
    button = 0;
    for (qsizetype i = 0; i <= lastSpace && x < right; ++i) {
        switch (row[i].kind) {
        case BottomBarEntry::Flexible:
            x += flexibleWidth;
            break;
        case BottomBarEntry::Space:
            x += kFixedSpace;
            break;
        case BottomBarEntry::Button:
            // A left button that would reach into the right group is dropped with those after it.
            if (x + buttonWidths.value(button) > right)
                return positions;
            positions[button] = int(x);
            x += buttonWidths.value(button++);
            break;
        }
    }
    return positions;
}

// The owner has to be ready for questions here: the last step asks it for the selected type and
// server type to show the first row.
KorvaneMainTabViewItem::KorvaneMainTabViewItem(KorvaneMainTabOwner *owner, QObject *identifier,
                                               QObject *parent)
    : KRVTabViewItem(identifier, parent), m_owner(owner)
{
    setLabel(tabTitle());
    setCanClose(false);
    setCanDrag(false);
    auto *bar = new BorderView;
    bar->setSeamlessTextureAlpha(0.8);
    bar->setBorder(BorderTop);
    bar->setBorderColor(QColor(193, 193, 193));
    bar->setFixedHeight(46);
    m_bottomBar = bar;
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    // The buttons in this view are placed by hand, so the event filter is what moves them when the
    // view gets a new width.
    view_bottomControlBar = new QWidget;
    view_bottomControlBar->installEventFilter(this);
    layout->addWidget(view_bottomControlBar, 1);

    view_bottomSearchContainer = new QWidget;
    auto *searchLayout = new QHBoxLayout(view_bottomSearchContainer);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    btn_search = new QToolButton;
    btn_search->setIcon(OwnIcon(QStringLiteral("BB_Search")));
    btn_search->setAutoRaise(true);
    search_searchField = new QLineEdit;
    search_searchField->setClearButtonEnabled(false);
    search_searchField->hide();
    btn_searchClear = new QToolButton(search_searchField);
    btn_searchClear->setIcon(QApplication::style()->standardIcon(QStyle::SP_LineEditClearButton));
    btn_searchClear->setAutoRaise(true);
    btn_searchClear->setCursor(Qt::ArrowCursor);
    search_searchField->installEventFilter(this);
    searchLayout->addWidget(btn_search);
    searchLayout->addWidget(search_searchField);
    view_bottomSearchContainer->setFixedWidth(btn_search->sizeHint().width());
    layout->addWidget(view_bottomSearchContainer);
    txf_statusBar = new QLabel;
    txf_statusBar->setTextFormat(Qt::PlainText);
    txf_statusBar->hide();

    connect(btn_search, &QToolButton::clicked, this, &KorvaneMainTabViewItem::ibactionToggleSearch);
    connect(btn_searchClear, &QToolButton::clicked, this, &KorvaneMainTabViewItem::ibactionSearchClear);
    connect(search_searchField, &QLineEdit::textChanged, this, [this] {
        if (m_owner)
            m_owner->controlTextDidChange(QStringLiteral("NSControlTextDidChangeNotification"),
                                          search_searchField);
    });

    btn_add = makeButton("add", "add", "BB_Add", "objectaddbuttontooltip");
    btn_remove = makeButton("remove", "remove", "BB_Remove", "objectdeletebuttontooltip");
    btn_edit = makeButton("edit", "edit", "BB_Edit", "objecteditbuttontooltip");
    btn_open = makeButton("open", "open", "BB_Open", "objectopenbuttontooltip");
    btn_import = makeButton("import", "import", "BB_Import", "objectimportbuttontooltip");
    btn_export = makeButton("export", "export", "BB_Export", "objectexportbuttontooltip");
    btn_refresh = makeButton("refresh", "refresh", "BB_Refresh", "objectrefreshbuttontooltip");
    btn_moreInfo = makeButton("more info", "info", "BB_Info", "objectinfobuttontooltip");
    btn_schedule = makeButton("schedule", "schedule", "BB_Schedule", "objectschedulebuttontooltip");
    btn_execute = makeButton("execute", "execute", "BB_Execute", "objectexecutebuttontooltip");
    btn_purge = makeButton("purge", "purge", "BB_Purge", "objectpurgebuttontooltip");
    btn_flashback = makeButton("flashback", "flashback", "BB_Flashback", "objectflashbackbuttontooltip");
    btn_moreInfo->setCheckable(true);

    btn_addWithArrow = new PullDownButton(view_bottomControlBar);
    btn_addWithArrow->setText(Localized(QStringLiteral("add")));
    btn_addWithArrow->setIcon(btn_add->icon());
    btn_addWithArrow->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btn_addWithArrow->setAutoRaise(true);
    btn_addWithArrow->setPullDownEnabled(true);
    btn_addWithArrow->setUsedInToolbar(true);
    btn_addWithArrow->setToolTip(Localized(QStringLiteral("objectaddbuttontooltip")));
    QFont small = btn_addWithArrow->font();
    small.setPointSize(11);
    btn_addWithArrow->setFont(small);
    btn_addWithArrow->setFixedSize(btn_add->width() + 8, 42);
    btn_addWithArrow->setProperty("bottomBarKey", QStringLiteral("addWithArrow"));
    btn_addWithArrow->setFocusPolicy(Qt::NoFocus);
    m_addMenu = new QMenu;
    btn_addWithArrow->setPullDownMenu(m_addMenu);
    connect(btn_addWithArrow, &QToolButton::clicked, this, [this] {
        if (m_owner)
            m_owner->ObjectLeftSegmentedControlAction(btn_addWithArrow);
    });

    // Has to come last, since it walks bottomBarButtons() and so reads every button pointer set
    // above.
    bottomBarButtonPrepare();
}

KorvaneMainTabViewItem::~KorvaneMainTabViewItem()
{
    // Bar and label are held by QPointer, so they read as null here if their window has already
    // deleted them. If the bar lives on, Qt removes its connections to this item and the event
    // filter.
    delete m_addMenu;
    // The bar and the status label belong to the window that shows them; never placed, they are ours.
    if (m_bottomBar && !m_bottomBar->parent())
        delete m_bottomBar.data();
    if (txf_statusBar && !txf_statusBar->parent())
        delete txf_statusBar.data();
}

// Makes a hidden button under the control bar. The key decides which owner method a click reaches,
// and it must match the names in BottomBarRowForType() and bottomBarButtons().
QToolButton *KorvaneMainTabViewItem::makeButton(const QString &key, const QString &titleKey,
                                                const QString &pictureName, const QString &toolTipKey)
{
    auto *button = new QToolButton(view_bottomControlBar);
    button->setText(Localized(titleKey));
    button->setIcon(OwnIcon(pictureName));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setToolTip(Localized(toolTipKey));
    QFont small = button->font();
    small.setPointSize(11);
    button->setFont(small);
    button->setFixedHeight(42);
    button->setMinimumWidth(48);
    // Text, icon, font and minimum width are set by now, so this fixes the width that the position
    // pass later reads; no layout changes it.
    button->adjustSize();
    button->setProperty("bottomBarKey", key);
    // A press leaves the focus where it is, so the commands act on the view the user was in.
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    // Each button forwards to the controller with itself as sender.
    connect(button, &QToolButton::clicked, this, [this, button, key] {
        if (!m_owner)
            return;
        if (key == QLatin1String("refresh")) {
            m_owner->ObjectRefreshSegmentedControlAction(button);
        } else if (key == QLatin1String("more info")) {
            // Passes the tab item rather than the button, and returns before the reset below so
            // that the button keeps its checked state.
            m_owner->ToggleObjectInformation(this);
            return;
        } else if (key == QLatin1String("add") || key == QLatin1String("remove") ||
                   key == QLatin1String("edit") || key == QLatin1String("flashback") ||
                   key == QLatin1String("purge")) {
            m_owner->ObjectLeftSegmentedControlAction(button);
            if (key == QLatin1String("flashback") || key == QLatin1String("purge"))
                return;
        } else {
            m_owner->ObjectRightSegmentedControlAction(button);
        }
        button->setChecked(false);
    });
    return button;
}

QString KorvaneMainTabViewItem::tabTitle() const
{
    return Localized(QStringLiteral("objects"));
}

QString KorvaneMainTabViewItem::tabWindowTitle() const
{
    return MainBundle::displayName();
}

QString KorvaneMainTabViewItem::statusString() const
{
    return m_owner ? m_owner->statusString() : QString();
}

void KorvaneMainTabViewItem::ownerStatusStringDidChange()
{
    txf_statusBar->setText(statusString());
    emit statusStringChanged();
}

// Serves the lookup by key and also the sweep in updateBottomBarButtonPosition(); a button left
// out here could not be shown by its key.
QList<std::pair<QString, QWidget *>> KorvaneMainTabViewItem::bottomBarButtons() const
{
    return {{QStringLiteral("add"), btn_add},
            {QStringLiteral("addWithArrow"), btn_addWithArrow},
            {QStringLiteral("remove"), btn_remove},
            {QStringLiteral("edit"), btn_edit},
            {QStringLiteral("open"), btn_open},
            {QStringLiteral("import"), btn_import},
            {QStringLiteral("export"), btn_export},
            {QStringLiteral("refresh"), btn_refresh},
            {QStringLiteral("more info"), btn_moreInfo},
            {QStringLiteral("schedule"), btn_schedule},
            {QStringLiteral("execute"), btn_execute},
            {QStringLiteral("flashback"), btn_flashback},
            {QStringLiteral("purge"), btn_purge}};
}

QWidget *KorvaneMainTabViewItem::bottomBarButtonWithKey(const QString &key) const
{
    for (const auto &[name, button] : bottomBarButtons()) {
        if (key == name)
            return button;
    }
    return nullptr;
}

// Worked out anew on each call, so two calls can differ if the selection changed between them.
// Without an owner the arguments are 0 and false, which gives the plain row.
QList<BottomBarEntry> KorvaneMainTabViewItem::bottomBarButtonShown() const
{
    return BottomBarRowForType(m_owner ? m_owner->selectedType() : 0, m_owner != nullptr,
                               m_owner ? m_owner->selectedServerType() : 0);
}

void KorvaneMainTabViewItem::bottomBarButtonPrepare()
{
    RunOnMainThreadAndWait([this] { _bottomBarButtonPrepare(); });
}

// Shows the row's buttons without regard to space; the position pass at the end hides those that
// do not fit. It is called here because a new row brings no resize event of its own.
void KorvaneMainTabViewItem::_bottomBarButtonPrepare()
{
    for (QObject *child : view_bottomControlBar->children()) {
        if (auto *widget = qobject_cast<QWidget *>(child))
            widget->hide();
    }
    for (const BottomBarEntry &entry : bottomBarButtonShown()) {
        if (entry.kind == BottomBarEntry::Button) {
            if (QWidget *button = bottomBarButtonWithKey(entry.key))
                button->show();
        }
    }
    updateBottomBarButtonPosition();
}

// Lays the current row out for the view's present width. It fetches the row itself, as a resize
// calls it without a prepare.
void KorvaneMainTabViewItem::updateBottomBarButtonPosition()
{
    const QList<BottomBarEntry> row = bottomBarButtonShown();
    QList<QWidget *> buttons;
    QList<int> widths;
    for (const BottomBarEntry &entry : row) {
        if (entry.kind == BottomBarEntry::Button) {
            QWidget *button = bottomBarButtonWithKey(entry.key);
            // A missing button stays in the list as null with width 0, so that buttons, widths and
            // positions share one index.
            buttons << button;
            widths << (button ? button->width() : 0);
        }
    }
    // The row follows the selection (a pull-down Add only for some servers), which may have changed
    // since the bar was prepared: a button of another row never stays on, drawn over this row's.
    for (const auto &[key, button] : bottomBarButtons()) {
        if (button && !buttons.contains(button))
            button->hide();
    }
    const QList<int> positions = BottomBarButtonPositions(row, widths, view_bottomControlBar->width());
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (!buttons[i])
            continue;
        buttons[i]->setVisible(positions[i] != kBottomBarButtonDropped);
        // A dropped button is hidden, so its -1 is merely clamped to 0. The buttons are 42 high in
        // a bar of 46, which leaves 2 above and below.
        buttons[i]->move(std::max(positions[i], 0), 2);
    }
}

bool KorvaneMainTabViewItem::isSearchOpen() const
{
    return search_searchField->isVisible() || !btn_search->isVisible();
}

// Slides the container from its present width to the given one, with button and field both visible
// on the way; the end handler hides one of them. A slide broken off at 90 is followed by one that
// starts at 90, without a jump.
void KorvaneMainTabViewItem::animateSearchContainer(int width, bool showField)
{
    // An animation stopped before its end does not emit finished, so the old handler cannot hide
    // what the new slide is showing.
    if (m_searchAnimation)
        m_searchAnimation->stop();
    btn_search->show();
    search_searchField->show();
    m_searchAnimation = new QPropertyAnimation(view_bottomSearchContainer, "maximumWidth", this);
    m_searchAnimation->setDuration(200);
    m_searchAnimation->setStartValue(view_bottomSearchContainer->width());
    m_searchAnimation->setEndValue(width);
    // The property moves just the maximum; setFixedWidth() moves the minimum along, which would
    // otherwise hold the container at its old width while closing.
    connect(m_searchAnimation, &QPropertyAnimation::valueChanged, view_bottomSearchContainer,
            [this](const QVariant &value) { view_bottomSearchContainer->setFixedWidth(value.toInt()); });
    // At the end of the fade the faded one hides.
    connect(m_searchAnimation, &QPropertyAnimation::finished, this, [this, width, showField] {
        view_bottomSearchContainer->setFixedWidth(width);
        btn_search->setVisible(!showField);
        search_searchField->setVisible(showField);
        // DeleteWhenStopped frees the animation, so the pointer must not survive it, or the next
        // slide would call stop() on a deleted object.
        m_searchAnimation = nullptr;
        if (showField)
            search_searchField->setFocus();
    });
    m_searchAnimation->start(QAbstractAnimation::DeleteWhenStopped);
}

void KorvaneMainTabViewItem::ibactionToggleSearch()
{
    if (btn_search->isVisible() && !search_searchField->isVisible())
        animateSearchContainer(kSearchOpenWidth, true);
    search_searchField->setFocus();
}

// Works in two steps: with text in the field a click empties it and reports Reset, and the field
// stays open; a click on an empty field closes it.
void KorvaneMainTabViewItem::ibactionSearchClear()
{
    if (!search_searchField->text().isEmpty()) {
        // Blocked so that clear() does not also reach the owner as an ordinary text change through
        // textChanged.
        search_searchField->blockSignals(true);
        search_searchField->clear();
        search_searchField->blockSignals(false);
        if (m_owner)
            m_owner->controlTextDidChange(QStringLiteral("Reset"), search_searchField);
        return;
    }
    animateSearchContainer(btn_search->sizeHint().width(), false);
}

// Places by hand what no layout manages, once a watched widget has a new size. In a field 150 wide
// and 30 high the clear button goes to x = 126, y = 3.
bool KorvaneMainTabViewItem::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == view_bottomControlBar)
            updateBottomBarButtonPosition();
        else if (watched == search_searchField)
            btn_searchClear->setGeometry(search_searchField->width() - 24,
                                         (search_searchField->height() - 24) / 2, 24, 24);
    }
    return KRVTabViewItem::eventFilter(watched, event);
}

// The size comes from the hint once font and text are set, so a hint 60 wide gives a button 70
// wide; a later change of text would not resize it.
TabControlMainTabButton::TabControlMainTabButton(QWidget *parent) : QPushButton(parent)
{
    setCheckable(true);
    setFlat(true);
    QFont font(QStringLiteral("Helvetica Neue Medium"));
    font.setPointSize(11);
    setFont(font);
    setText(Localized(QStringLiteral("objects")));
    setToolTip(text());
    const QSize fitted = sizeHint();
    setFixedSize(fitted.width() + 10, 24);
}

QColor TabControlMainTabButton::backgroundColor(bool on, bool mainWindow)
{
    if (on)
        return mainWindow ? QColor(235, 235, 235) : QColor(246, 246, 246);
    return mainWindow ? QColor(217, 217, 217) : QColor(242, 242, 242);
}

// Paints the whole button without the base class, so the order counts: background, bottom line,
// text, and the hover tint on top.
void TabControlMainTabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool mainWindow = window() && window()->isActiveWindow();
    painter.fillRect(rect(), backgroundColor(isChecked(), mainWindow));
    painter.setPen(QColor(193, 193, 193));
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter, text());
    // Black at 13 of 255, about 5 percent, laid over the text as well; a checked button shows no
    // hover.
    if (_mouseEntered && !isChecked())
        painter.fillRect(rect(), QColor(0, 0, 0, 13));
}

void TabControlMainTabButton::enterEvent(QEnterEvent *event)
{
    _mouseEntered = true;
    update();
    QPushButton::enterEvent(event);
}

void TabControlMainTabButton::leaveEvent(QEvent *event)
{
    _mouseEntered = false;
    update();
    QPushButton::leaveEvent(event);
}
