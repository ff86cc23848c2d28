#pragma once

// The activity panel of the main window. Signed out there are no projects, members or activities:
// the panel is an empty list until the sync client fills it.

#include "ui/controls/SectionWithNoExtraSeparatorTableView.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class QCXActivityTableViewController;

// What the panel asks its data source about an entry's connection.
class QCXActivityGetObjectInfo
{
public:
    virtual ~QCXActivityGetObjectInfo() = default;
    virtual QString
    qcxActivityTableViewControllerFindServerTypeWithConnID(QCXActivityTableViewController *panel,
                                                           const QString &connID) = 0;
    virtual QString
    qcxActivityTableViewControllerFindServerNameWithConnID(QCXActivityTableViewController *panel,
                                                           const QString &connID) = 0;
};

// What the panel asks its delegate to open: an entry's object (type 1 saved query, 3 connection).
class QCXActivityOpenObjects
{
public:
    virtual ~QCXActivityOpenObjects() = default;
    virtual void qcxActivityTableViewControllerOpenObjectWithType(
        QCXActivityTableViewController *panel, int type, const QString &name, const QString &projectUUID,
        const QString &connID, const QString &catalogName, const QString &schemaName) = 0;
};

class QCXActivityOpenProjectMembers
{
public:
    virtual ~QCXActivityOpenProjectMembers() = default;
    virtual void
    openProjectMemberPropertiesForQCXActivityTableViewController(QCXActivityTableViewController *panel) = 0;
};

// The panel's table: project members, then activities, each section led by no header while empty.
class QCXActivityTableViewController : public QObject, public SectionWithNoExtraSeparatorTableViewDataSource
{
    Q_OBJECT
public:
    explicit QCXActivityTableViewController(QObject *parent = nullptr);
    ~QCXActivityTableViewController() override;
    QWidget *view();
    void setDataSource(QObject *dataSource) { m_dataSource = dataSource; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *dataSource() const { return m_dataSource; }
    QObject *delegate() const { return m_delegate; }
    // The data source's and delegate's answers, when they give them.
    QCXActivityGetObjectInfo *objectInfo() const
    {
        return dynamic_cast<QCXActivityGetObjectInfo *>(m_dataSource);
    }
    QCXActivityOpenObjects *objectOpener() const
    {
        return dynamic_cast<QCXActivityOpenObjects *>(m_delegate);
    }
    QCXActivityOpenProjectMembers *projectMembersOpener() const
    {
        return dynamic_cast<QCXActivityOpenProjectMembers *>(m_delegate);
    }
    // Nothing to load while signed out.
    void loadProjectMemberAndActivityLog() {}
    void loadObjectActivityLog(QObject *) {}

    // The sectioned table's data source: signed out, both sections are empty.
    std::optional<qint64> numberOfSectionsInTableView(SectionWithNoExtraSeparatorTableView *) override
    {
        return 2;
    }
    qint64 numberOfRowsInSection(SectionWithNoExtraSeparatorTableView *, qint64) override { return 0; }
    double heightForRowAtIndexPath(SectionWithNoExtraSeparatorTableView *, const SectionIndexPath &) override
    {
        return 44;
    }
    QWidget *viewForIndexPath(SectionWithNoExtraSeparatorTableView *, const SectionIndexPath &) override
    {
        return nullptr;
    }

private:
    QPointer<QWidget> m_view;
    QObject *m_dataSource = nullptr;
    QObject *m_delegate = nullptr;
};
