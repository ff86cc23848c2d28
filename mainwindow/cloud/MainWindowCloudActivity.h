#pragma once

// The main window's answers to the cloud activity panel: describing an entry's connection, opening
// the connection in the tree, and finding, syncing and opening a saved query. Entries come from
// other members of a project: their names are shown as plain text and checked before they make a
// file path. The project UUID of an entry is never used; the connection ID decides.

#include "cloud/QCXActivityTableViewController.h"

#include <QObject>
#include <memory>

class QCXCenter;
class TAdmObject;
class TAdmObjectSpace;
class TAdmProject;
class TAdmQuery;
class TAdmServer;
using TAdmObjectPtr = std::shared_ptr<TAdmObject>;
using TAdmObjectSpacePtr = std::shared_ptr<TAdmObjectSpace>;
using TAdmProjectPtr = std::shared_ptr<TAdmProject>;
using TAdmServerPtr = std::shared_ptr<TAdmServer>;

// What the answers need of the window that shows the panel.
class CloudActivityHost
{
public:
    virtual ~CloudActivityHost() = default;
    // The connection of a cloud connection ID; null when there is none.
    virtual TAdmServerPtr serverWithCloudId(const QString &connID) const = 0;
    virtual TAdmProjectPtr selectedProject() const = 0;
    // The listed project of that uuid (letter case ignored); null when none.
    virtual TAdmProjectPtr projectWithUUID(const QString &uuid) const = 0;
    // Whether the main tab view shows its object-list tab.
    virtual bool objectListTabSelected() const = 0;
    // Opens the connection; its own open path reports why it could not.
    virtual void openConnection(TAdmServer &server) = 0;
    // The object's row of the connection tree expanded, or selected alone and scrolled to.
    virtual void expandTreeRowOf(const TAdmObjectPtr &object) = 0;
    virtual void expandOtherSchemasOf(const TAdmServerPtr &server) = 0;
    virtual void selectTreeRowAloneOf(const TAdmObjectPtr &object) = 0;
    virtual void designQuery(const std::shared_ptr<TAdmQuery> &query) = 0;
    // The sheet for an object that no longer exists (a CloudActivityRemovedKind).
    virtual void alertRemovedObject(int kind) = 0;
    virtual void openProjectMemberProperties() = 0;
};

class MainWindowCloudActivity : public QObject,
                                public QCXActivityDataSource,
                                public QCXActivityGetObjectInfo,
                                public QCXActivityOpenObjects,
                                public QCXActivityOpenProjectMembers
{
    Q_OBJECT
public:
    explicit MainWindowCloudActivity(std::unique_ptr<CloudActivityHost> host);
    ~MainWindowCloudActivity() override;

    std::shared_ptr<TAdmProject>
    selectedProjectForQCXActivityTableViewController(QCXActivityTableViewController *) override
    {
        return m_host->selectedProject();
    }
    std::optional<std::shared_ptr<TAdmProject>> findProject(const QString &uuid) override
    {
        return m_host->projectWithUUID(uuid);
    }
    std::optional<bool> isKorvaneMainObjectListTabSelected() override
    {
        return m_host->objectListTabSelected();
    }
    QString qcxActivityTableViewControllerFindServerTypeWithConnID(QCXActivityTableViewController *panel,
                                                                   const QString &connID) override;
    QString qcxActivityTableViewControllerFindServerNameWithConnID(QCXActivityTableViewController *panel,
                                                                   const QString &connID) override;
    void qcxActivityTableViewControllerOpenObjectWithType(QCXActivityTableViewController *panel, int type,
                                                          const QString &name, const QString &projectUUID,
                                                          const QString &connID, const QString &catalogName,
                                                          const QString &schemaName) override;
    void openProjectMemberPropertiesForQCXActivityTableViewController(
        QCXActivityTableViewController *panel) override;

    void findAndOpenServer(const QString &connID);
    void findAndOpenQuery(const QString &queryName, const QString &catalogName, const QString &schemaName,
                          const QString &connID);
    void syncQuery(const TAdmObjectPtr &holder, const TAdmObjectSpacePtr &schema,
                   const TAdmObjectSpacePtr &catalog, const TAdmServerPtr &server, const QString &queryName);

    // The cloud centre the answers sync through (the process's one unless set).
    QCXCenter *activityCloudCenter() const;
    void setActivityCloudCenter(QCXCenter *center) { m_center = center; }

private:
    bool openConnection(const TAdmServerPtr &server);

    std::unique_ptr<CloudActivityHost> m_host;
    QCXCenter *m_center = nullptr;
};
