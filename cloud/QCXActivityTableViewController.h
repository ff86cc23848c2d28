#pragma once

// The activity panel beside the connection tree: the selected cloud project's members and feed
// (project mode), or a synced saved query's information and feed (query mode), or nothing.

#include "cloud/QCXActivityQueryTab.h"
#include "cloud/QCXCenterDelegates.h"
#include "ui/controls/ImageViewWithLink.h"
#include "ui/controls/SectionWithNoExtraSeparatorTableView.h"
#include "ui/controls/TextViews.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <QTextDocumentFragment>
#include <QVariantMap>
#include <memory>

class QFrame;
class QLabel;
class QWidget;
class QCXActivity;
class QCXActivityTableViewController;
class TAdmProject;
class TAdmQuery;
class TAdmServer;
class TBXProgressIndicator;

// What the panel asks its data source about the tree and the tabs.
class QCXActivityDataSource
{
public:
    virtual ~QCXActivityDataSource() = default;
    virtual std::shared_ptr<TAdmProject>
    selectedProjectForQCXActivityTableViewController(QCXActivityTableViewController *panel) = 0;
    // Optional answers: none means the data source does not give them.
    virtual std::optional<std::shared_ptr<TAdmProject>> findProject(const QString &) { return std::nullopt; }
    virtual std::optional<bool> isKorvaneMainObjectListTabSelected() { return std::nullopt; }
};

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

// The panel: a header with the project's or query's name, then a table of two sections (members or
// the query's information; the feed with its load-more row).
class QCXActivityTableViewController : public QObject,
                                       public SectionWithNoExtraSeparatorTableViewDataSource,
                                       public SectionWithNoExtraSeparatorTableViewDelegate,
                                       public QCXCenterAvatarsAsyncDownloadDelegate,
                                       public LinkedTextViewDelegate,
                                       public ImageViewWithLinkDelegate
{
    Q_OBJECT
public:
    // The tag of the panel's centre loads: a pending load of it is dropped by the next.
    static constexpr long kActivityLoadTag = 2134987;
    enum Mode { NothingShown = 0, ObjectMode = 1, ProjectMode = 2 };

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
    QCXActivityDataSource *activityDataSource() const
    {
        return dynamic_cast<QCXActivityDataSource *>(m_dataSource);
    }

    // The project selected in the tree (or the held query's project while another tab is in front).
    std::shared_ptr<TAdmProject> selectedProject();
    void loadProjectMemberAndActivityLog();
    void loadProjectMemberAndActivityLog(const std::shared_ptr<TAdmProject> &project);
    // The tab brought to the front: a query tab of a synced connection shows its query.
    void loadObjectActivityLog(QObject *tab);
    void loadProjectMembersInfo();
    void loadProjectMembersInfo(const std::shared_ptr<TAdmProject> &project);
    // An answer of the members load (the members JSON text) for the project it was asked for.
    void projectMembersAnswer(const QString &projectUUID, bool success, bool fromService,
                              const QString &json);
    void loadProjectActivityLog();
    void loadProjectActivityLog(const std::shared_ptr<TAdmProject> &project);
    void reloadTableViewData();
    void didAsyncDownloadAvatars(bool success, const QString &json) override;

    int activityLogMode() const { return m_activityLogMode; }
    QString currentProjectUUID() const { return m_currentProjectUUID; }
    void setCurrentProjectUUID(const QString &uuid) { m_currentProjectUUID = uuid; }
    SectionWithNoExtraSeparatorTableView *tableView() const { return m_tableView; }
    QWidget *headerTableView() const { return m_headerTableView; }
    QLabel *noProjectSelectedLbl() const { return m_noProjectSelectedLbl; }
    const QJsonObject &projectMembers() const { return m_projectMembers; }
    const QCXActivity &syncActivities() const { return *m_syncActivities; }
    bool noMoreActivities() const { return m_noMoreActivities; }

    // The sectioned table's data source and delegate.
    std::optional<qint64> numberOfSectionsInTableView(SectionWithNoExtraSeparatorTableView *) override
    {
        return 2;
    }
    std::optional<bool> hasHeaderViewForSection(SectionWithNoExtraSeparatorTableView *, qint64) override
    {
        return true;
    }
    qint64 numberOfRowsInSection(SectionWithNoExtraSeparatorTableView *, qint64 section) override;
    double heightForRowAtIndexPath(SectionWithNoExtraSeparatorTableView *,
                                   const SectionIndexPath &path) override;
    double heightForHeaderViewForSection(SectionWithNoExtraSeparatorTableView *, qint64) override;
    QWidget *viewForHeaderInSection(SectionWithNoExtraSeparatorTableView *, qint64 section) override;
    QWidget *viewForIndexPath(SectionWithNoExtraSeparatorTableView *, const SectionIndexPath &path) override;
    std::optional<bool> shouldSelectRowAtIndexPath(SectionWithNoExtraSeparatorTableView *,
                                                   const SectionIndexPath &path) override;
    std::optional<bool> shouldSelectSection(SectionWithNoExtraSeparatorTableView *, qint64) override
    {
        return false;
    }
    void tableViewSelectionDidChange(SectionWithNoExtraSeparatorTableView *table) override;

    // The lines' and the grid's mouse: cards over links, clicks that open what a link names.
    void didMouseMovedOnTextView(LinkedTextView *view, int index, const QPoint &windowPoint) override;
    void didMouseDownOnTextView(LinkedTextView *view, int index) override;
    void didMouseExitedOnTextView() override { closePopupWindow(); }
    bool didMouseScrolledOnTextView() override
    {
        closePopupWindow();
        return true;
    }
    void didMouseDownOnImageView(ImageViewWithLink *view) override;
    void didMouseExitedOnImageView(ImageViewWithLink *) override { closePopupWindow(); }
    void didMouseMovedOnImageView(ImageViewWithLink *view, const QPoint &windowPoint) override;
    // The card shown, if any (at most one is).
    QFrame *shownCard() const;
    void closePopupWindow();
    // 1 saved query, 2 model, 3 connection, -1 anything else.
    static int determineObjectTypeFromAction(const QVariantMap &actionParam);

private:
    void showPopUpViewForUser(const QString &name, const QString &email,
                              const std::optional<QString> &avatarPath, const QPoint &windowPoint);
    void showObjectCard(const QTextCharFormat &link, const QPoint &windowPoint);
    std::optional<QString> getObjectName(const QTextCharFormat &link);
    QFrame *makeCard(const QString &name, const QSize &size, const QPoint &windowPoint);
    // A member's picture at the grid's size: the file it names, or the default one when it does not decode.
    static QImage memberAvatar(const QString &path);
    struct Record
    {
        QImage avatar;
        QTextDocumentFragment line;
    };
    bool objectListTabSelected();
    void setUpUI(bool loaded);
    void showActivityTableView(bool shown);
    void updatingObjectActivityLog(const std::shared_ptr<TAdmQuery> &query);
    void loadObjectLogFromCloud();
    void showFeed(const QString &json);
    void prepareDataForActivityLogTableView();
    void calcuateTableCellViewsHeight();
    void loadOlderActivities();
    void olderActivitiesAnswer(bool success, const QString &json);
    void forgetObjectTab();
    void objectFeedNotification(const QVariantMap &userInfo);
    void changeNotification(const QVariantMap &userInfo, bool members);
    void ownChangeNotification(const QVariantMap &userInfo);
    QWidget *memberGridCell();
    QWidget *objectInformationCell();
    double panelWidth() const;
    // The width feed rows take in the list, its scroll bar's room left free.
    double feedRowWidth() const;

    QPointer<QWidget> m_view;
    QPointer<SectionWithNoExtraSeparatorTableView> m_tableView;
    QPointer<QWidget> m_headerTableView;
    QPointer<QLabel> m_noProjectSelectedLbl, m_projectLbl, m_loadingLbl;
    QPointer<TBXProgressIndicator> m_moreIndicator;
    QObject *m_dataSource = nullptr;
    QObject *m_delegate = nullptr;

    int m_activityLogMode = NothingShown;
    int m_fileTypeForObjectLog = 0;
    QString m_currentProjectUUID;
    std::unique_ptr<QCXActivity> m_syncActivities;
    std::optional<QList<Record>> m_syncActivitiesItems;
    QList<float> m_activityCellsHeight;
    double m_infoCellHeight = 0;
    QJsonObject m_projectMembers;
    std::shared_ptr<TAdmQuery> m_objectForObjectLog;
    // Not owned: a closed tab leaves the panel nothing to read.
    QPointer<QObject> m_callBackForObjectLog;
    bool m_noMoreActivities = false;
    bool m_loadProjectMembersAndActivityLog = false;
    std::vector<quint64> m_observers;

    QPointer<QFrame> m_attachedWindowForProjectMember, m_attachedWindowForProjectObject;
    size_t m_popUpHash = 0;
    QPointer<LinkedTextView> m_tvlForPopUp;
};
