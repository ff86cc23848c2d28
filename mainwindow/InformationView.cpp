// The object information pane: its pages, their item models, sorting and copying.

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/ConnectionWorker.h"
#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "app/CommonWindows.h"
#include "app/Preferences.h"
#include "mainwindow/Dependency.h"
#include "mainwindow/InformationCodeViewer.h"
#include "mainwindow/InformationPanes.h"
#include "mainwindow/KorvaneMainResources.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmUser.h"
#include "model/TAdmView.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmGroup.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmXMLSchema.h"
#include "platform/Hook.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/NullValue.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/controls/MyGradient.h"
#include "ui/controls/SegmentedTabController.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

// ---- the code viewer hook ----------------------------------------------------------------------

namespace {

// The pane's page holds the view; the viewer only points to it.
class PlainCodeViewer : public InformationCodeViewer
{
public:
    PlainCodeViewer() : m_view(new QPlainTextEdit)
    {
        m_view->setReadOnly(true);
        m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    ~PlainCodeViewer() override
    {
        if (m_view && !m_view->parent())
            delete m_view;
    }
    QWidget *widget() override { return m_view; }
    void setSQLLanguage(int, int) override {}
    void refreshEditor() override {}
    void setText(const QString &text) override
    {
        if (m_view)
            m_view->setPlainText(text);
    }
    QString text() const override { return m_view ? m_view->toPlainText() : QString(); }

private:
    QPointer<QPlainTextEdit> m_view;
};

Hook<InformationCodeViewerFactory> g_codeViewer("InformationCodeViewer");

} // namespace

void InstallInformationCodeViewer(InformationCodeViewerFactory factory)
{
    g_codeViewer.set(std::move(factory));
}

std::unique_ptr<InformationCodeViewer> MakeInformationCodeViewer()
{
    if (std::unique_ptr<InformationCodeViewer> viewer = g_codeViewer.call())
        return viewer;
    return std::make_unique<PlainCodeViewer>();
}

// ---- the item models -----------------------------------------------------------------------------

// Named, as the pane's model holder outside this file refers to them.
namespace informationpanemodels {

// One list's sort state: the column whose comparator is chosen and the order it shows.
struct SortState
{
    int column = -1;
    int order = 0; // 1 ascending, -1 descending, 0 the source order
    QList<int> columnOrders;
    bool sorts() const { return column >= 0 && order != 0; }
    uintptr_t ascending() const { return order == 1 ? 1 : 0; }
};

template <typename T, typename Compare> void sortBy(QList<T> &list, const SortState &state, Compare compare)
{
    if (!state.sorts())
        return;
    std::stable_sort(list.begin(), list.end(),
                     [&](const T &a, const T &b) { return compare(a, b, state.ascending()) < 0; });
}

QString cellText(const QVariant &value)
{
    return value.isValid() && !IsNullValue(value) ? value.toString() : QString();
}

class InformationModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_shown.size();
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_shown.size())
            return {};
        const QString &label = m_shown[index.row()];
        return index.column() == 0 ? label : cellText(m_values.value(label));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return orientation == Qt::Horizontal && role == Qt::DisplayRole && section < 2 ? QVariant(QString())
                                                                                       : QVariant();
    }
    void setInformation(const QStringList &labels, const QVariantList &values)
    {
        m_labels = labels;
        m_values.clear();
        for (int i = 0; i < labels.size(); ++i)
            m_values.insert(labels[i], values.value(i));
        reshow();
    }
    void reshow()
    {
        beginResetModel();
        m_shown = m_labels;
        sortBy(m_shown, sort, SortInformationBy_name);
        endResetModel();
    }
    SortState sort;

private:
    QStringList m_labels, m_shown;
    QVariantMap m_values;
};

class ColumnsModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_names.size();
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_names.size())
            return {};
        if (role == Qt::DisplayRole)
            return index.column() == 0 ? m_names[index.row()] : m_types[index.row()];
        if (role == Qt::FontRole && index.column() == 0 && m_keys[index.row()]) {
            QFont font = font_;
            font.setUnderline(true);
            return font;
        }
        return {};
    }
    QVariant headerData(int, Qt::Orientation orientation, int role) const override
    {
        return orientation == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
    void setColumns(const QList<std::shared_ptr<TAdmFieldDef>> &fields)
    {
        beginResetModel();
        m_names.clear();
        m_types.clear();
        m_keys.clear();
        for (const auto &field : fields) {
            if (!field)
                continue;
            m_names << field->name();
            m_types << field->typeWithLengthAndModifiers();
            m_keys << (field->primaryKeyOrder() >= 1);
        }
        endResetModel();
    }
    const QStringList &names() const { return m_names; }
    const QStringList &types() const { return m_types; }
    QFont font_;

private:
    QStringList m_names, m_types;
    QList<bool> m_keys;
};

using DependencyCompare = int (*)(const Dependency *, const Dependency *, uintptr_t);
const DependencyCompare kDependencyComparators[] = {SortDependencyBy_name, SortDependencyBy_owner,
                                                    SortDependencyBy_type};

void sortDependencies(QList<DependencyPtr> &list, const SortState &sort)
{
    if (!sort.sorts())
        return;
    const DependencyCompare compare = kDependencyComparators[sort.column];
    sortBy(list, sort, [compare](const DependencyPtr &a, const DependencyPtr &b, uintptr_t ascending) {
        return compare(a.get(), b.get(), ascending);
    });
}

// Rows are dependency nodes; in the used-by tree each row lists, when expanded, what uses it.
class DependencyModel : public QAbstractItemModel
{
public:
    DependencyModel(bool usedByTree, InformationView *pane) : m_tree(usedByTree), m_pane(pane) {}

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        const QList<DependencyPtr> *list = childrenOf(parent);
        if (!list || row < 0 || row >= list->size() || column < 0 || column >= 3)
            return {};
        return createIndex(row, column, (*list)[row].get());
    }
    QModelIndex parent(const QModelIndex &child) const override
    {
        if (!child.isValid())
            return {};
        Dependency *up = m_parentOf.value(static_cast<Dependency *>(child.internalPointer()));
        if (!up)
            return {};
        Dependency *upper = m_parentOf.value(up);
        const QList<DependencyPtr> &siblings = upper ? upper->usedByList() : m_shown;
        for (int r = 0; r < siblings.size(); ++r) {
            if (siblings[r].get() == up)
                return createIndex(r, 0, up);
        }
        return {};
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.isValid() && parent.column() != 0)
            return 0;
        const QList<DependencyPtr> *list = childrenOf(parent);
        return list ? list->size() : 0;
    }
    int columnCount(const QModelIndex & = {}) const override { return 3; }
    bool hasChildren(const QModelIndex &parent = {}) const override
    {
        if (!parent.isValid())
            return !m_shown.isEmpty();
        if (!m_tree || parent.column() != 0)
            return false;
        // A row looks expandable until its list is read, then only when something uses it.
        Dependency *node = nodeOf(parent);
        return !m_shownChildren.contains(node) || !node->usedByList().isEmpty();
    }
    bool canFetchMore(const QModelIndex &parent) const override
    {
        return m_tree && parent.isValid() && parent.column() == 0 &&
               !m_shownChildren.contains(nodeOf(parent));
    }
    void fetchMore(const QModelIndex &parent) override
    {
        if (!canFetchMore(parent))
            return;
        Dependency *node = nodeOf(parent);
        if (m_reading.contains(node))
            return;
        const DependencyPtr shared = sharedNode(node);
        if (!shared)
            return;
        // Read on the connection's worker; the rows come in once the list is in.
        m_reading.insert(node);
        m_pane->readUsedByList(shared, [this, node] { childrenRead(node); });
    }
    // The list of node was read: its rows count as its children once their insertion is announced.
    void childrenRead(Dependency *node)
    {
        m_reading.remove(node);
        const QModelIndex parent = indexOfNode(node);
        if (!parent.isValid() || m_shownChildren.contains(node))
            return;
        sortDependencies(node->usedByList(), sort);
        const QList<DependencyPtr> &children = node->usedByList();
        if (children.isEmpty()) {
            // Nothing uses it: the row is laid out again without its triangle.
            emit layoutAboutToBeChanged();
            m_shownChildren.insert(node);
            emit layoutChanged();
            return;
        }
        beginInsertRows(parent, 0, int(children.size()) - 1);
        m_shownChildren.insert(node);
        for (const DependencyPtr &child : children)
            m_parentOf.insert(child.get(), node);
        endInsertRows();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const Dependency *node = nodeOf(index);
        if (role == Qt::DisplayRole)
            return index.column() == 0 ? node->name() : index.column() == 1 ? node->owner() : node->type();
        if (role == Qt::DecorationRole && index.column() == 0)
            return icon(node->type());
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char *const keys[] = {"name", "owner", "type"};
        return section >= 0 && section < 3 ? Localized(QString::fromLatin1(keys[section])) : QVariant();
    }
    void setRows(const QList<DependencyPtr> &rows)
    {
        // A new list drops the reads of the old one's rows.
        m_reading.clear();
        m_rows = rows;
        reshow();
    }
    void reshow()
    {
        beginResetModel();
        m_parentOf.clear();
        m_shownChildren.clear();
        m_shown = m_rows;
        sortDependencies(m_shown, sort);
        for (const DependencyPtr &row : std::as_const(m_shown))
            adopt(row.get());
        endResetModel();
    }
    SortState sort;

private:
    // Re-sorts the lists read so far and records whose children they are.
    void adopt(Dependency *node)
    {
        // A list on its way is the worker's until it is in.
        if (!m_tree || m_reading.contains(node) || !node->isUsedByListFetched())
            return;
        m_shownChildren.insert(node);
        sortDependencies(node->usedByList(), sort);
        for (const DependencyPtr &child : node->usedByList()) {
            m_parentOf.insert(child.get(), node);
            adopt(child.get());
        }
    }
    Dependency *nodeOf(const QModelIndex &index) const
    {
        return static_cast<Dependency *>(index.internalPointer());
    }
    // The node's row as the views know it; invalid when it is no longer shown.
    QModelIndex indexOfNode(Dependency *node) const
    {
        const int row = rowOfNode(node);
        return row < 0 ? QModelIndex() : createIndex(row, 0, node);
    }
    DependencyPtr sharedNode(Dependency *node) const
    {
        const int row = rowOfNode(node);
        if (row < 0)
            return nullptr;
        Dependency *up = m_parentOf.value(node);
        return up ? up->usedByList()[row] : m_shown[row];
    }
    int rowOfNode(Dependency *node) const
    {
        Dependency *up = m_parentOf.value(node);
        if (up && rowOfNode(up) < 0)
            return -1;
        const QList<DependencyPtr> &siblings = up ? up->usedByList() : m_shown;
        for (int r = 0; r < siblings.size(); ++r) {
            if (siblings[r].get() == node)
                return r;
        }
        return -1;
    }
    const QList<DependencyPtr> *childrenOf(const QModelIndex &parent) const
    {
        if (!parent.isValid())
            return &m_shown;
        if (!m_tree || parent.column() != 0)
            return nullptr;
        Dependency *node = nodeOf(parent);
        return m_shownChildren.contains(node) ? &node->usedByList() : nullptr;
    }
    QVariant icon(const QString &type) const;

    bool m_tree;
    InformationView *m_pane;
    QList<DependencyPtr> m_rows, m_shown;
    QHash<Dependency *, Dependency *> m_parentOf;
    // The rows whose children the views have been told of, and those whose list is being read.
    QSet<Dependency *> m_shownChildren, m_reading;
};

// The tablespace's objects: rows of the statement by column name.
class ObjectsModel : public QAbstractTableModel
{
public:
    explicit ObjectsModel(InformationView *pane) : m_pane(pane) {}
    static constexpr const char *kKeys[] = {"NAME", "OWNER", "TYPE", "SIZE", "CREATED", "LAST_DDL_TIME"};
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_shown.size();
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_shown.size())
            return {};
        const QVariantMap &row = m_shown[index.row()];
        if (role == Qt::DisplayRole)
            return cellText(row.value(QLatin1String(kKeys[index.column()])));
        if (role == Qt::DecorationRole && index.column() == 0 && m_pane->resources) {
            const TAdmServerPtr server = m_pane->selectedServer ? m_pane->selectedServer() : nullptr;
            return m_pane->resources->entityIconByContext(
                server ? server->sqlConnection() : nullptr,
                TAdmTypeIdFromDatabaseTypeString(cellText(row.value("TYPE")).toUpper()));
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 6)
            return {};
        static const char *const keys[] = {"name", "owner", "type", "sizemb", "createtime", "lastddltime"};
        return Localized(QString::fromLatin1(keys[section]));
    }
    void setRows(const QList<QVariantMap> &rows)
    {
        m_rows = rows;
        reshow();
    }
    void reshow()
    {
        using Compare = int (*)(const QVariantMap &, const QVariantMap &, uintptr_t);
        static const Compare comparators[] = {
            SortTablespaceObjectsBy_name, SortTablespaceObjectsBy_owner,   SortTablespaceObjectsBy_type,
            SortTablespaceObjectsBy_size, SortTablespaceObjectsBy_created, SortTablespaceObjectsBy_lastddl};
        beginResetModel();
        m_shown = m_rows;
        if (sort.sorts())
            sortBy(m_shown, sort, comparators[sort.column]);
        endResetModel();
    }
    SortState sort;

private:
    InformationView *m_pane;
    QList<QVariantMap> m_rows, m_shown;
};

// Member names (or model objects, by their names) in one column.
class MembersModel : public QAbstractTableModel
{
public:
    MembersModel(bool membersList, InformationView *pane) : m_members(membersList), m_pane(pane) {}
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_shown.size();
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_shown.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_shown[index.row()];
        if (role == Qt::DecorationRole)
            return icon(m_shown[index.row()]);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0 ? Localized("name")
                                                                                        : QVariant();
    }
    void setNames(const QStringList &names, const QSet<QString> &users)
    {
        m_names = names;
        m_users = users;
        reshow();
    }
    void reshow()
    {
        beginResetModel();
        m_shown = m_names;
        sortBy(m_shown, sort, SortString);
        endResetModel();
    }
    SortState sort;

private:
    QVariant icon(const QString &name) const;

    bool m_members;
    InformationView *m_pane;
    QStringList m_names, m_shown;
    QSet<QString> m_users; // the rows that are users (SQL Server)
};

QVariant DependencyModel::icon(const QString &type) const
{
    KorvaneMainResources *r = m_pane->resources;
    if (!r)
        return {};
    if (type == QLatin1String("SCHEMA"))
        return r->schemaIcon(true);
    static const struct
    {
        const char *type, *image;
    } kKeyImages[] = {{"PRIMARY KEY", "OV_Primary_Key"},
                      {"FOREIGN KEY", "OV_ForeignKey"},
                      {"CHECK", "OV_Check"},
                      {"EXCLUDE", "OV_Exclude"},
                      {"UNIQUE", "OV_Unique"}};
    for (const auto &row : kKeyImages) {
        if (type == QLatin1String(row.type))
            return r->imageNamed(QString::fromLatin1(row.image));
    }
    const TAdmServerPtr server = m_pane->selectedServer ? m_pane->selectedServer() : nullptr;
    const QIcon icon = r->entityIconByContext(server ? server->sqlConnection() : nullptr,
                                              TAdmTypeIdFromDatabaseTypeString(type));
    return icon.isNull() ? r->imageNamed(QStringLiteral("OV_UnIdentified")) : icon;
}

QVariant MembersModel::icon(const QString &name) const
{
    KorvaneMainResources *r = m_pane->resources;
    const TAdmServerPtr server = m_pane->selectedServer ? m_pane->selectedServer() : nullptr;
    if (!r || !server)
        return {};
    const int user = 113, role = 114;
    int typeId = 0;
    switch (server->serverType()) {
    case kServerTypePostgreSQL:
        typeId = server->sqlConnection() && (server->sqlConnection()->_getVersion() >= 80100 || m_members)
                     ? user
                     : role;
        break;
    case kServerTypeOracle:
        if (!m_members)
            typeId = role;
        else if (server->FindUserByName(name))
            typeId = user;
        else
            typeId = name == QLatin1String("PUBLIC") ? 118 : role;
        break;
    case kServerTypeSQLServer:
        typeId = m_members && m_users.contains(name) ? user : role;
        break;
    default:
        return {};
    }
    return r->entityIconByContext(nullptr, typeId);
}

} // namespace informationpanemodels

using namespace informationpanemodels;

struct InformationViewModels
{
    explicit InformationViewModels(InformationView *pane)
        : usingModel(false, pane), usedByModel(true, pane), objects(pane), members(true, pane),
          membersOf(false, pane)
    {
    }
    InformationModel information;
    ColumnsModel columns;
    DependencyModel usingModel, usedByModel;
    ObjectsModel objects;
    MembersModel members, membersOf;
};

// ---- the pane ------------------------------------------------------------------------------------

namespace {

const char *pageKey(InformationPage page)
{
    switch (page) {
    case InformationPage::Information:
        return "information";
    case InformationPage::Columns:
        return "columns";
    case InformationPage::Using:
        return "using";
    case InformationPage::UsedBy:
        return "usedby";
    case InformationPage::Members:
        return "members";
    case InformationPage::MemberOf:
        return "memberof";
    case InformationPage::Objects:
        return "objects";
    case InformationPage::SchemaDocument:
        return "schemadocument";
    case InformationPage::DDL:
        return "ddl";
    }
    return "";
}

void setUpTable(QTableView *view, QAbstractItemModel *model, const QList<int> &widths)
{
    view->setModel(model);
    view->verticalHeader()->hide();
    view->setShowGrid(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    for (int c = 0; c < widths.size(); ++c)
        SetColumnWidthShowingTitle(view->horizontalHeader(), c, widths[c]);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSectionsMovable(false);
}

QTableView *makeTable(QAbstractItemModel *model, const QList<int> &widths)
{
    auto *view = new QTableView;
    setUpTable(view, model, widths);
    return view;
}

QTreeView *makeOutline(QAbstractItemModel *model, const QList<int> &widths, bool tree)
{
    auto *view = new QTreeView;
    view->setModel(model);
    view->setRootIsDecorated(tree);
    view->setUniformRowHeights(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSortingEnabled(false);
    view->header()->setSectionsClickable(true);
    view->header()->setSortIndicatorShown(false);
    for (int c = 0; c < widths.size(); ++c)
        SetColumnWidthShowingTitle(view->header(), c, widths[c]);
    return view;
}

QStringList keysOf(const QVariant &value)
{
    return value.toMap().keys();
}

} // namespace

InformationView::InformationView(QSplitter *splitView)
    : InformationPane(splitView, QStringLiteral("informationView"), QStringLiteral("objectinformation")),
      m_models(std::make_unique<InformationViewModels>(this))
{
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The bar carries the segmented control, centred, and drags the divider above the pane, keeping
    // 120 points for the object list and for the pane.
    auto *bar = new SplitViewGradientBar;
    bar->setMyGradientBarStyle(0);
    bar->setMyBorderMask(0);
    bar->setSplitView(splitView);
    bar->setConstrainUpperMinCoordinate(120);
    bar->setConstrainLowerMinCoordinate(120);
    m_tabBar = bar;
    m_tabBar->setObjectName(QStringLiteral("informationTabBar"));
    m_tabBar->setFixedHeight(35);
    m_segmentedControl = new QTabBar(m_tabBar);
    m_segmentedControl->setObjectName(QStringLiteral("informationSegmentedControl"));
    m_segmentedControl->move(0, 6);
    m_tabView = new KRVTabView;
    m_tabView->setObjectName(QStringLiteral("informationTabView"));
    layout->addWidget(m_tabBar);
    layout->addWidget(m_tabView, 1);

    InformationViewModels &m = *m_models;
    m_informationTable = makeTable(&m.information, {160, 200});
    m_informationTable->setObjectName(QStringLiteral("informationTableView"));
    m_columnsTable = new InformationColumnsTable;
    setUpTable(m_columnsTable, &m.columns, {160, 200});
    m_columnsTable->setObjectName(QStringLiteral("columnsTableView"));
    m_columnsTable->setSelectionBehavior(QAbstractItemView::SelectColumns);
    m_usingView = makeOutline(&m.usingModel, {150, 80, 100}, false);
    m_usingView->setObjectName(QStringLiteral("usingOutlineView"));
    m_usedByView = makeOutline(&m.usedByModel, {150, 80, 100}, true);
    m_usedByView->setObjectName(QStringLiteral("usedByOutlineView"));
    m_objectsView = makeOutline(&m.objects, {150, 80, 80, 80, 80, 80}, false);
    m_objectsView->setObjectName(QStringLiteral("objectsOutlineView"));
    m_membersView = makeOutline(&m.members, {150}, false);
    m_membersView->setObjectName(QStringLiteral("membersOutlineView"));
    m_membersOfView = makeOutline(&m.membersOf, {150}, false);
    m_membersOfView->setObjectName(QStringLiteral("membersOfOutlineView"));
    m_schemaDocEditor = MakeInformationCodeViewer();
    m_ddlEditor = MakeInformationCodeViewer();
    m_schemaDocEditor->widget()->setObjectName(QStringLiteral("schemaDocEditor"));
    m_ddlEditor->widget()->setObjectName(QStringLiteral("ddlEditor"));

    m_pages = {{InformationPage::Information, m_informationTable},
               {InformationPage::Columns, m_columnsTable},
               {InformationPage::Using, m_usingView},
               {InformationPage::UsedBy, m_usedByView},
               {InformationPage::Members, m_membersView},
               {InformationPage::MemberOf, m_membersOfView},
               {InformationPage::Objects, m_objectsView},
               {InformationPage::SchemaDocument, m_schemaDocEditor->widget()},
               {InformationPage::DDL, m_ddlEditor->widget()}};
    // The pages stay with the pane while they are out of the tab view.
    for (QWidget *page : std::as_const(m_pages))
        page->setParent(m_tabView);
    for (QWidget *page : std::as_const(m_pages))
        page->hide();

    // Header clicks sort; the information table only by its "Name" column, the columns never.
    m_informationTable->horizontalHeader()->setSectionsClickable(true);
    connect(m_informationTable->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { SortTableView(m_informationTable, column); });
    for (QTreeView *view : {m_usingView, m_usedByView, m_objectsView, m_membersView, m_membersOfView})
        connect(view->header(), &QHeaderView::sectionClicked, this,
                [this, view](int column) { SortTableView(view, column); });

    // Copy in the columns table, by key or from the Edit menu, copies the chosen column.
    m_columnsTable->copyColumns = [this] { copyColumnsToPasteboard(); };

    m_tabView->setDelegate(this);
    m_segmentedTabController = new SegmentedTabController(m_tabView, m_segmentedControl, this);
    setBody(body);
    applyListFont();
    NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("PreferencesObjectListFontDidChangeNotification"), this,
        [this](const Notification &) { PreferencesObjectListFontDidChange(); });
    rebuildPages();
}

InformationView::~InformationView()
{
    NotificationCenter::defaultCenter().removeObservers(this);
    if (m_tabView)
        m_tabView->setDelegate(nullptr);
}

int InformationView::viewHeight() const
{
    return view() ? view()->height() : 0;
}

int InformationView::viewWidth() const
{
    return view() ? view()->width() : 0;
}

void InformationView::drawInformationViewForType(int typeId, SQLConnectionBase *context)
{
    m_typeId = typeId;
    m_context = context;
    m_contextServerType = context ? context->serverType() : 0;
    m_contextVersion = context ? context->_getVersion() : 0;
    m_rebuildPending = true;
    QMetaObject::invokeMethod(
        this, [this] { rebuildPages(); }, Qt::QueuedConnection);
}

void InformationView::rebuildPages()
{
    if (!m_tabView)
        return;
    const bool wasPending = m_rebuildPending;
    m_rebuildPending = false;
    InformationPageFacts facts;
    facts.serverType = m_contextServerType;
    facts.serverVersion = m_contextVersion;
    const TAdmObjectPtr object = selectedObject ? selectedObject() : nullptr;
    if (auto *routine = dynamic_cast<TAdmStoredProc *>(object.get()))
        facts.tableValuedFunction =
            routine->MSSQLProcedureType().toString().contains(QLatin1String("TABLE_VALUED_FUNCTION"));
    // A Java object's pages follow its own kind: a source has its text, a class its dependencies.
    if (auto *java = dynamic_cast<TAdmJava *>(object.get()))
        facts.javaType = java->javaType();
    const QList<InformationPage> pages = InformationPagesForType(m_typeId, facts);

    // Pages change without loading: the tab view tells nobody meanwhile.
    const bool hadPages = !m_offered.isEmpty();
    const InformationPage remembered = hadPages ? selectedPage() : InformationPage::Information;
    m_segmentedTabController->setDelegate(nullptr);
    while (m_tabView->numberOfTabViewItems() > 0)
        m_tabView->removeTabViewItem(0);
    m_offered = pages;
    const bool preview = m_typeId == kTypeIdQuery || m_typeId == kTypeIdQueryGroup;
    for (InformationPage page : pages)
        m_tabView->addTabViewItem(m_pages.value(page), pageLabel(page));
    if (preview)
        m_tabView->setLabel(int(pages.indexOf(InformationPage::DDL)), Localized(QStringLiteral("preview")));
    const qsizetype index = hadPages ? pages.indexOf(remembered) : 0;
    m_tabView->selectTabViewItemAtIndex(index < 0 ? 0 : int(index));
    m_segmentedTabController->synchronize();
    m_segmentedTabController->setDelegate(this);
    // A load asked for while the pages were being changed shows the page now offered.
    if (wasPending && m_reloadPending)
        reloadInformation();
}

QString InformationView::pageLabel(InformationPage page) const
{
    const int index = int(m_offered.indexOf(page));
    if (index >= 0 && m_tabView && index < m_tabView->numberOfTabViewItems())
        return m_tabView->labelAt(index);
    return Localized(QString::fromLatin1(pageKey(page)));
}

InformationPage InformationView::selectedPage() const
{
    const int index = m_tabView ? m_tabView->currentIndex() : -1;
    return index >= 0 && index < m_offered.size() ? m_offered[index] : InformationPage::Information;
}

bool InformationView::selectPage(InformationPage page)
{
    const int index = int(m_offered.indexOf(page));
    return index >= 0 && m_tabView->selectTabViewItemAtIndex(index);
}

QWidget *InformationView::pageWidget(InformationPage page) const
{
    return m_pages.value(page);
}

QAbstractItemView *InformationView::pageView(InformationPage page) const
{
    return qobject_cast<QAbstractItemView *>(pageWidget(page));
}

QString InformationView::pageText(InformationPage page) const
{
    if (page == InformationPage::DDL)
        return m_ddlEditor->text();
    if (page == InformationPage::SchemaDocument)
        return m_schemaDocEditor->text();
    return QString();
}

void InformationView::tabViewDidSelectTabViewItem(KRVTabView *, int)
{
    reloadInformation();
}

void InformationView::reloadInformation()
{
    if (m_rebuildPending) {
        m_reloadPending = true;
        return;
    }
    m_reloadPending = false;
    if (m_offered.isEmpty())
        return;
    loadPage(selectedPage(), selectedObject ? selectedObject() : nullptr);
}

namespace {

std::shared_ptr<SQLConnectionBase> ConnectionOfObject(const TAdmObject *object)
{
    return object ? std::dynamic_pointer_cast<SQLConnectionBase>(object->contextForEntity()) : nullptr;
}

} // namespace

template <class Result>
void InformationView::loadOnWorker(InformationPage page, const TAdmObjectPtr &object,
                                   const std::shared_ptr<SQLConnectionBase> &connection,
                                   std::function<Result()> read, std::function<void(Result)> show)
{
    if (!connection) {
        show(read());
        return;
    }
    // The done step holds the object until the read is shown or dropped: the job reaches it through
    // what read captured.
    RunOnConnection<Result>(
        connection, this, m_loads, [read = std::move(read)](const TaskTicket &) { return read(); },
        [this, page, object, show = std::move(show)](Result result) {
            const TAdmObjectPtr shown = selectedObject ? selectedObject() : nullptr;
            if (shown != object || selectedPage() != page)
                return;
            show(std::move(result));
        });
}

void InformationView::readUsedByList(const DependencyPtr &node, std::function<void()> read)
{
    const TAdmObjectPtr object = selectedObject ? selectedObject() : nullptr;
    const std::shared_ptr<SQLConnectionBase> connection = ConnectionOfObject(object.get());
    if (!connection) {
        node->fetchUsedByList();
        read();
        return;
    }
    // Beside the page's read: every expanded row's list is wanted; a new page or object drops them.
    // The done step holds the node and its object until the answer is shown or dropped.
    Dependency *reading = node.get();
    RunOnConnectionBeside<bool>(
        connection, this, m_loads,
        [reading](const TaskTicket &) {
            reading->fetchUsedByList();
            return true;
        },
        [object, node, read = std::move(read)](bool) { read(); });
}

void InformationView::loadPage(InformationPage page, const TAdmObjectPtr &object)
{
    // A read still on its way is for a page or an object no longer asked for.
    m_loads.dropAll();
    InformationViewModels &m = *m_models;
    TAdmObject *o = object.get();
    switch (page) {
    case InformationPage::Information: {
        auto *information = dynamic_cast<TAdmObjectInformation *>(o);
        m.information.setInformation(information ? information->getObjectLabels() : QStringList(),
                                     information ? information->getObjectValues() : QVariantList());
        break;
    }
    case InformationPage::Columns: {
        using Fields = QList<std::shared_ptr<TAdmFieldDef>>;
        m.columns.setColumns({});
        std::function<Fields()> read;
        if (auto *table = dynamic_cast<TAdmTable *>(o))
            read = [table] {
                table->GetFieldsInfo();
                // The constraints mark the primary-key columns, which the page underlines.
                table->GetForeignKeysInfo();
                return table->GetFieldDefs();
            };
        else if (auto *view = dynamic_cast<TAdmView *>(o))
            read = [view] {
                view->GetFieldsInfo();
                return view->GetFieldDefs();
            };
        if (read)
            loadOnWorker<Fields>(page, object, ConnectionOfObject(o), std::move(read),
                                 [&m](Fields fields) { m.columns.setColumns(fields); });
        break;
    }
    case InformationPage::Using:
    case InformationPage::UsedBy: {
        const bool usedBy = page == InformationPage::UsedBy;
        DependencyModel &model = usedBy ? m.usedByModel : m.usingModel;
        model.setRows({});
        if (!dynamic_cast<TAdmObjectInformation *>(o))
            break;
        const DependencyPtr root = Dependency::DependencyWithAdmObject(o);
        if (!root)
            break;
        using Rows = QList<DependencyPtr>;
        // The root stays with the done step; its list is read on the worker.
        Dependency *node = root.get();
        loadOnWorker<Rows>(
            page, object, ConnectionOfObject(o),
            [node, usedBy] {
                if (usedBy) {
                    node->fetchUsedByList();
                    return node->usedByList();
                }
                node->fetchUsingList();
                return node->usingList();
            },
            [&model, root](Rows rows) { model.setRows(rows); });
        break;
    }
    case InformationPage::Objects: {
        m.objects.setRows({});
        auto *tablespace = dynamic_cast<TAdmTablespace *>(o);
        TAdmServer *server = tablespace ? getServerEntity(tablespace) : nullptr;
        const std::shared_ptr<SQLConnectionBase> connection = server ? server->sqlConnection() : nullptr;
        if (!connection || connection->serverType() != kServerTypeOracle)
            break;
        using Rows = QList<QVariantMap>;
        const QString statement =
            TablespaceObjectsStatement(server->DBAUser(), FormatValue(tablespace->name(), connection.get()));
        SQLConnectionBase *reading = connection.get();
        loadOnWorker<Rows>(
            page, object, connection,
            [reading, statement] {
                QString error;
                const QVariantList fetched = RowsOnWorker(*reading, statement, &error);
                Rows rows;
                if (error.isEmpty())
                    for (const QVariant &row : fetched)
                        rows << row.toMap();
                return rows;
            },
            [&m](Rows rows) { m.objects.setRows(rows); });
        break;
    }
    case InformationPage::Members:
    case InformationPage::MemberOf: {
        const bool members = page == InformationPage::Members;
        QStringList names;
        QSet<QString> users;
        auto *user = dynamic_cast<TAdmUser *>(o);
        auto *group = dynamic_cast<TAdmRole_oracle *>(o);
        const std::shared_ptr<SQLConnectionBase> connection = ConnectionOfObject(o);
        const int serverType = connection ? connection->serverType() : 0;
        const int version = connection ? connection->_getVersion() : 0;
        if (members) {
            if (user && serverType == kServerTypePostgreSQL && version > 80099)
                names = keysOf(user->membersList());
            else if (group && serverType == kServerTypeOracle)
                names = group->memberList().keys();
        } else {
            if (user && serverType == kServerTypePostgreSQL)
                names = keysOf(user->membersOfList());
            else if (user && serverType == kServerTypeOracle)
                names = keysOf(user->roleList());
            else if (group && serverType == kServerTypeOracle)
                names = group->roleList().keys();
        }
        (members ? m.members : m.membersOf).setNames(names, users);
        break;
    }
    case InformationPage::SchemaDocument:
        if (const auto *schema = dynamic_cast<const TAdmXMLSchema *>(o)) {
            m_schemaDocEditor->refreshEditor();
            m_schemaDocEditor->setText(schema->schemaDoc());
        } else {
            m_schemaDocEditor->setText(QString());
        }
        break;
    case InformationPage::DDL: {
        m_ddlEditor->setText(QString());
        auto *ddl = dynamic_cast<TAdmObjectDDL *>(o);
        const TAdmServerPtr server = selectedServer ? selectedServer() : nullptr;
        if (!ddl || !server)
            break;
        // The object's own session reads its DDL; the server's names the language.
        const std::shared_ptr<SQLConnectionBase> own = ConnectionOfObject(o);
        const std::shared_ptr<SQLConnectionBase> connection = own ? own : server->sqlConnection();
        if (connection)
            m_ddlEditor->setSQLLanguage(connection->serverType(), connection->_getVersion());
        m_ddlEditor->refreshEditor();
        loadOnWorker<QString>(
            page, object, connection, [ddl] { return ddl->getObjectDDL(); },
            [this](QString text) { m_ddlEditor->setText(text); });
        break;
    }
    }
}

namespace {

void showSortIndicator(QHeaderView *header, const SortState &state)
{
    header->setSortIndicatorShown(state.order != 0);
    header->setSortIndicator(state.order != 0 ? state.column : -1,
                             state.order == -1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace

void InformationView::SortTableView(QAbstractItemView *view, int column)
{
    SortState *state = nullptr;
    QHeaderView *header = nullptr;
    std::function<void()> reshow;
    InformationViewModels &m = *m_models;
    if (view == m_informationTable) {
        state = &m.information.sort;
        header = m_informationTable->horizontalHeader();
        // Only the labels sort; a click on the values changes nothing (the header's own move of
        // its indicator is undone).
        if (column != 0) {
            showSortIndicator(header, *state);
            return;
        }
        reshow = [&m] { m.information.reshow(); };
    } else if (view == m_usingView || view == m_usedByView) {
        DependencyModel &model = view == m_usingView ? m.usingModel : m.usedByModel;
        state = &model.sort;
        reshow = [&model] { model.reshow(); };
    } else if (view == m_objectsView) {
        state = &m.objects.sort;
        reshow = [&m] { m.objects.reshow(); };
    } else if (view == m_membersView || view == m_membersOfView) {
        MembersModel &model = view == m_membersView ? m.members : m.membersOf;
        state = &model.sort;
        reshow = [&model] { model.reshow(); };
    } else {
        return;
    }
    if (!header)
        header = static_cast<QTreeView *>(view)->header();
    const int columns = view->model()->columnCount();
    if (column < 0 || column >= columns)
        return;
    state->columnOrders.resize(columns);
    const int order = NextInformationSortOrder(state->columnOrders[column]);
    state->columnOrders.fill(0);
    state->columnOrders[column] = order;
    state->column = column;
    state->order = order;
    showSortIndicator(header, *state);
    reshow();
}

void InformationView::copyColumnsToPasteboard()
{
    if (selectedPage() != InformationPage::Columns || !m_columnsTable->selectionModel())
        return;
    QModelIndexList selected = m_columnsTable->selectionModel()->selectedColumns();
    if (selected.isEmpty() || m_models->columns.names().isEmpty())
        return;
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.column() < b.column(); });
    const QString text =
        CopiedColumnsText(m_models->columns.names(), m_models->columns.types(), selected.first().column());
    QApplication::clipboard()->setText(text);
}

void InformationView::applyListFont()
{
    const QFont font = Preferences::getSyntaxObjectListFont(GetPreferencesDictionary());
    m_models->columns.font_ = font;
    for (QAbstractItemView *view : std::initializer_list<QAbstractItemView *>{
             m_informationTable, m_columnsTable, m_usingView, m_usedByView, m_objectsView}) {
        view->setFont(font);
        if (auto *table = qobject_cast<QTableView *>(view))
            table->verticalHeader()->setDefaultSectionSize(int(DefaultLineHeightForFont(font)) + 2);
        view->viewport()->update();
    }
}

void InformationView::PreferencesObjectListFontDidChange()
{
    applyListFont();
}

void InformationColumnsTable::copy()
{
    if (copyColumns)
        copyColumns();
}

void InformationColumnsTable::keyPressEvent(QKeyEvent *event)
{
    // The view's own copy would take the current cell alone.
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
