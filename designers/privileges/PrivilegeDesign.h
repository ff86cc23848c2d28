#pragma once

// The privilege editor embedded in the user and role designers: the object-privilege page (one row
// per object the grantee holds or is to receive privileges on), its bulk actions, and the add
// dialog whose tree offers objects and whose rows offer the privileges every ticked kind supports.
// Loading, the page's columns, the tree and the statements are hooks of the server's subclass; the
// factory makes the Oracle one. The pages' reads run as jobs on the worker of the designer's
// connection; the rest runs on the main thread.

#include "designers/privileges/PrivilegeDesignModels.h"
#include "designers/privileges/PrivilegeDesignRules.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class KRVTabView;
class QAction;
class QDialog;
class QMenu;
class QTableView;
class QTreeView;
class SQLConnectionBase;
class TAdmNamedObject;

// Puts a page into a tab view at index (the pages from there on move up one).
void InsertTabViewItem(KRVTabView *tabView, int index, QWidget *page, const QString &label);

// What the editor needs of the designer that embeds it.
class PrivilegeDesignDelegate
{
public:
    virtual ~PrivilegeDesignDelegate() = default;
    virtual bool modifiedFlag() const = 0;
    virtual void setModifiedFlag(bool flag) = 0;
    // The window error sheets are shown on; none: a window of their own.
    virtual QWidget *sheetWindow() const { return nullptr; }
};

class PrivilegeDesign : public QObject
{
    Q_OBJECT
public:
    // The Oracle editor, owned by the caller.
    static std::unique_ptr<PrivilegeDesign> GetInstanceByContext();
    ~PrivilegeDesign() override;

    PrivilegeDesignDelegate *delegate() const { return m_delegate; }
    void setDelegate(PrivilegeDesignDelegate *delegate) { m_delegate = delegate; }
    std::shared_ptr<SQLConnectionBase> SQLConnection() const { return m_connection; }
    void setSQLConnection(const std::shared_ptr<SQLConnectionBase> &connection) { m_connection = connection; }
    QString duplicateUserObjectName() const { return m_duplicateUserObjectName; }
    void setDuplicateUserObjectName(const QString &name) { m_duplicateUserObjectName = name; }
    virtual std::shared_ptr<TAdmNamedObject> userObject() const { return {}; }
    virtual void setUserObject(const std::shared_ptr<TAdmNamedObject> &object) { (void)object; }

    // The designer's steps: prepare, insert the pages, load what shows at once.
    virtual void PrepareShow() {}
    virtual void insertIntoTabView(KRVTabView *tabView, int index);
    virtual void refresh() { GetPrivilegeLists(); }
    virtual void GetSystemPrivilegeList() {}
    virtual void GetObjectPrivilegeList() {}
    virtual void PrivilegeListsNeedUpdate() {}
    // A save ran some of the statements: the pages keep their edits and read what the server now
    // holds as their loaded state, so that the next save sends only what is still missing.
    virtual void PrivilegeListsRanPartly() {}
    // A page's read is on its way (loadingChanged tells when this changes).
    virtual bool isLoading() const { return false; }
    virtual QStringList GetAddChangeSQLArray(const QString &grantee) const
    {
        (void)grantee;
        return {};
    }
    virtual QString GetAddChangeSQL(const QString &grantee) const
    {
        (void)grantee;
        return {};
    }

    // Hands the flag to the delegate when it differs.
    void setModifiedFlag(bool flag);
    // Display names of privilege types, sorted as the Finder sorts.
    QStringList preparePrivilegeNameList(const QList<int> &types) const;
    QIcon getImageByPrivilege(int state) const;
    QIcon getImageByType(char kind, const QString &groupName) const;

    // The page and its menu.
    QWidget *objectPrivilegeTabViewItem() const { return m_objectPrivilegeTabViewItem; }
    QTableView *objectPrivilegeTableView() const { return m_objectPrivilegeTableView; }
    PrivilegeTableModel *objectPrivilegeTableModel() const { return m_objectPrivilegeTableModel; }
    QAction *object_GrantSelectedMenuItem() const { return m_objectMenuItems[0]; }
    QAction *object_GrantOptionSelectedMenuItem() const { return m_objectMenuItems[1]; }
    QAction *object_DenySelectedMenuItem() const { return m_objectMenuItems[2]; }
    QAction *object_RevokeSelectedMenuItem() const { return m_objectMenuItems[3]; }
    QAction *addObjectPrivilegeMenuItem() const { return m_addObjectPrivilegeMenuItem; }

    // The add dialog, live while it runs.
    QDialog *addObjectPrivilegeWindow() const { return m_addObjectPrivilegeWindow; }
    QTreeView *addObjPriv_objectOutlineView() const { return m_addObjPrivOutlineView; }
    QTableView *addObjPriv_objectPrivilegeTableView() const { return m_addObjPrivTableView; }
    PrivilegeObjectTreeModel *addObjPriv_objectTreeModel() const { return m_treeModel; }
    PrivilegeTableModel *addObjPriv_objectPrivilegeTableModel() const { return m_rowsModel; }
    QAction *addObjPriv_GrantAllMenuItem() const { return m_rowMenuItems[0]; }
    QAction *addObjPriv_GrantOptionAllMenuItem() const { return m_rowMenuItems[1]; }
    QAction *addObjPriv_DenyAllMenuItem() const { return m_rowMenuItems[2]; }
    QAction *addObjPriv_RevokeAllMenuItem() const { return m_rowMenuItems[3]; }

    const QList<TAdmObjectPrivilegePtr> &modifiedObjectPrivilegeList() const
    {
        return m_modifiedObjectPrivilegeList;
    }
    const QList<TAdmObjectPrivilegePtr> &originalObjectPrivilegeList() const
    {
        return m_originalObjectPrivilegeList;
    }
    const QList<PrivilegeMapping> &newPrivPrivileges() const { return m_newPrivPrivileges; }
    const QList<TAdmObjectTreeNodePtr> &newPrivObjectTree() const { return m_newPrivObjectTree; }

    // Actions.
    void GrantSelected(QObject *sender);
    void GrantOptionSelected(QObject *sender);
    void DenySelected(QObject *sender);
    void RevokeSelected(QObject *sender);
    // Runs the add dialog modally; answers its code (1 Save, 0 Cancel).
    int addObjectPrivilege();
    void Save();
    void Cancel();
    void OnClickObjectPrivilegeTable(const QModelIndex &index);

    // What the tables and the tree ask.
    int numberOfRowsInTableView(const PrivilegeTableModel *table) const;
    QVariant objectValue(const PrivilegeTableModel *table, const QString &column, int row) const;
    bool shouldEditTableColumn(const PrivilegeTableModel *table, const QString &column, int row) const;
    virtual void setObjectValue(PrivilegeTableModel *table, const QVariant &value, const QString &column,
                                int row);
    // The children the tree holds (the root's made the first time); none for a node still unread.
    virtual int outlineViewNumberOfChildren(TAdmObjectTreeNode *node)
    {
        (void)node;
        return 0;
    }
    // A node whose children are still to be read: readChildren reads them (the server asked on the
    // connection's worker) and hands them to done on the main thread, nothing when the node left the
    // tree meanwhile.
    using ChildrenRead = std::function<void(std::optional<QList<TAdmObjectTreeNodePtr>>)>;
    virtual bool childrenUnread(const TAdmObjectTreeNode &node) const
    {
        (void)node;
        return false;
    }
    virtual void readChildren(TAdmObjectTreeNode *node, ChildrenRead done)
    {
        (void)node;
        done(std::nullopt);
    }
    void setNodeTicked(TAdmObjectTreeNode &node, bool ticked);
    virtual int serverType() const;

signals:
    // The dialog is up and its tree is built: tests and the designer may drive it.
    void addObjectPrivilegeWindowShown();
    void loadingChanged();

protected:
    PrivilegeDesign();
    virtual void extraGrantSelected(QObject *sender) { (void)sender; }
    virtual void extraGrantOptionSelected(QObject *sender) { (void)sender; }
    virtual void extraDenySelected(QObject *sender) { (void)sender; }
    virtual void extraRevokeSelected(QObject *sender) { (void)sender; }
    virtual void drawAddObjectPrivilegeTableView() {}
    virtual void drawObjectPrivilegeTableView() {}
    virtual void GetPrivilegeLists() {}
    virtual int extraNumberOfRowsInTableView(const PrivilegeTableModel *table) const
    {
        (void)table;
        return 0;
    }
    virtual QVariant extraObjectValue(const PrivilegeTableModel *table, const QString &column, int row) const
    {
        (void)table, (void)column, (void)row;
        return {};
    }
    virtual bool extraShouldEditTableColumn(const PrivilegeTableModel *table, const QString &column,
                                            int row) const
    {
        (void)table, (void)column, (void)row;
        return true;
    }
    virtual void markDBObjectModified(TAdmObjectPrivilege &entry) { (void)entry; }
    virtual void setObjPrivAllowGrantOption(TAdmObjectPrivilege &entry) { (void)entry; }
    // Whether the rows know Deny (Oracle has none).
    virtual bool allowsDeny() const { return true; }

    void reloadObjectPrivilegeTable();
    void updateAddObjPrivTableView();
    void addPrivsWithArray(const QList<TAdmObjectTreeNodePtr> &nodes);
    // Loads the named images of the kinds the subclass knows.
    void setKindImage(char kind, const QString &imageName);

    // Editing state.
    QList<TAdmObjectPrivilegePtr> m_originalObjectPrivilegeList;
    QList<TAdmObjectPrivilegePtr> m_modifiedObjectPrivilegeList;
    std::shared_ptr<SQLConnectionBase> m_connection;
    PrivilegeDesignDelegate *m_delegate = nullptr;
    QString m_duplicateUserObjectName;
    // Add dialog: one run's tree and rows, the schema cache of the editor's life.
    QList<TAdmObjectTreeNodePtr> m_newPrivObjectTree;
    bool m_treeMade = false;
    QList<PrivilegeMapping> m_newPrivPrivileges;
    PrivilegeKindCounters m_counters{};
    PrivilegeNameLists m_nameLists;
    // The page and the dialog.
    // The pages may go into a designer's tab view; whoever goes first deletes them.
    QPointer<QWidget> m_objectPrivilegeTabViewItem;
    QTableView *m_objectPrivilegeTableView = nullptr;
    PrivilegeTableModel *m_objectPrivilegeTableModel = nullptr;
    QMenu *m_objectMenu = nullptr;
    QAction *m_objectMenuItems[4] = {};
    QAction *m_addObjectPrivilegeMenuItem = nullptr;
    QPointer<QDialog> m_addObjectPrivilegeWindow;
    QTreeView *m_addObjPrivOutlineView = nullptr;
    QTableView *m_addObjPrivTableView = nullptr;
    PrivilegeObjectTreeModel *m_treeModel = nullptr;
    PrivilegeTableModel *m_rowsModel = nullptr;
    QMenu *m_rowMenu = nullptr;
    QAction *m_rowMenuItems[4] = {};

private:
    void buildObjectPrivilegePage();
    void buildAddObjectPrivilegeWindow();
    // The bulk actions: the object menu sets a state, the row menu applies rowRule.
    void bulkAction(QObject *sender, int state, void (*rowRule)(PrivilegeMapping &),
                    void (PrivilegeDesign::*extra)(QObject *));

    QIcon m_stateImages[4];
    QHash<char, QIcon> m_kindImages;
};
