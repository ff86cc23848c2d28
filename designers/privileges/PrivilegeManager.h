#pragma once

// The privilege manager: a tab in which the user sees who holds which privilege on the server and on
// each object of one connection, adds, changes and removes grantees and saves. On the left an object
// tree (the server node, schemas with their object groups, objects and columns, directories), on the
// right a grid with one row per grantee and one column per privilege of the selected object, with
// an add panel and a filter panel (modal dialogs).
//
// The window runs on a connection of its own (PrepareShow), never on the main window's, and
// everything runs on the main thread, synchronously on that connection, as the tree and the grid
// ask for it. Loading, holding and saving the privileges are the virtual hooks below; the generic
// answers do nothing and the server-type subclass fills them.
//
// The two class operations convert between privilege names and types without a window.

#include "designers/privileges/PrivilegeDesignModels.h"
#include "designers/privileges/PrivilegeDictionary.h"
#include "designers/privileges/SelectedPrivilege.h"
#include "designers/privileges/SelectedUser.h"
#include "model/PrivilegeTypes.h"
#include "platform/Task.h"
#include "ui/tabs/KRVViewController.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QDialog;
class QMenu;
class QMimeData;
class QPushButton;
class QSplitter;
class QTableView;
class QToolBar;
class QTreeView;
class TAdmObjectSpace;
class TAdmServer;
class PrivilegeManager;

// A row of the object tree: a group (nonzero groupId, the object type id of its members) or a model
// object. Children load once, when first asked for.
struct PrivilegeTreeNode
{
    int groupId = 0;
    QString name;                            // a group's shown text
    TAdmObjectPtr object;                    // null for a group
    std::shared_ptr<TAdmObjectSpace> schema; // the schema whose list fills a group
    bool active = false;                     // children loaded
    bool loading = false;                    // children on their way from the window's job
    std::vector<std::function<void()>> whenLoaded;
    PrivilegeTreeNode *parent = nullptr;
    std::vector<std::unique_ptr<PrivilegeTreeNode>> children;
    std::shared_ptr<int> life = std::make_shared<int>(); // a late answer finds a removed node gone
    bool isGroup() const { return groupId != 0; }
};
using PrivilegeTreeNodes = std::vector<std::unique_ptr<PrivilegeTreeNode>>;

// The object tree's model: the window answers for children, expandability and icons.
class PrivilegeTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit PrivilegeTreeModel(PrivilegeManager *owner);
    void setRoots(PrivilegeTreeNodes roots);
    PrivilegeTreeNode *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(const PrivilegeTreeNode *node) const;
    // Loads the node's children as a job of the window, when not loaded yet; then runs once they are
    // in (at once when they are), while the node is still in the tree.
    void loadChildren(PrivilegeTreeNode *node, std::function<void()> then = {});
    // Drops the node's children; they load again when asked for.
    void unloadChildren(PrivilegeTreeNode *node);
    // The node's row shows again (its icon may have changed).
    void refreshRow(const PrivilegeTreeNode *node);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    // The row's children could not be read: it stays unread, to be read again when opened next.
    void childrenUnread(const QModelIndex &index);

private:
    // A schema not opened yet: it shows its arrow all the same.
    static bool isClosedSchema(const PrivilegeTreeNode &node);

    PrivilegeManager *m_owner;
    PrivilegeTreeNode m_root;
};

// The four tables of the window, by the window's answers for each.
enum class PrivilegeManagerTable { Grid, Users, AddPrivileges, Filter };

class PrivilegeManagerTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    PrivilegeManagerTableModel(PrivilegeManager *owner, PrivilegeManagerTable table, QObject *parent);
    void setColumns(const QList<PrivilegeColumn> &columns);
    const QList<PrivilegeColumn> &columns() const { return m_columns; }
    QString identifierAt(int column) const { return m_columns.value(column).identifier; }
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    // The filter list's reordering: one row at a time, dropped between rows.
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

private:
    PrivilegeManager *m_owner;
    PrivilegeManagerTable m_table;
    QList<PrivilegeColumn> m_columns;
};

class PrivilegeManager : public KRVViewController
{
    Q_OBJECT
public:
    static int32_t GetTypeFromString(const QVariant &name, int32_t serverType, bool isServer)
    {
        return PrivilegeTypeFromString(name, serverType, isServer);
    }
    static QString GetStringFromPrivType(int32_t type, int32_t serverType)
    {
        return PrivilegeStringFromType(type, serverType);
    }

    // A new manager of the one concrete kind, not yet connected.
    static PrivilegeManager *GetInstanceByContext();

    PrivilegeManager();
    ~PrivilegeManager() override;

    // Makes the window's own server object and connection from the chosen server's settings (asking
    // the password when the server says so) and connects; false: the window is dropped.
    bool PrepareShow(const std::shared_ptr<TAdmServer> &chosen);
    // Selects the object in the tree, opening its schema and group.
    void SelectObjectInConnectionTree(const TAdmObjectPtr &object);
    std::shared_ptr<TAdmServer> server() const { return m_server; }
    // Whether it was opened for that connection: one manager per connection.
    bool isEntityEqualTo(const TAdmObject *object) const;
    int serverType() const;
    int serverVersion() const;

    QString tabTitle() const override { return m_title; }
    QIcon tabIcon() const override;
    QWidget *bottomBarView() override { return m_bottomBarView; }
    bool tabShouldClose(KRVTabViewItem *item) override;
    // The help page of the window; the Help menu asks the tab in front for it.
    Q_INVOKABLE QString getDocumentURL() const;

    // Tree behaviour (the outline's data source and delegate).
    PrivilegeTreeNodes GetObjectTreeItems(const TAdmObjectPtr &holder);
    // Reads the node's children on the window connection's worker; done gets them on the main thread,
    // nothing when the read failed (told already, as the main window's lists tell theirs).
    void readChildren(const PrivilegeTreeNode &node,
                      std::function<void(std::optional<PrivilegeTreeNodes>)> done);
    bool isItemExpandable(const PrivilegeTreeNode &node) const;
    // A tree load on its way.
    bool isLoadingTree() const { return m_treeLoads.isRunning(); }
    QIcon iconOf(const PrivilegeTreeNode &node) const;
    void OnClickObjTree(const QModelIndex &index);
    void OnDoubleClickObjTree(const QModelIndex &index);
    // The selected row's node, or null.
    PrivilegeTreeNode *selectedNode() const;
    QString GetObjectTypeString(const TAdmObject *object) const;
    // The name of the schema at or above the node; empty when there is none.
    static QString schemaNameOf(const PrivilegeTreeNode *node);
    virtual QIcon GetImageFromObject(const TAdmNamedObject *grantee) const;
    QIcon GetPrivImage(int state) const;
    // The picture of a grid row's grantee.
    QIcon granteeImage(const TAdmObjectPrivDef *record) const;

    // The tables' data source.
    int numberOfRows(PrivilegeManagerTable table) const;
    virtual QVariant objectValue(PrivilegeManagerTable table, const QString &column, int row) const;
    void setObjectValue(PrivilegeManagerTable table, const QVariant &value, const QString &column, int row);
    bool shouldEdit(PrivilegeManagerTable table, const QString &column) const;
    bool cellEnabled(PrivilegeManagerTable table, const QString &column, int row) const;
    bool acceptDrop(int from, int to);

    // Actions.
    void OnClickPrivTable(const QModelIndex &index);
    void AddPrivilege();
    void DeletePrivilege();
    void GrantAll() { setPrivilegeForSelectedRow(1); }
    void GrantOptionAll() { setPrivilegeForSelectedRow(2); }
    void DenyAll() { setPrivilegeForSelectedRow(3); }
    void RevokeAll() { setPrivilegeForSelectedRow(0); }
    void AddPrivGrantAll() { setPrivilegeOnAddPrivTable(1); }
    void AddPrivGrantOptionAll() { setPrivilegeOnAddPrivTable(2); }
    void AddPrivDenyAll() { setPrivilegeOnAddPrivTable(3); }
    void AddPrivRevokeAll() { setPrivilegeOnAddPrivTable(0); }
    void SelectAll() { setAllPrivilegeSelection(true); }
    void DeselectAll() { setAllPrivilegeSelection(false); }
    void FilterPrivilege();
    void FilterPrivilegeTypeChanged();
    void SaveButton();
    // A save is on its way: the selection stays where the edits belong until it ended.
    bool isSaving() const { return m_saving; }

    // Outlets.
    QSplitter *splitView() const { return m_splitView; }
    QTreeView *privObjectOutlineView() const { return m_privObjectOutlineView; }
    PrivilegeTreeModel *treeModel() const { return m_treeModel; }
    QTableView *privTableView() const { return m_privTableView; }
    PrivilegeManagerTableModel *gridModel() const { return m_gridModel; }
    QMenu *privilegeMenu() const { return m_privilegeMenu; }
    QPushButton *saveButton() const { return m_saveButton; }
    QDialog *addPrivilegePanel() const { return m_addPrivilegePanel; }
    QTableView *userTableView() const { return m_userTableView; }
    QTableView *addPrivTableView() const { return m_addPrivTableView; }
    QMenu *addPrivilegeMenu() const { return m_addPrivilegeMenu; }
    QDialog *filterPrivilegePanel() const { return m_filterPrivilegePanel; }
    QComboBox *privTypeButton() const { return m_privTypeButton; }
    QTableView *filterPrivTableView() const { return m_filterPrivTableView; }
    QToolBar *toolbar() const { return m_toolbar; }
    const QList<int> &privilegeList() const { return m_privilegeList; }
    const QStringList &privilegeKeys() const { return m_privilegeKeys; }
    const QList<SelectedUser> &userList() const { return m_userList; }
    const QMap<QString, QList<SelectedPrivilege>> &originalFilterPrivilegeList() const
    {
        return m_originalFilterPrivilegeList;
    }

protected:
    QWidget *loadView() override;

    // Hooks of the server type.
    virtual void ExtraAwakeFromNib() {}
    virtual bool ExtraSelectObjectInConnectionTree(const TAdmObjectPtr &) { return false; }
    virtual void ExtraDrawPrivTableViewGrid() {}
    virtual void GetAllPrivileges() {}
    virtual void ResetPrivileges() {}
    virtual void RefreshPrivileges() {}
    // The live, editable records of the selected object (grantee key to record).
    virtual PrivilegeRecordDictionary *GetSelectedObjectPrivilegeList();
    virtual void ExtraSetupPrivTypeButton(const TAdmObject *) {}
    virtual TAdmObjectPtr GetExtraObjectSelectedForFilter() { return nullptr; }
    virtual QString GetExtraObjectTypeString(const TAdmObject *) const { return QStringLiteral(""); }
    // Starts writing the selected object's edits; true when statements went out. The subclass calls
    // saveEnded once they are answered.
    virtual bool saveChanges() { return false; }
    // The save's answer came: lost means the link broke under it, the edits stay to be saved again.
    void saveEnded(bool lost);
    virtual void setExtraObjectValue(const QVariant &, const QString &, int) {}
    virtual QIcon willDisplayExtraCell(const PrivilegeTreeNode &) const { return {}; }
    // The selection of the tree changed: the edits are dropped (or the new object's loaded).
    virtual void privilegesForNewSelection() { ResetPrivileges(); }
    void outlineViewSelectionDidChange();

    // Workers.
    void SetupPrivilegeList();
    // The server's system privileges, read on the connection's worker until a read is whole, then kept.
    QList<int> systemPrivileges();
    void DrawPrivTableViewGrid();
    void DrawUserTableView();
    void DrawAddPrivTableViewGrid();
    void DrawFilterPrivTableViewGrid();
    void rebuildPrivilegeKeys();
    void setPrivilegeForSelectedRow(int state);
    void setPrivilegeOnAddPrivTable(int state);
    void setAllPrivilegeSelection(bool flag);
    void setSaveEnabled(bool enabled);
    // Before a focused control turns grey: Qt would hand its focus on down the chain, out of this
    // window (to the main window's toolbar); it goes to the grid, or to the tree while the grid waits.
    void keepFocusFrom(QWidget *leaving);
    // The grid is back after a read: the focus the read moved to the tree returns to it.
    void returnFocusToGrid();
    // Fills the filter lists of a kind from the privileges an object of that kind supports.
    void addFilterKind(const QString &title, const QList<int> &privileges);
    // The privilege types an object of the tree supports (its GetSupportedPrivs).
    virtual QList<int> supportedPrivileges(TAdmObject *object) const;
    QIcon image(const char *name) const;

    std::shared_ptr<TAdmServer> m_server;
    // The connection it was opened for; m_server is a copy of it with a session of its own.
    std::weak_ptr<TAdmServer> m_chosen;
    QList<int> m_systemPrivileges;
    QList<int> m_privilegeList;
    QStringList m_privilegeKeys;
    QList<SelectedUser> m_userList;
    QMap<int, int> m_addPrivilegeList;
    QMap<QString, QList<SelectedPrivilege>> m_filterPrivilegeList;
    QMap<QString, QList<SelectedPrivilege>> m_originalFilterPrivilegeList;
    PrivilegeRecordDictionary m_emptyRecords;

private:
    void selectNode(const PrivilegeTreeNode *node);
    // Loads and opens every expandable row under the node; then runs once all came.
    struct Expansion;
    void expandAll(PrivilegeTreeNode *node, std::function<void()> then);
    void expandUnder(PrivilegeTreeNode *row, const std::shared_ptr<Expansion> &expansion);
    // Activates the schema and shows its groups; then runs once they are in.
    void OpenSchema(PrivilegeTreeNode *node, std::function<void()> then = {});
    void selectInSchema(PrivilegeTreeNode *schemaRow, const TAdmObjectPtr &object);
    // Asks whether to save the edits before the selection moves to the target.
    enum class Leave { Go, Stay, SaveFirst };
    Leave mayLeaveSelection();
    // Saves the edits of the row the selection stands on and moves to the target once they are in.
    void saveThenSelect(const PrivilegeTreeNode *target);
    void buildPanels(QWidget *view);
    // Wide enough for the group names under a schema, so that none is cut when the window opens.
    int initialTreeWidth() const;

    QString m_title;
    QSplitter *m_splitView = nullptr;
    QTreeView *m_privObjectOutlineView = nullptr;
    PrivilegeTreeModel *m_treeModel = nullptr;
    QTableView *m_privTableView = nullptr;
    PrivilegeManagerTableModel *m_gridModel = nullptr;
    QMenu *m_privilegeMenu = nullptr;
    QPushButton *m_saveButton = nullptr;
    QWidget *m_bottomBarView = nullptr;
    QToolBar *m_toolbar = nullptr;
    QDialog *m_addPrivilegePanel = nullptr;
    QTableView *m_userTableView = nullptr;
    PrivilegeManagerTableModel *m_userModel = nullptr;
    QTableView *m_addPrivTableView = nullptr;
    PrivilegeManagerTableModel *m_addPrivModel = nullptr;
    QMenu *m_addPrivilegeMenu = nullptr;
    QDialog *m_filterPrivilegePanel = nullptr;
    QComboBox *m_privTypeButton = nullptr;
    QTableView *m_filterPrivTableView = nullptr;
    PrivilegeManagerTableModel *m_filterModel = nullptr;
    PrivilegeTreeNodes m_pendingRoots;
    TaskGeneration m_treeLoads;
    // The row the selection stands on, kept so a refused change can go back to it.
    const PrivilegeTreeNode *m_selected = nullptr;
    bool m_restoringSelection = false;
    bool m_saving = false;
    bool m_gridFocusOnTree = false;
    // Where the selection goes once the save asked for on leaving a row is in.
    std::function<void()> m_afterSave;
};
