#include "ui/controls/ToolbarView.h"

#include "platform/NotificationCenter.h"
#include "ui/controls/BorderView.h"
#include "ui/controls/PullDownButton.h"
#include "ui/controls/ToolbarButton.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QWidgetAction>

const char *const kToolbarSpaceItemIdentifier = "NSToolbarSpaceItem";
const char *const kToolbarFlexibleSpaceItemIdentifier = "NSToolbarFlexibleSpaceItem";

namespace {

constexpr int kOverflowButtonWidth = 36;

// The image of an item whose own image cannot be shown in the row.
QIcon NilImage()
{
    QPixmap empty(24, 24);
    empty.fill(Qt::transparent);
    return QIcon(empty);
}

QIcon ChevronImage()
{
    QPixmap chevron(16, 16);
    chevron.fill(Qt::transparent);
    QPainter painter(&chevron);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    for (int x : {3, 8}) {
        painter.drawLine(QPointF(x, 4), QPointF(x + 4, 8));
        painter.drawLine(QPointF(x + 4, 8), QPointF(x, 12));
    }
    return QIcon(chevron);
}

ToolbarRowEntry::Kind KindOf(const QAction *action)
{
    if (action->objectName() == QLatin1String(kToolbarFlexibleSpaceItemIdentifier))
        return ToolbarRowEntry::FlexibleSpace;
    if (action->isSeparator() || action->objectName() == QLatin1String(kToolbarSpaceItemIdentifier))
        return ToolbarRowEntry::Space;
    return ToolbarRowEntry::Button;
}

QAction *MenuEntryTitled(QMenu *menu, const QString &title)
{
    const QList<QAction *> entries = menu->actions();
    for (QAction *entry : entries)
        if (entry->text() == title && entry->objectName() != QLatin1String("_icon"))
            return entry;
    return nullptr;
}

QToolBar *ToolbarOf(QMainWindow *window)
{
    return window ? window->findChild<QToolBar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

quint64 ModeOfStyle(Qt::ToolButtonStyle style)
{
    switch (style) {
    case Qt::ToolButtonIconOnly:
        return ToolbarView::IconOnly;
    case Qt::ToolButtonTextOnly:
        return ToolbarView::LabelOnly;
    default:
        return ToolbarView::IconAndLabel;
    }
}

} // namespace

QAction *AddToolbarSpace(QToolBar *toolbar, bool flexible)
{
    auto *spacer = new QWidget(toolbar);
    spacer->setSizePolicy(flexible ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Preferred);
    if (!flexible)
        spacer->setFixedWidth(kToolbarFixedSpaceWidth);
    QAction *action = toolbar->addWidget(spacer);
    action->setObjectName(flexible ? kToolbarFlexibleSpaceItemIdentifier : kToolbarSpaceItemIdentifier);
    return action;
}

ToolbarView::ToolbarView(QWidget *parent) : QWidget(parent)
{
    setup();
}

ToolbarView::ToolbarView(QMainWindow *window, QWidget *parent) : QWidget(parent)
{
    if (QToolBar *toolbar = ToolbarOf(window))
        setDisplayMode(ModeOfStyle(toolbar->toolButtonStyle()));
    setToolbarWindow(window);
}

ToolbarView::~ToolbarView()
{
    if (m_defaultsObserver)
        NotificationCenter::defaultCenter().removeObserver(m_defaultsObserver);
    giveBackCustomViews();
}

void ToolbarView::setup()
{
    if (m_toolbar)
        m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setToolbarHidden(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateFrame();
}

void ToolbarView::setToolbarWindow(QMainWindow *window)
{
    if (m_toolbarWindow)
        m_toolbarWindow->removeEventFilter(this);
    m_toolbarWindow = window;
    if (window)
        window->installEventFilter(this);
    setToolbar(ToolbarOf(window));
    setup();
}

void ToolbarView::setToolbar(QToolBar *toolbar)
{
    if (m_toolbar)
        m_toolbar->removeEventFilter(this);
    for (const RowEntry &entry : std::as_const(m_row))
        if (entry.action)
            disconnect(entry.action, nullptr, this, nullptr);
    if (!m_defaultsObserver)
        m_defaultsObserver = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("UserDefaultsDidChange"), this, [this](const Notification &notice) {
                configurationChanged(notice.userInfo.value(QStringLiteral("key")).toString());
            });
    m_toolbar = toolbar;
    if (toolbar)
        toolbar->installEventFilter(this);
    buttonPrepare();
}

void ToolbarView::setDelegate(ToolbarViewDelegate *delegate)
{
    m_delegate = delegate;
    configurationChanged(configurationKey());
}

QString ToolbarView::configurationKey() const
{
    return m_toolbar ? QStringLiteral("NSToolbar Configuration %1").arg(m_toolbar->objectName()) : QString();
}

void ToolbarView::configurationChanged(const QString &key)
{
    // A copied tool bar's configuration ("..._toolbarcopy") is another key, so it never matches.
    if (m_toolbar && key == configurationKey())
        buttonPrepare();
}

quint64 ToolbarView::displayMode()
{
    quint64 mode = m_displayMode;
    if (m_delegate && m_delegate->displayModeOfToolBarView(this, &mode))
        m_displayMode = mode;
    return m_displayMode;
}

void ToolbarView::setDisplayMode(quint64 mode)
{
    if (m_delegate)
        m_delegate->toolBarViewDisplayModeWillChange(this, mode);
    m_displayMode = mode;
    if (m_delegate)
        m_delegate->toolBarViewDisplayModeDidChange(this, mode);
}

void ToolbarView::setToolbarHidden(bool hidden)
{
    if (m_delegate) {
        if (hidden)
            m_delegate->toolBarViewWillHide(this);
        else
            m_delegate->toolBarViewWillUnhide(this);
    }
    m_isHidingToolbar = hidden;
}

bool ToolbarView::isToolbarHidden()
{
    bool hidden = m_isHidingToolbar;
    if (m_delegate && m_delegate->hideToolbarView(&hidden))
        return hidden;
    return m_isHidingToolbar;
}

void ToolbarView::toggleToolbarView()
{
    setToolbarHidden(false);
    refreshButton();
    updateFrame();
}

void ToolbarView::setDisplayModeIconAndLabel()
{
    setDisplayMode(IconAndLabel);
    buttonPrepare();
    updateFrame();
}

double ToolbarView::toolbarHeight(quint64 mode)
{
    if (isToolbarHidden())
        return 10;
    switch (mode) {
    case DefaultMode:
        // Only this call answers 0; the view is in icon-and-label mode from now on.
        setDisplayMode(IconAndLabel);
        return 0;
    case IconAndLabel:
        return 44;
    case IconOnly:
        return 24;
    case LabelOnly:
        return 16;
    default:
        return 0;
    }
}

Qt::ToolButtonStyle ToolbarView::toolbarImagePosition(quint64 mode)
{
    switch (mode) {
    case IconOnly:
        return Qt::ToolButtonIconOnly;
    case LabelOnly:
        return Qt::ToolButtonTextOnly;
    default:
        return Qt::ToolButtonTextUnderIcon;
    }
}

void ToolbarView::updateFrame()
{
    setFixedHeight(int(toolbarHeight(displayMode())) + 6);
}

QList<ToolbarButton *> ToolbarView::buttons() const
{
    QList<ToolbarButton *> buttons;
    for (const RowEntry &entry : m_row)
        buttons << entry.button;
    return buttons;
}

void ToolbarView::buttonPrepare()
{
    for (const RowEntry &entry : std::as_const(m_row)) {
        if (entry.action)
            disconnect(entry.action, nullptr, this, nullptr);
        if (entry.button) {
            entry.button->hide();
            // A button may be rebuilding the row from its own click.
            entry.button->deleteLater();
        }
    }
    giveBackCustomViews();
    m_row.clear();

    if (!m_moreButton) {
        m_moreButton = new PullDownButton(this);
        m_moreButton->setAutoRaise(true);
        m_moreButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        m_moreButton->setIcon(ChevronImage());
        m_moreButton->setPullDownMenu(new QMenu(m_moreButton));
        QAction *iconEntry = m_moreButton->pullDownMenu()->addAction(ChevronImage(), QStringLiteral("_icon"));
        iconEntry->setObjectName(QStringLiteral("_icon"));
        iconEntry->setVisible(false);
        m_moreButton->setGeometry(width() - kOverflowButtonWidth, 0, kOverflowButtonWidth, height());
        m_moreButton->hide();
    }
    if (!m_toolbar) {
        refreshButton();
        return;
    }
    const quint64 mode = displayMode();
    const int barHeight = int(toolbarHeight(mode));
    const int imageSize = int(toolbarHeight(IconOnly));
    QMenu *more = m_moreButton->pullDownMenu();

    const QList<QAction *> actions = m_toolbar->actions();
    for (QAction *action : actions) {
        const ToolbarRowEntry::Kind kind = KindOf(action);
        if (kind != ToolbarRowEntry::Button) {
            m_row << RowEntry{nullptr, kind, action};
            continue;
        }
        auto *button = new ToolbarButton(this);
        button->setToolbarButtonIdentifier(action->objectName());
        button->setText(action->text());
        button->setCheckable(true);
        auto *widgetAction = qobject_cast<QWidgetAction *>(action);
        QWidget *customView = widgetAction ? widgetAction->defaultWidget() : nullptr;
        button->setIcon(customView || action->icon().isNull() ? NilImage() : action->icon());
        button->setIconSize(QSize(imageSize, imageSize));
        button->setToolButtonStyle(toolbarImagePosition(mode));
        connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
        if (button->toolButtonStyle() == Qt::ToolButtonIconOnly) {
            button->resize(barHeight + 20, barHeight);
        } else {
            const int textWidth =
                int(ToolbarButton::widthOfString(action->text(), ToolbarButton::buttonFont()));
            button->resize(barHeight < textWidth ? textWidth : barHeight + 10, barHeight);
        }
        button->setEnabled(action->isEnabled());
        if (customView)
            takeCustomView(button, action, customView);
        m_row << RowEntry{button, kind, action};
        connect(action, &QAction::changed, this, &ToolbarView::refreshButton);

        if (QAction *old = MenuEntryTitled(more, action->text())) {
            more->removeAction(old);
            old->deleteLater();
        }
        QAction *entry = more->addAction(action->icon(), action->text());
        connect(entry, &QAction::triggered, action, &QAction::trigger);
        entry->setVisible(false);
    }
    refreshButton();
}

void ToolbarView::takeCustomView(ToolbarButton *button, QAction *action, QWidget *view)
{
    m_borrowedViews << BorrowedView{view, action};
    const int imageSize = int(toolbarHeight(IconOnly));
    const QSize natural = view->sizeHint().isValid() ? view->sizeHint() : view->size();
    const int viewWidth = natural.height() > 0 ? imageSize * natural.width() / natural.height() : imageSize;
    view->setParent(nullptr);
    view->resize(viewWidth, imageSize);
    view->setEnabled(action->isEnabled());
    if (auto *stateView = qobject_cast<QAbstractButton *>(view))
        connect(stateView, &QAbstractButton::toggled, button, &QAbstractButton::setChecked);
    view->installEventFilter(this);

    if (displayMode() == LabelOnly) {
        disconnect(button, &QAbstractButton::clicked, action, &QAction::trigger);
        connect(button, &QAbstractButton::clicked, this, &ToolbarView::setDisplayModeIconAndLabel,
                Qt::QueuedConnection);
        view->setParent(button);
        view->hide();
        return;
    }
    const QRect united = QRect(QPoint(), button->size()).united(QRect(QPoint(), view->size()));
    button->resize(united.width() + 10, united.height());
    const int labelRoom = displayMode() == IconAndLabel ? int(toolbarHeight(LabelOnly)) : 0;
    view->setParent(button);
    view->move((button->width() - view->width()) / 2, (button->height() - labelRoom - view->height()) / 2);
    view->show();
}

void ToolbarView::giveBackCustomViews()
{
    // Taking an action out of its tool bar and putting it back makes the tool bar lay its view out
    // again; these two changes are not a new row.
    m_givingBack = true;
    for (const BorrowedView &borrowed : std::as_const(m_borrowedViews)) {
        if (borrowed.view)
            borrowed.view->removeEventFilter(this);
        if (!m_toolbar || !borrowed.action)
            continue;
        const QList<QAction *> actions = m_toolbar->actions();
        QAction *next = actions.value(actions.indexOf(borrowed.action) + 1);
        m_toolbar->removeAction(borrowed.action);
        m_toolbar->insertAction(next, borrowed.action);
    }
    m_borrowedViews.clear();
    m_givingBack = false;
}

void ToolbarView::refreshButton()
{
    const QString selected = m_toolbar ? m_toolbar->property("selectedItemIdentifier").toString() : QString();
    const Qt::ToolButtonStyle style = toolbarImagePosition(displayMode());
    for (const RowEntry &entry : std::as_const(m_row)) {
        if (!entry.button)
            continue;
        entry.button->setToolButtonStyle(style);
        bool on = !selected.isEmpty() && entry.button->toolbarButtonIdentifier() == selected;
        on = on || entry.action->isChecked();
        for (const BorrowedView &borrowed : std::as_const(m_borrowedViews)) {
            auto *stateView = qobject_cast<QAbstractButton *>(borrowed.view.data());
            if (stateView && stateView->isChecked() && stateView->parentWidget() == entry.button)
                on = true;
        }
        entry.button->setChecked(on);
        // Ordinary buttons follow their action's enabled state at once, as custom views do.
        if (!qobject_cast<QWidgetAction *>(entry.action))
            entry.button->setEnabled(entry.action->isEnabled());
    }
    repositionButton();
}

void ToolbarView::repositionButton()
{
    if (!m_moreButton)
        return;
    QList<ToolbarRowEntry> entries;
    for (const RowEntry &entry : std::as_const(m_row))
        entries << ToolbarRowEntry{entry.kind, entry.button ? entry.button->width() : 0};
    const ToolbarRowLayout layout = LayoutToolbarRow(entries, width(), !m_moreButton->isHidden());
    const int barHeight = int(toolbarHeight(displayMode()));
    const int y = (height() - barHeight) / 2;
    QMenu *more = m_moreButton->pullDownMenu();
    for (int i = 0; i < m_row.size(); ++i) {
        ToolbarButton *button = m_row[i].button;
        if (!button)
            continue;
        QAction *entry = MenuEntryTitled(more, button->text());
        if (layout.visible[i]) {
            button->move(layout.x[i], y);
            button->show();
        } else {
            button->hide();
        }
        if (entry)
            entry->setVisible(!layout.visible[i]);
    }
    m_moreButton->setVisible(layout.overflowShown);
    m_minSize = QSizeF(layout.minimumWidth, 0);
}

void ToolbarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(237, 237, 237));
    drawSeamlessTexture(0.8, painter, rect());
}

void ToolbarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_moreButton)
        m_moreButton->setGeometry(width() - kOverflowButtonWidth, 0, kOverflowButtonWidth, height());
    repositionButton();
}

bool ToolbarView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_toolbarWindow &&
        (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)) {
        // The child is not a whole tool bar yet while it is being added: look once it is.
        QMetaObject::invokeMethod(
            this,
            [this] {
                QToolBar *current = ToolbarOf(m_toolbarWindow);
                if (current != m_toolbar)
                    setToolbar(current);
            },
            Qt::QueuedConnection);
    } else if (watched == m_toolbar && !m_givingBack &&
               (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved)) {
        QMetaObject::invokeMethod(this, &ToolbarView::buttonPrepare, Qt::QueuedConnection);
    } else if (event->type() == QEvent::EnabledChange) {
        for (const BorrowedView &borrowed : std::as_const(m_borrowedViews))
            if (borrowed.view == watched && borrowed.view->parentWidget())
                borrowed.view->parentWidget()->setEnabled(borrowed.view->isEnabled());
    }
    return QWidget::eventFilter(watched, event);
}
