#pragma once

// The Oracle privilege editor of a user or a role: the system-privilege page "S" (every system
// privilege the server offers, with Grant and With Admin Option), the object-privilege page "O"
// filled from the dictionary, the add dialog's lazy tree of schemas and directories, and the GRANT
// and REVOKE statements of the edits. Pages load as jobs on the worker of the designer's connection,
// once each until PrivilegeListsNeedUpdate, which drops a read still on its way (after a save cut
// part-way, PrivilegeListsRanPartly reads them again under their edits); nothing is generated
// from a page that did not load.

#include "Common/ServerType.h"
#include "designers/privileges/PrivilegeDesign.h"
#include "platform/Task.h"

#include <QMap>

class TAdmObjectSpace;
class TAdmServer;

class PrivilegeDesign_oracle : public PrivilegeDesign
{
    Q_OBJECT
public:
    PrivilegeDesign_oracle();
    ~PrivilegeDesign_oracle() override;

    std::shared_ptr<TAdmNamedObject> userObject() const override;
    void setUserObject(const std::shared_ptr<TAdmNamedObject> &object) override;
    void PrepareShow() override;
    void insertIntoTabView(KRVTabView *tabView, int index) override;
    void refresh() override;
    void GetSystemPrivilegeList() override;
    void GetObjectPrivilegeList() override;
    void PrivilegeListsNeedUpdate() override;
    void PrivilegeListsRanPartly() override;
    bool isLoading() const override { return m_systemLoads.isRunning() || m_objectLoads.isRunning(); }
    QStringList GetAddChangeSQLArray(const QString &grantee) const override;
    QString GetAddChangeSQL(const QString &grantee) const override;
    void setObjectValue(PrivilegeTableModel *table, const QVariant &value, const QString &column,
                        int row) override;
    int outlineViewNumberOfChildren(TAdmObjectTreeNode *node) override;
    bool childrenUnread(const TAdmObjectTreeNode &node) const override;
    void readChildren(TAdmObjectTreeNode *node, ChildrenRead done) override;
    int serverType() const override { return kServerTypeOracle; }

    QWidget *systemPrivilegeTabViewItem() const { return m_systemPrivilegeTabViewItem; }
    QTableView *systemPrivilegeTableView() const { return m_systemPrivilegeTableView; }
    PrivilegeTableModel *systemPrivilegeTableModel() const { return m_systemPrivilegeTableModel; }
    QAction *system_GrantAllMenuItem() const { return m_systemMenuItems[0]; }
    QAction *system_GrantOptionAllMenuItem() const { return m_systemMenuItems[1]; }
    QAction *system_RevokeAllMenuItem() const { return m_systemMenuItems[2]; }
    const QList<PrivilegeMapping> &modifiedSystemPrivilegeList() const
    {
        return m_modifiedSystemPrivilegeList;
    }
    const QList<PrivilegeMapping> &originalSystemPrivilegeList() const
    {
        return m_originalSystemPrivilegeList;
    }
    bool gotSystemPrivilegeList() const { return m_gotSystemPrivilegeList; }
    bool gotObjectPrivilegeList() const { return m_gotObjectPrivilegeList; }
    const PrivilegeNameLists &nameLists() const { return m_nameLists; }

protected:
    void extraGrantSelected(QObject *sender) override;
    void extraGrantOptionSelected(QObject *sender) override;
    void extraRevokeSelected(QObject *sender) override;
    void drawAddObjectPrivilegeTableView() override;
    void drawObjectPrivilegeTableView() override;
    int extraNumberOfRowsInTableView(const PrivilegeTableModel *table) const override;
    QVariant extraObjectValue(const PrivilegeTableModel *table, const QString &column,
                              int row) const override;
    bool extraShouldEditTableColumn(const PrivilegeTableModel *table, const QString &column,
                                    int row) const override;
    bool allowsDeny() const override { return false; }

private:
    void SetupSystemPrivilegeList();
    void drawSystemPrivilegeTableView();
    void makeNameLists();
    // The server's message of a load, shown; the page's table, when the user may not read the
    // dictionary views, gives way to one line saying so instead of an alert. True when there was one.
    bool showLoadError(QTableView *page, const QString &message);
    // The object page's edits against what the server holds now.
    void keepEditsOver(const QList<TAdmObjectPrivilegePtr> &held);
    // The statements' rows read in order as a job of the series, the first refusal ending the read,
    // the page's table off meanwhile; then gets them on the main thread while the editor lives and the
    // read is the series' newest.
    struct Read
    {
        QList<QList<QVariantMap>> rows; // one list per statement that ran
        QString error;
    };
    void read(TaskGeneration &series, QTableView *page, const QStringList &statements,
              std::function<void(const Read &)> then);
    QString granteeName() const;
    std::shared_ptr<TAdmServer> grantServer() const;
    std::shared_ptr<TAdmObjectSpace> schemaObject(const QString &name);
    // Main thread: what the node's children are read from, as a job for the connection's worker (none
    // when nothing is asked of the server).
    std::function<void()> childReads(const TAdmObjectTreeNodePtr &node);
    // The node's children from the lists read (nothing asked of the server).
    QList<TAdmObjectTreeNodePtr> buildChildren(const TAdmObjectTreeNodePtr &node);
    QList<TAdmObjectTreeNodePtr> objectNodes(const TAdmObjectTreeNodePtr &group, const QString &key);
    QList<TAdmObjectTreeNodePtr> columnNodes(const TAdmObjectTreeNodePtr &table);
    TAdmObjectTreeNodePtr shared(TAdmObjectTreeNode *node) const;
    bool heldOnPage(char kind, const QString &schema, const QString &object, const QString &column) const;

    QPointer<QWidget> m_systemPrivilegeTabViewItem;
    QTableView *m_systemPrivilegeTableView = nullptr;
    PrivilegeTableModel *m_systemPrivilegeTableModel = nullptr;
    QAction *m_systemMenuItems[3] = {};
    QList<PrivilegeMapping> m_originalSystemPrivilegeList;
    QList<PrivilegeMapping> m_modifiedSystemPrivilegeList;
    std::shared_ptr<TAdmNamedObject> m_user, m_role;
    bool m_gotSystemPrivilegeList = false;
    bool m_gotObjectPrivilegeList = false;
    bool m_systemListSetUp = false;
    // A page's read on its way, asked once.
    TaskGeneration m_systemLoads, m_objectLoads, m_treeLoads;
    bool m_systemLoading = false, m_objectLoading = false;
    // The read on its way replaces only the loaded state under the page's edits.
    bool m_keepSystemEdits = false, m_keepObjectEdits = false;
    QMap<QString, std::shared_ptr<TAdmObjectSpace>> m_databaseDict;
};
