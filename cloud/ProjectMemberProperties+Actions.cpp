// The members window's loading, inviting, row actions and applying. Every centre call is made on the
// main thread, so its completion comes back there; a window closed meanwhile hears nothing.

#include "cloud/AddMemberTextView.h"
#include "cloud/ProjectMemberProperties.h"
#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterShared.h"
#include "cloud/QCXProjectCallbacks.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmProject.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QPointer>
#include <QTableView>

namespace {

// Holds a map from account ID to the local path of its picture, kept between runs.
constexpr const char *kAvatarPathsKey = "autoCompleteAvatarLocalPaths";

void ShowMemberAlert(const char *message, const QStringList &values = {}, const char *title = "error")
{
    RunAlert(QMessageBox::Warning, Localized(QString::fromLatin1(title)),
             Localized(QString::fromLatin1(title)),
             FillFormat(Localized(QString::fromLatin1(message)), values),
             {{Localized(QStringLiteral("ok")), QMessageBox::AcceptRole}});
}

// The row a control was built for, as stored when reloadTable made it. A null sender, a missing
// property or one that is no number gives -1, which contains() refuses, so a stray sender changes
// no row.
int TagOf(const QObject *sender)
{
    bool ok = false;
    const int tag = sender ? sender->property(ProjectMemberProperties::kRowTagProperty).toInt(&ok) : -1;
    return ok ? tag : -1;
}

QCXCenter *Center()
{
    return QCXCenter::defaultCenter();
}

// The service does not tell the one who changed the members: what shows them elsewhere (the project
// panel's grid) hears it from here.
void AnnounceMemberChange(QCXCenter *center, const QString &projectUUID)
{
    QCXPostProjectChange(center, projectUUID, QCXProjectMemberDidChangedNotification);
}

} // namespace

// Fills the table from the project's member list. The completion tells a cached copy from the
// service's by fromService; either one, when it succeeds, goes through fillFromReport, so cached
// rows can stand in the table until newer ones replace them.
void ProjectMemberProperties::startMemberListLoad()
{
    QCXCenter *center = Center();
    if (!m_project || !center->isLogin())
        return;
    QPointer<ProjectMemberProperties> self(this);
    center->loadAsyncProjectMembersJSONWithProjectUUID(
        m_project->qcxProjectUUID(), static_cast<QCXCenterAvatarsAsyncDownloadDelegate *>(this),
        kMembersLoadTag, [self](bool success, bool fromService, const QString &json) {
            if (!self)
                return;
            if (!success) {
                // Only the service's copy failing is worth a word; a missing cached copy is not.
                if (fromService) {
                    self->blockUI(false);
                    ShowMemberAlert("projectloadmemberfail");
                }
                return;
            }
            self->fillFromReport(json, self->m_project->qcxLoginUserUUID(), fromService);
        });
}

// Takes over what a list says of the user's role, the count and the rows, in that order:
// updateTableFromArray reads both m_isMemberOrGuest and the project's count, so they have to be
// set before it runs. A text that is no list leaves the rows as they are and only unblocks the
// window.
void ProjectMemberProperties::fillFromReport(const QString &json, const QString &userUUID, bool fromService)
{
    const std::optional<MemberListReading> reading = ReadMemberList(json, userUUID);
    if (!reading) {
        blockUI(false);
        return;
    }
    // A user missing from the list keeps the access worked out earlier, at first from the
    // project's own role in windowDidLoad.
    if (reading->roleOfUser)
        m_isMemberOrGuest = ProjectMemberRoles::isReadOnlyRole(*reading->roleOfUser);
    // The project's count is that of its last sync; after a change made here the service's list
    // is newer, and the count shown follows it.
    if (fromService && m_project)
        m_project->setQcxProjectMembersCount(RegisteredCount(reading->members));
    updateTableFromArray(reading->members);
}

void ProjectMemberProperties::updateTableFromArray(const std::vector<ProjectMember> &members)
{
    if (members.empty()) {
        // Nothing to show: the window is given back as it was.
        blockUI(false);
        return;
    }
    blockUI(true);
    m_internalArray.fill(members);
    // The rows the window lists beyond the members are invitations: the count says so, or two rows
    // read "1 Member".
    QString count =
        MemberCountText(m_project ? m_project->qcxProjectMembersCount() : 0, m_internalArray.count());
    // Three rows of which two have an account give 3 - 2 = 1 invitation, so the text for 1 follows
    // the count after a comma. With no invitation the count stands alone.
    if (const qint64 invited = qint64(members.size()) - RegisteredCount(members); invited > 0)
        count += QStringLiteral(", ") +
                 LocalizedWithArguments(QStringLiteral("membersinvited"), {QString::number(invited)});
    numberOfMembers->setText(count);
    // A fresh list has no pending change.
    setDirty(false);
    blockUI(false);
    reloadTable();
}

// Gives the address field its completion list from cached account IDs and stores the picture paths
// on the way. A failed call sets an empty list, while an empty page leaves the field's list alone
// but keeps the paths already stored from the pages before it.
void ProjectMemberProperties::loadCachedMemberList()
{
    QPointer<ProjectMemberProperties> self(this);
    Center()->asyncGetCachedKorvaneIdsSizeToGetEachTime(
        kAccountIdPageSize, kAccountIdPages, true, [self](bool success, const QStringList &pages) {
            if (!self)
                return;
            QStringList ids;
            if (success) {
                for (const QString &page : pages) {
                    // A missing page ends it here: the field keeps the list it had.
                    if (page.isEmpty())
                        return;
                    QVariantMap paths =
                        UserDefaults::standard().value(QString::fromLatin1(kAvatarPathsKey)).toMap();
                    MergeAccountIdPage(page, paths, ids);
                    UserDefaults::standard().setValue(QString::fromLatin1(kAvatarPathsKey), paths);
                    UserDefaults::standard().synchronize();
                }
            }
            self->addMemberInput->setAutoCompleteList(ids);
        });
}

void ProjectMemberProperties::didAsyncDownloadAvatars(bool success, const QString &)
{
    if (!success)
        return;
    // The queued call runs reloadTable on the window's own thread even if the download reports
    // from another one, as widgets may only be touched there. Rebuilding the rows reads the
    // picture files anew.
    QPointer<ProjectMemberProperties> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->reloadTable();
        },
        Qt::QueuedConnection);
}

void ProjectMemberProperties::textDidChange()
{
    // Qt also emits textChanged when only the formatting changes, so an unchanged text is ignored.
    // After a backspace the flag is taken back and no completion is offered; otherwise the ending
    // just deleted could be suggested again at once.
    const QString text = addMemberInput->toPlainText();
    if (text == m_lastAutoComplete)
        return;
    m_lastAutoComplete = text;
    if (addMemberInput->isBackSpace()) {
        addMemberInput->setIsBackSpace(false);
        return;
    }
    addMemberInput->complete();
}

// ---- Inviting

void ProjectMemberProperties::action_addMember()
{
    showAddMemberInput(true, true);
}

void ProjectMemberProperties::action_cancelAddMember()
{
    showAddMemberInput(false, true);
    addMemberInput->clear();
}

// Checks the typed addresses before anything is sent. Too many parts leave the input open for
// correction; every other outcome closes it first but does not clear the text here, so it is there
// again when the input is reopened. With nothing to send, closing is all that happens.
void ProjectMemberProperties::action_confirmAddMember()
{
    const QString role = ProjectMemberRoles::unlocalizedRole(rolePopUpButton->currentText());
    const InvitationCheck check =
        CheckInvitation(addMemberInput->toPlainText(), role, m_internalArray.members());
    if (check.outcome == InvitationCheck::TooManyParts) {
        ShowMemberAlert("msgAddProjectMembersExcessWarning", {QString::number(kMaxInvitedAddresses)});
        return;
    }
    showAddMemberInput(false, true);
    switch (check.outcome) {
    case InvitationCheck::InvalidAddress:
        ShowMemberAlert("invalidaddrfound");
        return;
    case InvitationCheck::AlreadyMember:
        ShowMemberAlert("projectmemberexists", {check.address});
        return;
    case InvitationCheck::Ready:
        addMultipleMembers(check.json);
        return;
    default:
        return;
    }
}

void ProjectMemberProperties::addMultipleMembers(const QString &json)
{
    QCXCenter *center = Center();
    if (!m_project || !center->isLogin() || json.isEmpty())
        return;
    blockUI(true);
    QPointer<ProjectMemberProperties> self(this);
    const QString uuid = m_project->qcxProjectUUID();
    center->asyncAddProjectMembersToSyncWithProjectUUID(
        uuid, json, static_cast<QCXCenterAvatarsAsyncDownloadDelegate *>(this),
        [self, center, uuid](bool success, const QString &) {
            // This stands before the test of self, since the members have changed for the rest of
            // the program even when the window is gone. For that reason center and uuid are
            // captured by value and not read from the window.
            if (success)
                AnnounceMemberChange(center, uuid);
            if (!self)
                return;
            if (!success) {
                // The addresses wait in the field for another try.
                ShowMemberAlert("projectaddmemberfail");
                self->blockUI(false);
                return;
            }
            self->addMemberInput->clear();
            self->startMemberListLoad();
        });
}

// ---- Rows

void ProjectMemberProperties::action_modifyMember(QObject *sender)
{
    // The owner's row is known by its role wherever the service lists it; every other row may change.
    auto *popup = qobject_cast<QComboBox *>(sender);
    if (!popup || m_isMemberOrGuest)
        return;
    if (!m_internalArray.modifyMember(TagOf(sender),
                                      ProjectMemberRoles::unlocalizedRole(popup->currentText())))
        return;
    // Worked out over all rows, not simply set to true: an admin changed to guest and back to
    // admin has tempRole equal to Role, which is no change, so the button reads Close again if
    // nothing else is pending.
    setDirty(m_internalArray.isReallyDirty());
}

void ProjectMemberProperties::action_removeMember(QObject *sender)
{
    const int row = TagOf(sender);
    if (!m_internalArray.isRowEditable(row, m_isMemberOrGuest))
        return;
    // On the user's own row the button leaves the project after a question, without waiting for
    // Apply; another row is only marked.
    if (m_internalArray.at(row).UserUUID == Center()->uuid()) {
        leaveProject();
        return;
    }
    m_internalArray.toggleRemoval(row);
    setDirty(m_internalArray.isReallyDirty());
    reloadTable();
}

void ProjectMemberProperties::leaveProject()
{
    const QString name = m_project ? m_project->name() : QString();
    const int answer = RunAlert(QMessageBox::Question, Localized(QStringLiteral("warning")),
                                Localized(QStringLiteral("warning")),
                                FillFormat(Localized(QStringLiteral("rusurequitproject")), {name}),
                                {{Localized(QStringLiteral("ok")), QMessageBox::AcceptRole},
                                 {Localized(QStringLiteral("cancel")), QMessageBox::RejectRole}});
    QCXCenter *center = Center();
    // 0 stands for the first button in the list, ok. The login is tested after the alert, whose
    // answer may take any time, so a login that ended meanwhile sends nothing.
    if (answer != 0 || !m_project || !center->isLogin())
        return;
    QPointer<ProjectMemberProperties> self(this);
    const QString uuid = m_project->qcxProjectUUID();
    center->asyncRemoveProjectMembersToSyncWithProjectUUID(uuid, RemovalJson({center->uuid()}), true,
                                                           [self, uuid](bool success, const QString &) {
                                                               if (!self)
                                                                   return;
                                                               if (!success) {
                                                                   // The window stays open and says why.
                                                                   self->alertServiceRefusal();
                                                                   return;
                                                               }
                                                               // uuid was copied before the call, so the signal can
                                                               // name the project whatever the window holds by
                                                               // then. The window is already hidden when listeners
                                                               // hear of the departure.
                                                               self->close();
                                                               emit self->projectLeft(uuid);
                                                           });
}

// ---- Applying

void ProjectMemberProperties::action_applyOrClose()
{
    if (m_fDirtyBit)
        action_apply();
    else
        action_close();
}

void ProjectMemberProperties::action_cancelChanges()
{
    setDirty(false);
    m_internalArray.cancelChanges();
    // The role pop-ups keep the user's choice themselves, so they must be rebuilt to show the
    // members' own roles again.
    reloadTable();
}

void ProjectMemberProperties::action_apply()
{
    if (!m_fDirtyBit)
        return;
    // With the flag down, a second click during the request takes the close branch and does not
    // send the changes twice. setDirty also enables addMemberButton for those who may edit, so it
    // has to run before blockUI(true) disables it.
    setDirty(false);
    const QString roles = m_internalArray.roleChangeJson();
    const QString removals = m_internalArray.removalJson();
    QCXCenter *center = Center();
    if (!m_project || !center->isLogin())
        return;
    blockUI(true);
    QPointer<ProjectMemberProperties> self(this);
    const QString uuid = m_project->qcxProjectUUID();
    // Role changes and removals succeed or fail apart. If the roles go through and a removal is
    // refused, the change is announced, the refusal is shown, and the reload then brings the state
    // the service really has.
    center->asyncUpdateProjectMemberWithProjectUUID(
        uuid, roles, removals,
        [self, center, uuid](bool updateSuccess, const QString &, bool removeSuccess, const QString &) {
            if (updateSuccess || removeSuccess)
                AnnounceMemberChange(center, uuid);
            if (!self)
                return;
            // A refused change is said, not only seen in the list that comes back unchanged.
            if (!updateSuccess || !removeSuccess)
                self->alertServiceRefusal();
            self->reloadAfterApply();
        });
}

void ProjectMemberProperties::reloadAfterApply()
{
    QCXCenter *center = Center();
    if (!m_project || !center->isLogin()) {
        blockUI(false);
        return;
    }
    QPointer<ProjectMemberProperties> self(this);
    center->loadAsyncProjectMembersJSONWithProjectUUID(
        m_project->qcxProjectUUID(), static_cast<QCXCenterAvatarsAsyncDownloadDelegate *>(this),
        kMembersLoadTag, [self](bool success, bool fromService, const QString &json) {
            // A cached copy may still hold the list from before the change, so it is passed over
            // and the window stays blocked until the service answers.
            if (!self || !fromService)
                return;
            if (!success) {
                self->blockUI(false);
                return;
            }
            self->fillFromReport(json, Center()->uuid(), true);
        });
}

void ProjectMemberProperties::alertServiceRefusal()
{
    QCXCenter *center = Center();
    if (!center->networkConnected()) {
        QCXCenter::popupMsgGenericNetworkErr(this);
        return;
    }
    RunAlert(QMessageBox::Warning, Localized(QStringLiteral("error")), Localized(QStringLiteral("error")),
             QCXGetErrMessage(qcx_get_data_error_no(center->korvaneSyncData())),
             {{Localized(QStringLiteral("ok")), QMessageBox::AcceptRole}});
}
