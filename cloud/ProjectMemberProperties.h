#pragma once

// The modal window that lists the members of one cloud project and lets its owner and admins
// invite members by address, change roles, mark members for removal and apply it all at once; a
// member who is not the owner leaves the project from the own row. Members and guests only look.
// It reaches the service only through the centre's member operations.

#include "cloud/ProjectMemberList.h"
#include "cloud/QCXCenterDelegates.h"

#include <QDialog>
#include <memory>

class AddMemberTextView;
class ProjectMemberTableModel;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;
class TAdmProject;

class ProjectMemberProperties : public QDialog, public QCXCenterAvatarsAsyncDownloadDelegate
{
    Q_OBJECT
public:
    // The centre's member-list loads of this window replace each other by this tag.
    static constexpr long kMembersLoadTag = 7402384;
    static constexpr int kRowHeight = 48;
    // Cached account IDs offered for completion: pages of this size, this many.
    static constexpr int kAccountIdPageSize = 250;
    static constexpr int kAccountIdPages = 2;
    // The property that names the row of a row's role pop-up and remove button.
    static constexpr const char *kRowTagProperty = "tag";

    explicit ProjectMemberProperties(QWidget *parent = nullptr);
    ~ProjectMemberProperties() override;

    // The project whose members are shown; the opener chooses it before the window shows.
    void setProject(const std::shared_ptr<TAdmProject> &project) { m_project = project; }
    // Runs once, when the window first shows.
    void windowDidLoad();
    // Dismisses the completion panel, ends the modal run with 0 and closes the window.
    void close();

    void action_addMember();
    void action_confirmAddMember();
    void action_cancelAddMember();
    void action_applyOrClose();
    void action_apply();
    void action_cancelChanges();
    void action_close() { close(); }
    void action_modifyMember(QObject *sender);
    void action_removeMember(QObject *sender);

    void textDidChange();
    void hideAutoCompleteNotification();
    void didAsyncDownloadAvatars(bool success, const QString &json) override;

    const ProjectMemberList &memberList() const { return m_internalArray; }
    bool isDirty() const { return m_fDirtyBit; }
    bool isReadOnly() const { return m_isMemberOrGuest; }
    bool isAddMemberInputShown() const;

signals:
    // The signed-in user left the project; the opener takes it out of the tree.
    void projectLeft(const QString &projectUUID);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void changeEvent(QEvent *event) override;

private:
    void buildWindow();
    void buildTable();
    QWidget *buildManageMemberView();
    QWidget *buildAddMemberView();
    void reloadTable();
    QWidget *memberNameView(int row) const;
    QComboBox *newRolePopupButton(int row);
    QToolButton *actionButton(int row);

    void startMemberListLoad();
    void updateTableFromArray(const std::vector<ProjectMember> &members);
    // Fills the table from a member-list report; the read-only flag follows the entry of the user.
    void fillFromReport(const QString &json, const QString &userUUID, bool fromService);
    void blockUI(bool blocked);
    // The busy indicator across the middle of the table's room.
    void placeLoadingIndicator();
    void setDirty(bool dirty);
    void showAddMemberInput(bool show, bool animates);
    void addMultipleMembers(const QString &json);
    void leaveProject();
    void reloadAfterApply();
    void loadCachedMemberList();
    void alertServiceRefusal();
    bool rowControlsEnabled(int row) const;

    std::shared_ptr<TAdmProject> m_project;
    ProjectMemberList m_internalArray;
    bool m_fDirtyBit = false;
    bool m_isMemberOrGuest = false;
    bool m_loaded = false;
    QString m_lastAutoComplete;

    ProjectMemberTableModel *m_tableModel = nullptr;
    QTableView *memberTableView = nullptr;
    QProgressBar *loadingMembers = nullptr;
    QLabel *numberOfMembers = nullptr;
    QWidget *addMemberView = nullptr;
    QWidget *manageMemberView = nullptr;
    QLabel *addMemberLabel = nullptr;
    QPushButton *addMemberButton = nullptr;
    QPushButton *addMemberAddButton = nullptr;
    QPushButton *addMemberCancelButton = nullptr;
    QPushButton *applyOrCloseButton = nullptr;
    QPushButton *cancelButton = nullptr;
    AddMemberTextView *addMemberInput = nullptr;
    QComboBox *rolePopUpButton = nullptr;
};
