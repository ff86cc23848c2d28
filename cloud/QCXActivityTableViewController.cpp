#include "cloud/QCXActivityTableViewController.h"

#include "app/TextFunctions.h"
#include "cloud/QCXActivity.h"
#include "cloud/QCXActivityLayout.h"
#include "cloud/QCXActivityTime.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterSyncData.h"
#include "model/TAdmProject.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemLog.h"
#include "ui/controls/ImageViewWithLink.h"
#include "ui/controls/TextViews.h"
#include "ui/tabstrip/TBXProgressIndicator.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kActivityPanelHeaderHeight = 22;

QImage ActivityPanelAddMemberImage()
{
    QImage image(QCXActivityLayout::AvatarSize, QCXActivityLayout::AvatarSize,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(140, 140, 140), 1.5));
    painter.drawEllipse(QRectF(1, 1, 30, 30));
    painter.drawLine(QPointF(16, 9), QPointF(16, 23));
    painter.drawLine(QPointF(9, 16), QPointF(23, 16));
    return image;
}

QLabel *ActivityPanelInfoLabel(const QString &text, bool isValue, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Who made and changed a query, as the service names them: never read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(isValue ? 11 : 13);
    font.setBold(!isValue);
    label->setFont(font);
    if (!isValue)
        label->setStyleSheet(QStringLiteral("color: gray"));
    label->setFixedHeight(isValue ? 13 : 16);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return label;
}

// The size the cloud holds; a query not synced yet has the size of its file.
int64_t QueryFileSize(const TAdmQuery &query)
{
    return query.qcxFileSize() > 0 ? query.qcxFileSize() : QFileInfo(query.path()).size();
}

} // namespace

QCXActivityTableViewController::QCXActivityTableViewController(QObject *parent)
    : QObject(parent), m_syncActivities(std::make_unique<QCXActivity>())
{
    view();
    auto &notifications = NotificationCenter::defaultCenter();
    for (const char *name :
         {QCXObjectDidFetchCacheActivityNotification, QCXObjectDidFetchCloudActivityNotification})
        m_observers.push_back(notifications.addObserver(QString::fromLatin1(name), this,
                                                        [self = QPointer(this)](const Notification &n) {
                                                            const QVariantMap info = n.userInfo;
                                                            RunOnMainThread([self, info] {
                                                                if (self)
                                                                    self->objectFeedNotification(info);
                                                            });
                                                        }));
    for (const char *name : {QCXObjectDidAddOrUpdateNotification, QCXObjectDidDeleteNotification,
                             QCXObjectDidRenameNotification})
        m_observers.push_back(notifications.addObserver(QString::fromLatin1(name), this,
                                                        [self = QPointer(this)](const Notification &n) {
                                                            const QVariantMap info = n.userInfo;
                                                            RunOnMainThread([self, info] {
                                                                if (self)
                                                                    self->ownChangeNotification(info);
                                                            });
                                                        }));
    for (const auto &[name, members] : {std::pair{QCXProjectMemberDidChangedNotification, true},
                                        std::pair{QCXActivityDidChangedNotification, false}})
        m_observers.push_back(notifications.addObserver(
            QString::fromLatin1(name), this, [self = QPointer(this), members](const Notification &n) {
                const QVariantMap info = n.userInfo;
                RunOnMainThread([self, info, members] {
                    if (self)
                        self->changeNotification(info, members);
                });
            }));
    m_observers.push_back(notifications.addObserver(QString::fromLatin1(ActivityLogViewDidResizeNotification),
                                                    this, [self = QPointer(this)](const Notification &) {
                                                        RunOnMainThread([self] {
                                                            if (self)
                                                                self->reloadTableViewData();
                                                        });
                                                    }));
}

QCXActivityTableViewController::~QCXActivityTableViewController()
{
    for (quint64 token : m_observers)
        NotificationCenter::defaultCenter().removeObserver(token);
    if (m_view && !m_view->parent()) {
        delete m_view;
    } else if (m_tableView) {
        // The table may outlive its controller in the window.
        m_tableView->setDataSource(nullptr);
        m_tableView->setSectionDelegate(nullptr);
    }
}

QWidget *QCXActivityTableViewController::view()
{
    if (m_view)
        return m_view;
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("activityPanel"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_headerTableView = new QWidget(panel);
    m_headerTableView->setObjectName(QStringLiteral("headerTableView"));
    m_headerTableView->setAutoFillBackground(true);
    QPalette headerPalette = m_headerTableView->palette();
    headerPalette.setColor(QPalette::Window, QColor::fromRgbF(0.95686f, 0.95686f, 0.96063f));
    m_headerTableView->setPalette(headerPalette);
    auto *headerLayout = new QVBoxLayout(m_headerTableView);
    headerLayout->setContentsMargins(8, 4, 8, 4);
    m_projectLbl = new QLabel(m_headerTableView);
    m_projectLbl->setObjectName(QStringLiteral("projectLbl"));
    m_projectLbl->setTextFormat(Qt::PlainText);
    QFont title = m_projectLbl->font();
    title.setBold(true);
    m_projectLbl->setFont(title);
    headerLayout->addWidget(m_projectLbl);
    layout->addWidget(m_headerTableView);

    m_loadingLbl = new QLabel(Localized(QStringLiteral("loading")), panel);
    m_loadingLbl->setObjectName(QStringLiteral("loadingLbl"));
    m_loadingLbl->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_loadingLbl);
    m_noProjectSelectedLbl = new QLabel(Localized(QStringLiteral("noprojectselected")), panel);
    m_noProjectSelectedLbl->setObjectName(QStringLiteral("noProjectSelectedLbl"));
    m_noProjectSelectedLbl->setAlignment(Qt::AlignCenter);
    m_noProjectSelectedLbl->setStyleSheet(QStringLiteral("color: gray"));
    layout->addWidget(m_noProjectSelectedLbl, 1);

    m_tableView = new SectionWithNoExtraSeparatorTableView(panel);
    m_tableView->setObjectName(QStringLiteral("activityTableView"));
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setStyleSheet(
        QStringLiteral("QTableView { background: transparent; selection-background-color: "
                       "transparent; }"));
    m_tableView->setDataSource(this);
    m_tableView->setSectionDelegate(this);
    layout->addWidget(m_tableView, 1);
    m_view = panel;

    m_noProjectSelectedLbl->show();
    m_tableView->hide();
    m_headerTableView->hide();
    m_loadingLbl->hide();
    reloadTableViewData();
    return m_view;
}

double QCXActivityTableViewController::panelWidth() const
{
    return m_view ? m_view->width() : 0;
}

double QCXActivityTableViewController::feedRowWidth() const
{
    if (!m_tableView)
        return panelWidth();
    const int extent = m_tableView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                         m_tableView->verticalScrollBar());
    return QCXActivityLayout::feedRowWidth(panelWidth(), extent);
}

std::shared_ptr<TAdmProject> QCXActivityTableViewController::selectedProject()
{
    QCXActivityDataSource *source = activityDataSource();
    if (!source)
        return {};
    if (auto project = source->selectedProjectForQCXActivityTableViewController(this))
        return project;
    if (!m_objectForObjectLog)
        return {};
    const std::optional<bool> objectList = source->isKorvaneMainObjectListTabSelected();
    if (!objectList || *objectList)
        return {};
    return source->findProject(m_objectForObjectLog->qcxProjectUUID()).value_or(nullptr);
}

bool QCXActivityTableViewController::objectListTabSelected()
{
    QCXActivityDataSource *source = activityDataSource();
    return !source || source->isKorvaneMainObjectListTabSelected().value_or(true);
}

void QCXActivityTableViewController::loadProjectMemberAndActivityLog()
{
    loadProjectMemberAndActivityLog(selectedProject());
}

void QCXActivityTableViewController::loadProjectMemberAndActivityLog(
    const std::shared_ptr<TAdmProject> &project)
{
    if (project && m_currentProjectUUID == project->qcxProjectUUID()) {
        // Shown already; a rename since changed only its name.
        if (m_activityLogMode == ProjectMode && objectListTabSelected())
            m_projectLbl->setText(project->name());
        return;
    }
    if (!objectListTabSelected())
        return;
    setUpUI(false);
    if (!project)
        return;
    m_projectLbl->setText(project->name());
    m_activityLogMode = ProjectMode;
    m_loadProjectMembersAndActivityLog = true;
    loadProjectMembersInfo(project);
    loadProjectActivityLog(project);
}

void QCXActivityTableViewController::loadProjectMembersInfo()
{
    m_loadProjectMembersAndActivityLog = false;
    loadProjectMembersInfo(selectedProject());
}

void QCXActivityTableViewController::loadProjectMembersInfo(const std::shared_ptr<TAdmProject> &project)
{
    if (!project || !objectListTabSelected())
        return;
    if (m_activityLogMode == ProjectMode)
        m_currentProjectUUID = project->qcxProjectUUID();
    const QString uuid = project->qcxProjectUUID();
    // Asked from the main thread, both answers arrive on it.
    QCXCenter::defaultCenter()->loadAsyncProjectMembersJSONWithProjectUUID(
        uuid, static_cast<QCXCenterAvatarsAsyncDownloadDelegate *>(this), kActivityLoadTag,
        [self = QPointer(this), uuid](bool success, bool fromService, const QString &json) {
            if (self)
                self->projectMembersAnswer(uuid, success, fromService, json);
        });
}

void QCXActivityTableViewController::projectMembersAnswer(const QString &projectUUID, bool success,
                                                          bool fromService, const QString &json)
{
    if (!success || json.isNull() || projectUUID != m_currentProjectUUID || !selectedProject())
        return;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    const bool parsed = error.error == QJsonParseError::NoError && document.isObject();
    if (!fromService && !parsed)
        return;
    // A service answer that does not parse empties the grid.
    m_projectMembers = parsed ? document.object() : QJsonObject();
    reloadTableViewData();
    if (!m_loadProjectMembersAndActivityLog)
        setUpUI(true);
}

void QCXActivityTableViewController::loadProjectActivityLog()
{
    m_loadProjectMembersAndActivityLog = false;
    loadProjectActivityLog(selectedProject());
}

void QCXActivityTableViewController::loadProjectActivityLog(const std::shared_ptr<TAdmProject> &project)
{
    if (!project || !objectListTabSelected())
        return;
    if (m_activityLogMode == ProjectMode)
        m_currentProjectUUID = project->qcxProjectUUID();
    const QString uuid = project->qcxProjectUUID();
    QCXCenter::defaultCenter()->loadAsyncActivitiesJSONWithProjectUUID(
        uuid, this, kActivityLoadTag, [self = QPointer(this), uuid](bool success, bool, const QString &json) {
            RunOnMainThreadAndWait([&] {
                if (!self || !success || uuid != self->m_currentProjectUUID ||
                    self->m_activityLogMode != ProjectMode || !self->selectedProject())
                    return;
                self->showFeed(json);
            });
        });
}

void QCXActivityTableViewController::showFeed(const QString &json)
{
    m_syncActivities = std::make_unique<QCXActivity>(json);
    prepareDataForActivityLogTableView();
    reloadTableViewData();
    setUpUI(true);
}

void QCXActivityTableViewController::loadObjectActivityLog(QObject *tab)
{
    if (!tab)
        return;
    QCXActivityDataSource *source = activityDataSource();
    if (source && source->isKorvaneMainObjectListTabSelected().value_or(false))
        return;
    m_currentProjectUUID.clear();
    auto *queryTab = dynamic_cast<QCXActivityQueryTab *>(tab);
    if (!queryTab) {
        m_activityLogMode = NothingShown;
        m_callBackForObjectLog = nullptr;
        setUpUI(false);
        return;
    }
    if (m_callBackForObjectLog != tab) {
        m_callBackForObjectLog = tab;
        connect(tab, &QObject::destroyed, this, [this, tab] {
            // The remembered tab closed: nothing of it is left to show.
            if (m_activityLogMode == ObjectMode && (!m_callBackForObjectLog || m_callBackForObjectLog == tab))
                forgetObjectTab();
        });
    }
    m_activityLogMode = ObjectMode;
    const std::shared_ptr<TAdmQuery> query = queryTab->activityQuery();
    TAdmServer *server = queryTab->activityServer();
    if (!query || !server || !server->qcxSync())
        return; // the panel keeps what it shows
    m_fileTypeForObjectLog = 1;
    updatingObjectActivityLog(query);
}

void QCXActivityTableViewController::updatingObjectActivityLog(const std::shared_ptr<TAdmQuery> &query)
{
    m_objectForObjectLog = query;
    if (!query->name().isEmpty()) {
        loadObjectLogFromCloud();
        return;
    }
    m_projectLbl->setText(Localized(QStringLiteral("untitled")));
    setUpUI(true);
    m_syncActivities = std::make_unique<QCXActivity>();
    m_syncActivitiesItems = QList<Record>();
    reloadTableViewData();
}

void QCXActivityTableViewController::loadObjectLogFromCloud()
{
    const std::shared_ptr<TAdmQuery> query = m_objectForObjectLog;
    QCXCenter::defaultCenter()->fetchAsyncObjectActivitiesJSONUsingObject(
        query, this, [self = QPointer(this), query](bool success, bool, const QString &json) {
            RunOnMainThreadAndWait([&] {
                if (!self || !success || self->m_activityLogMode != ObjectMode)
                    return;
                self->m_projectLbl->setText(query->name());
                self->showFeed(json);
            });
        });
}

void QCXActivityTableViewController::objectFeedNotification(const QVariantMap &userInfo)
{
    if (userInfo.value(QString::fromLatin1(QCX_NOTIFY_KEY_SYNC_RESULT)).toInt() != 0 ||
        m_activityLogMode != ObjectMode)
        return;
    // The feed is the remembered tab's: a closed tab leaves nothing to show.
    auto *tab = dynamic_cast<QCXActivityQueryTab *>(m_callBackForObjectLog.data());
    if (!tab) {
        forgetObjectTab();
        return;
    }
    m_objectForObjectLog = tab->activityQuery();
    // A query saved under a new name since it was shown is no longer untitled.
    if (m_objectForObjectLog && !m_objectForObjectLog->name().isEmpty())
        m_projectLbl->setText(m_objectForObjectLog->name());
    m_syncActivities = std::make_unique<QCXActivity>(
        userInfo.value(QString::fromLatin1(QCX_NOTIFY_KEY_RESULT_JSON)).toString());
    prepareDataForActivityLogTableView();
    reloadTableViewData();
    setUpUI(true);
}

void QCXActivityTableViewController::forgetObjectTab()
{
    m_activityLogMode = NothingShown;
    m_callBackForObjectLog = nullptr;
    m_objectForObjectLog.reset();
    m_syncActivities = std::make_unique<QCXActivity>();
    m_syncActivitiesItems.reset();
    setUpUI(false);
    reloadTableViewData();
}

void QCXActivityTableViewController::changeNotification(const QVariantMap &userInfo, bool members)
{
    const auto data = userInfo.value(QString::fromLatin1(QCX_NOTIFY_KEY_USERDATA))
                          .value<std::shared_ptr<const QCXCenterSyncData>>();
    const std::shared_ptr<TAdmProject> project = selectedProject();
    if (!data || !project || QString::fromUtf8(data->projectUUID()) != project->qcxProjectUUID())
        return;
    if (members)
        loadProjectMembersInfo();
    else
        loadProjectActivityLog();
}

// The service tells only the other members of a change: one this computer made to a connection or a file
// shows in the project's feed from here.
void QCXActivityTableViewController::ownChangeNotification(const QVariantMap &userInfo)
{
    const int type = userInfo.value(QString::fromLatin1(QCX_NOTIFY_KEY_OBJECT_TYPE)).toInt();
    // A batch that partly failed did the rest.
    const bool done = userInfo.value(QString::fromLatin1(QCX_NOTIFY_KEY_SYNC_RESULT)).toInt() == 0 ||
                      userInfo.value(QString::fromLatin1(QCX_NOTIFY_KEY_ANY_DONE)).toBool();
    if (!done || m_activityLogMode != ProjectMode ||
        (type != QCXObjectTypeConnection && type != QCXObjectTypeModelFile && type != QCXObjectTypeQueryFile))
        return;
    loadProjectActivityLog();
}

void QCXActivityTableViewController::setUpUI(bool loaded)
{
    if (loaded) {
        m_noProjectSelectedLbl->hide();
        showActivityTableView(true);
        m_headerTableView->show();
        m_loadingLbl->hide();
        m_projectLbl->show();
        return;
    }
    m_currentProjectUUID.clear();
    const bool loading = selectedProject() && m_activityLogMode == ProjectMode;
    m_loadingLbl->setVisible(loading);
    m_noProjectSelectedLbl->setVisible(!loading);
    showActivityTableView(false);
    m_headerTableView->setVisible(loading);
    m_projectLbl->setVisible(loading);
}

void QCXActivityTableViewController::showActivityTableView(bool shown)
{
    if (m_tableView->isHidden() == !shown)
        return;
    m_tableView->setVisible(shown);
}

void QCXActivityTableViewController::prepareDataForActivityLogTableView()
{
    m_syncActivitiesItems = QList<Record>();
    m_noMoreActivities = false;
    if (!selectedProject() && m_activityLogMode != ObjectMode)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    for (const auto &item : m_syncActivities->items())
        m_syncActivitiesItems->append({item->avatar(), QCXActivityTime::lineForItem(*item, now)});
}

void QCXActivityTableViewController::calcuateTableCellViewsHeight()
{
    const double width = panelWidth();
    m_infoCellHeight = QCXActivityLayout::NoInformationHeight;
    if (m_activityLogMode != NothingShown)
        m_infoCellHeight = QCXActivityLayout::informationHeight(
            m_activityLogMode, width, QCXActivityLayout::projectMembers(m_projectMembers).size());
    m_activityCellsHeight.clear();
    const double rowWidth = feedRowWidth();
    if (m_syncActivitiesItems)
        for (const Record &record : *m_syncActivitiesItems)
            m_activityCellsHeight.append(QCXActivityLayout::feedRowHeight(record.line, rowWidth));
}

void QCXActivityTableViewController::reloadTableViewData()
{
    calcuateTableCellViewsHeight();
    if (m_tableView)
        m_tableView->reloadData();
}

void QCXActivityTableViewController::didAsyncDownloadAvatars(bool success, const QString &)
{
    if (!success)
        return;
    RunOnMainThread([self = QPointer(this)] {
        if (!self)
            return;
        self->m_syncActivities->refreshAvatars();
        self->prepareDataForActivityLogTableView();
        self->reloadTableViewData();
    });
}

qint64 QCXActivityTableViewController::numberOfRowsInSection(SectionWithNoExtraSeparatorTableView *,
                                                             qint64 section)
{
    if (section == 0)
        return m_activityLogMode != NothingShown ? 1 : 0;
    if (!m_syncActivitiesItems)
        return 0;
    return m_syncActivitiesItems->size() + (m_noMoreActivities ? 0 : 1);
}

double QCXActivityTableViewController::heightForRowAtIndexPath(SectionWithNoExtraSeparatorTableView *,
                                                               const SectionIndexPath &path)
{
    if (path.section == 0)
        return m_infoCellHeight;
    if (m_syncActivitiesItems && path.row == m_syncActivitiesItems->size())
        return QCXActivityLayout::LoadMoreHeight;
    return QCXActivityLayout::feedRowHeightAt(m_activityCellsHeight, path.row);
}

double QCXActivityTableViewController::heightForHeaderViewForSection(SectionWithNoExtraSeparatorTableView *,
                                                                     qint64)
{
    return kActivityPanelHeaderHeight;
}

QWidget *QCXActivityTableViewController::viewForHeaderInSection(SectionWithNoExtraSeparatorTableView *,
                                                                qint64 section)
{
    QString title;
    if (section == 1)
        title = Localized(QStringLiteral("activities"));
    else if (m_activityLogMode == ProjectMode)
        title = Localized(QStringLiteral("members"));
    else if (m_activityLogMode == ObjectMode)
        title = Localized(QStringLiteral("objectinformation"));
    auto *header = new QLabel(title);
    header->setObjectName(QStringLiteral("SectionHeaderView"));
    header->setContentsMargins(8, 0, 8, 0);
    header->setFixedHeight(kActivityPanelHeaderHeight);
    QFont font = header->font();
    font.setBold(true);
    header->setFont(font);
    return header;
}

QWidget *QCXActivityTableViewController::viewForIndexPath(SectionWithNoExtraSeparatorTableView *,
                                                          const SectionIndexPath &path)
{
    if (path.section == 0)
        return m_activityLogMode == ProjectMode ? memberGridCell() : objectInformationCell();
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("MainCell"));
    auto *image = new QLabel(cell);
    image->setObjectName(QStringLiteral("imageView"));
    image->setGeometry(10, 8, QCXActivityLayout::AvatarSize, QCXActivityLayout::AvatarSize);
    auto *text = new QLabel(cell);
    text->setObjectName(QStringLiteral("textField"));
    auto *line = new LinkedTextView(cell);
    line->setObjectName(QStringLiteral("tvl"));
    line->setFrameShape(QFrame::NoFrame);
    line->viewport()->setMouseTracking(true);
    line->setReadOnly(true);
    line->setTextInteractionFlags(Qt::NoTextInteraction); // clicks go to the panel, never to a selection
    line->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    line->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    line->document()->setDocumentMargin(0);
    line->viewport()->setAutoFillBackground(false);
    const double width = feedRowWidth();
    if (!m_syncActivitiesItems || path.row >= m_syncActivitiesItems->size()) {
        // The load-more row.
        cell->setFixedHeight(int(QCXActivityLayout::LoadMoreHeight));
        image->hide();
        line->hide();
        text->setText(Localized(QStringLiteral("loadmore")));
        text->setAlignment(Qt::AlignCenter);
        text->setGeometry(0, 0, int(width), int(QCXActivityLayout::LoadMoreHeight));
        return cell;
    }
    const Record &record = m_syncActivitiesItems->at(path.row);
    text->hide();
    if (!record.avatar.isNull())
        image->setPixmap(QPixmap::fromImage(
            record.avatar.scaled(QCXActivityLayout::AvatarSize, QCXActivityLayout::AvatarSize,
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    const double lineWidth = QCXActivityLayout::feedLineWidth(width);
    line->setGeometry(QCXActivityLayout::FeedLineLeft, 14, int(lineWidth),
                      int(QCXActivityLayout::feedRowHeightAt(m_activityCellsHeight, path.row)) - 28);
    line->document()->setTextWidth(lineWidth);
    QTextCursor(line->document()).insertFragment(record.line);
    line->setCustomDelegate(this);
    return cell;
}

QWidget *QCXActivityTableViewController::memberGridCell()
{
    const double width = panelWidth();
    const QJsonArray members = QCXActivityLayout::projectMembers(m_projectMembers);
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("memberGrid"));
    const std::optional<float> height = QCXActivityLayout::memberGridHeight(width, members.size());
    QCXActivityLayout::memberGridFitsInformationRow(width, members.size(), float(m_infoCellHeight));
    if (!height)
        return cell;
    cell->setFixedSize(int(width), int(*height));
    const QList<QPoint> places = QCXActivityLayout::memberGridPlaces(width, members.size());
    for (qsizetype i = 0; i < members.size(); ++i) {
        const QJsonObject member = members.at(i).toObject();
        const QJsonValue path = member.value(QStringLiteral("avatar_local_path"));
        if (!path.isString())
            continue; // its place stays empty
        auto *avatar = new RoundedImageViewWithLink(cell);
        avatar->setObjectName(QStringLiteral("memberAvatar"));
        avatar->setMouseTracking(true);
        avatar->setGeometry(
            QRect(places.at(i), QSize(QCXActivityLayout::AvatarSize, QCXActivityLayout::AvatarSize)));
        avatar->setImage(QCXActivityTableViewController::memberAvatar(path.toString()));
        avatar->setDataObject(member.toVariantMap());
        avatar->setCustomDelegate(this);
    }
    auto *add = new ImageViewWithLink(cell);
    add->setObjectName(QStringLiteral("Button_Add_Member"));
    add->setMouseTracking(true);
    add->setGeometry(
        QRect(places.last(), QSize(QCXActivityLayout::AvatarSize, QCXActivityLayout::AvatarSize)));
    add->setImage(ActivityPanelAddMemberImage());
    add->setCustomDelegate(this);
    return cell;
}

QWidget *QCXActivityTableViewController::objectInformationCell()
{
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("objectInformation"));
    const int width = m_tableView ? m_tableView->viewport()->width() : int(panelWidth());
    cell->setFixedSize(std::max(0, width), int(QCXActivityLayout::ObjectInformationHeight));
    const std::shared_ptr<TAdmQuery> query = m_objectForObjectLog;
    const bool named = query && !query->name().isEmpty();
    const QString notAvailable = QStringLiteral("N/A");
    const auto byWhom = [](const QDateTime &date, const QString &user) {
        return QStringLiteral("%1 by %2").arg(KorvaneExt::formattedDate(date), user);
    };
    const QString values[] = {
        Localized(QStringLiteral("query")),
        named ? KorvaneExt::fileSizeToStringFromByte(quint64(std::max<int64_t>(0, QueryFileSize(*query))))
              : notAvailable,
        named ? byWhom(query->GetFileCreateTime(), query->qcxCreatedUser()) : notAvailable,
        named ? byWhom(query->GetFileUpdateTime(), query->qcxModifiedUser()) : notAvailable,
    };
    const char *labels[] = {"filetype", "filesize", "created", "modified"};
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(8, 9, 8, 12);
    layout->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            layout->addSpacing(8);
        QLabel *label = ActivityPanelInfoLabel(Localized(QString::fromLatin1(labels[i])), false, cell);
        label->setObjectName(QString::fromLatin1(labels[i]) + QStringLiteral("Lbl"));
        layout->addWidget(label);
        layout->addSpacing(2);
        QLabel *value = ActivityPanelInfoLabel(values[i], true, cell);
        value->setObjectName(QString::fromLatin1(labels[i]) + QStringLiteral("ValueLbl"));
        layout->addWidget(value);
    }
    layout->addStretch(1);
    if (double(QCXActivityLayout::ObjectInformationHeight) != m_infoCellHeight)
        SystemLog(QStringLiteral("Error: Unexpected object info cell view height"));
    return cell;
}

std::optional<bool>
QCXActivityTableViewController::shouldSelectRowAtIndexPath(SectionWithNoExtraSeparatorTableView *,
                                                           const SectionIndexPath &path)
{
    return path.section == 1 && m_syncActivitiesItems && path.row == m_syncActivitiesItems->size() &&
           !m_noMoreActivities;
}

void QCXActivityTableViewController::tableViewSelectionDidChange(SectionWithNoExtraSeparatorTableView *table)
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    if (rows.isEmpty() || !m_syncActivitiesItems || m_noMoreActivities ||
        rows.first().row() != m_syncActivitiesItems->size() + 3)
        return;
    if (m_moreIndicator)
        return; // already asking
    QWidget *cell = table->indexWidget(rows.first());
    if (!cell)
        return;
    if (auto *text = cell->findChild<QLabel *>(QStringLiteral("textField")))
        text->hide();
    m_moreIndicator = new TBXProgressIndicator(cell);
    m_moreIndicator->setObjectName(QStringLiteral("loadMoreIndicator"));
    m_moreIndicator->setGeometry(int(table->width() * 0.5 - 10), 2, 16, 16);
    m_moreIndicator->setIndicatorHidden(false);
    m_moreIndicator->show();
    m_moreIndicator->startAnimation();
    loadOlderActivities();
}

void QCXActivityTableViewController::loadOlderActivities()
{
    const int64_t oldest = m_syncActivities->lastTimestamp();
    const int mode = m_activityLogMode;
    const QString uuid =
        mode == ProjectMode && selectedProject() ? selectedProject()->qcxProjectUUID() : QString();
    const auto answer = [self = QPointer(this), mode, uuid](bool success, const QString &json) {
        RunOnMainThreadAndWait([&] {
            if (!self)
                return;
            const bool handled = success && (mode != ProjectMode || uuid == self->m_currentProjectUUID);
            self->olderActivitiesAnswer(handled, json);
        });
    };
    if (mode == ProjectMode)
        QCXCenter::defaultCenter()->asyncGetMoreActivitiesJsonUsingProjectUUID(uuid, true, false, oldest,
                                                                               this, answer);
    else
        QCXCenter::defaultCenter()->asyncGetMoreActivitiesJsonUsingObject(m_objectForObjectLog, true, false,
                                                                          oldest, this, answer);
}

void QCXActivityTableViewController::olderActivitiesAnswer(bool handled, const QString &json)
{
    if (!handled) {
        if (m_moreIndicator) {
            if (auto *text =
                    m_moreIndicator->parentWidget()->findChild<QLabel *>(QStringLiteral("textField")))
                text->show();
            delete m_moreIndicator;
        }
        return;
    }
    const QCXActivity older(json);
    if (!older.items().isEmpty())
        m_syncActivities->addQCXActivityToEnd(&older);
    else
        m_noMoreActivities = true;
    if (m_moreIndicator) {
        m_moreIndicator->stopAnimation();
        delete m_moreIndicator;
    }
    if (!m_noMoreActivities)
        prepareDataForActivityLogTableView();
    m_tableView->clearSelection();
    reloadTableViewData();
}

QImage QCXActivityTableViewController::memberAvatar(const QString &path)
{
    QImage image = path.isEmpty() ? QImage() : QImage(path);
    if (image.isNull())
        image = QCXActivityItem::defaultAvatar();
    return image.scaled(QCXActivityLayout::AvatarSize, QCXActivityLayout::AvatarSize, Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}
