#include "connection/KRVConnectionListView.h"

#include "platform/Localized.h"
#include "ui/controls/KRVViews.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

bool KRVConnectionListViewItem::isKorvaneCloudNode() const
{
    return !m_server && !m_project && m_text == Localized(QStringLiteral("korvanecloud"));
}

bool KRVConnectionListViewItem::isMyConnectionNode() const
{
    return !m_server && !m_project && m_text == Localized(QStringLiteral("myconnections"));
}

QString KRVConnectionListViewItem::displayName() const
{
    if (m_server)
        return m_server->name();
    if (m_project)
        return m_project->name();
    return m_text.isNull() ? QStringLiteral("") : m_text;
}

void KRVAddConnectionButton::mousePressEvent(QMouseEvent *event)
{
    if (QMenu *popup = menu()) {
        popup->popup(mapToGlobal(QPoint(0, height())));
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

KRVConnectionListView::KRVConnectionListView(QWidget *parent) : QWidget(parent)
{
    prepareSubViews();
}

KRVConnectionListView::~KRVConnectionListView()
{
    m_dataSource = nullptr;
    m_delegate = nullptr;
}

void KRVConnectionListView::prepareSubViews()
{
    setObjectName(QStringLiteral("KRVConnectionListView"));
    m_splitView = new QSplitter(Qt::Horizontal, this);
    m_splitView->setChildrenCollapsible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitView);

    m_leftView = new QWidget(m_splitView);
    m_leftView->setMinimumWidth(100);
    m_outlineView = new QTreeView(m_leftView);
    m_outlineView->setObjectName(QStringLiteral("outlineView"));
    m_outlineView->setHeaderHidden(true);
    m_outlineView->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outlineView->setExpandsOnDoubleClick(false);
    m_outlineView->setItemDelegate(new KRVImageAndTextCell(m_outlineView));
    m_outlineView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_outlineView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_bottomBar = new QWidget(m_leftView);
    m_bottomBar->setFixedHeight(0);
    m_spacerButton = new QPushButton(QString(), m_bottomBar);
    m_spacerButton->setEnabled(false);
    m_spacerButton->setFixedSize(125, 0);
    makeConnectionButtons();
    auto *left = new QVBoxLayout(m_leftView);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(m_outlineView, 1);
    left->addWidget(m_bottomBar);

    m_rightView = new QWidget(m_splitView);
    m_rightView->setMinimumWidth(100);
    m_databaseRow = new QWidget(m_rightView);
    m_databaseRow->setObjectName(QStringLiteral("databaseRow"));
    m_databaseRow->setFixedHeight(30);
    m_databaseTitle = new QLabel(QStringLiteral("Database"), m_databaseRow);
    m_comboBox = new QComboBox(m_databaseRow);
    m_comboBox->setObjectName(QStringLiteral("databaseComboBox"));
    m_comboBox->setEditable(true);
    m_comboBox->setInsertPolicy(QComboBox::NoInsert);
    setUpDatabaseView();
    m_propertiesBox = new QGroupBox(m_rightView);
    m_propertiesBox->setObjectName(QStringLiteral("propertiesBox"));
    m_propertiesLayout = new QVBoxLayout(m_propertiesBox);
    m_propertiesLayout->setSpacing(0);
    m_rightLayout = new QVBoxLayout(m_rightView);
    m_rightLayout->setContentsMargins(0, 0, 0, 0);
    m_rightLayout->setSpacing(0);
    m_rightLayout->addWidget(m_databaseRow);
    m_rightLayout->addWidget(m_propertiesBox, 1);

    // Typing, editing and picking a database all count as a change of the selection.
    connect(m_comboBox, &QComboBox::editTextChanged, this, &KRVConnectionListView::notifySelectionChange);
    connect(m_comboBox, &QComboBox::activated, this, &KRVConnectionListView::notifySelectionChange);
    connect(m_comboBox->lineEdit(), &QLineEdit::editingFinished, this,
            &KRVConnectionListView::notifySelectionChange);
    m_outlineView->viewport()->installEventFilter(this);

    makePropertyRows();
    setUpPropertiesViewWithObjectType(0);
    serverSelected(false);
    // Made at any width (often before its window has one): a wider picker widens the right half,
    // where the values are.
    m_splitView->setStretchFactor(0, 0);
    m_splitView->setStretchFactor(1, 1);
    m_splitView->setSizes({200, std::max(width() - 200, 100)});
}

void KRVConnectionListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_splitPlaced)
        return;
    m_splitPlaced = true;
    m_splitView->setSizes({200, std::max(width() - 200, 100)});
}

void KRVConnectionListView::makeConnectionButtons()
{
    struct Button
    {
        const char *name;
        const char *key;
        void (KRVConnectionListView::*action)(QObject *);
    };
    static const Button kButtons[] = {
        {"addConnectionButton", "newconnection", &KRVConnectionListView::addConnection},
        {"removeConnectionButton", "removeconnection", &KRVConnectionListView::removeConnection},
        {"editConnectionButton", "editconnection", &KRVConnectionListView::editConnection},
        {"importConnectionButton", "importconnections", &KRVConnectionListView::importConnection},
        {"refreshConnectionButton", "refresh", &KRVConnectionListView::refreshConnection},
    };
    auto *row = new QHBoxLayout(m_bottomBar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (const Button &spec : kButtons) {
        QPushButton *button = spec.action == &KRVConnectionListView::addConnection
                                  ? new KRVAddConnectionButton(m_bottomBar)
                                  : new QPushButton(m_bottomBar);
        button->setObjectName(QString::fromLatin1(spec.name));
        button->setText(Localized(QString::fromLatin1(spec.key)));
        button->hide();
        connect(button, &QPushButton::clicked, this,
                [this, button, action = spec.action] { (this->*action)(button); });
        row->addWidget(button);
        m_connectionButtons << button;
    }
    row->addStretch(1);
}

void KRVConnectionListView::setShownConnectionButtons(const QList<ConnectionAction> &actions)
{
    for (int i = 0; i < m_connectionButtons.size(); ++i)
        m_connectionButtons[i]->setVisible(actions.contains(static_cast<ConnectionAction>(i)));
    if (actions.isEmpty()) {
        m_bottomBar->setFixedHeight(0);
        return;
    }
    m_bottomBar->setMinimumHeight(0);
    m_bottomBar->setMaximumHeight(QWIDGETSIZE_MAX);
}

QPushButton *KRVConnectionListView::connectionButton(ConnectionAction action) const
{
    return m_connectionButtons.value(static_cast<int>(action));
}

void KRVConnectionListView::setUpDatabaseView()
{
    auto *row = new QHBoxLayout(m_databaseRow);
    row->setContentsMargins(8, 0, 8, 0);
    m_databaseTitle->setFixedWidth(100);
    m_comboBox->setFixedWidth(150);
    row->addWidget(m_databaseTitle);
    row->addWidget(m_comboBox);
    row->addStretch(1);
}

void KRVConnectionListView::setDataSource(KRVConnectionListViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    if (!m_model) {
        m_model = new KRVConnectionListOutlineModel(this);
        m_outlineView->setModel(m_model);
        connect(m_outlineView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &KRVConnectionListView::outlineViewSelectionDidChange);
    }
    m_model->reload();
}

void KRVConnectionListView::setDelegate(KRVConnectionListViewDelegate *delegate)
{
    m_delegate = delegate;
}

KRVConnectionListViewItem *KRVConnectionListView::selectedItem() const
{
    if (!m_model)
        return nullptr;
    const QModelIndexList rows = m_outlineView->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->itemOfIndex(rows.constFirst());
}

QString KRVConnectionListView::selectedDatabase() const
{
    if (!m_databasePopUpEnabled)
        return QString();
    const int picked = m_comboBox->findText(m_comboBox->currentText(), Qt::MatchExactly);
    if (picked >= 0 && m_comboBox->currentIndex() == picked)
        return m_comboBox->itemText(picked);
    const QString typed = m_comboBox->currentText();
    return typed.isEmpty() ? QString() : typed;
}

void KRVConnectionListView::reloadData()
{
    if (m_model)
        m_model->reload();
    outlineViewSelectionDidChange();
}

void KRVConnectionListView::expandAll()
{
    if (!m_dataSource || !m_model)
        return;
    const qint64 count = m_dataSource->connectionListViewNumberOfChildrenOfItem(this, nullptr);
    for (qint64 i = 0; i < count; ++i)
        m_outlineView->expand(m_model->index(static_cast<int>(i), 0));
}

void KRVConnectionListView::addConnection(QObject *sender)
{
    if (!m_delegate)
        return;
    if (m_connectionType != 0 && sender)
        sender->setProperty("tag", m_connectionType);
    m_delegate->connectionListViewAddConnectionButtonClicked(this, sender);
}

void KRVConnectionListView::removeConnection(QObject *)
{
    if (m_delegate)
        m_delegate->connectionListViewRemoveConnectionButtonClicked(this);
}

void KRVConnectionListView::editConnection(QObject *)
{
    if (m_delegate)
        m_delegate->connectionListViewEditConnectionButtonClicked(this);
}

void KRVConnectionListView::importConnection(QObject *)
{
    if (m_delegate)
        m_delegate->connectionListViewImportConnectionButtonClicked(this);
}

void KRVConnectionListView::refreshConnection(QObject *)
{
    if (m_delegate)
        m_delegate->connectionListViewRefreshConnectionButtonClicked(this);
}

void KRVConnectionListView::doubleClickItem()
{
    KRVConnectionListViewItem *item = selectedItem();
    if (item && !item->isServerNode()) {
        const QModelIndex row = m_outlineView->selectionModel()->selectedRows().constFirst();
        m_outlineView->setExpanded(row, !m_outlineView->isExpanded(row));
    }
    if (m_delegate)
        m_delegate->connectionListViewDidDoubleClicked(this);
}

bool KRVConnectionListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_outlineView->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        doubleClickItem();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void KRVConnectionListView::notifySelectionChange()
{
    if (m_delegate)
        m_delegate->connectionListViewSelectionDidChange(this);
}
