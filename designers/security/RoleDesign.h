/*
 * Splits the work in two layers: the base class holds the loaded role with its working copy and
 * answers for identity, server and icon, while the derived class has the controls, the grid models
 * and the save. setRole has to come before the view is loaded, because loading fails without a
 * copy. The grids read their row lists and the copy at the time of asking, so they need a reload
 * when either is changed from outside.
 */
#pragma once

// The role designer: one Oracle role created, edited or duplicated in a tab, as the user designer
// works: General (name, authentication, password), Roles ("2"), Members ("3"; the role PUBLIC has
// none), the privilege editor's "S" and "O", and the SQL preview.

#include "Common/ObjectTypeId.h"
#include "designers/security/SecurityDesignTab.h"
#include "model/oracle/TAdmGroup.h"

class QComboBox;
class QLabel;

class RoleDesign : public SecurityDesignTab
{
    Q_OBJECT
public:
    explicit RoleDesign(QObject *parent = nullptr) : SecurityDesignTab(parent) {}

    std::shared_ptr<TAdmRole_oracle> originalRole() const { return m_originalRole; }
    std::shared_ptr<TAdmRole_oracle> modifiedRole() const { return m_modifiedRole; }
    // Replaces the loaded role and makes a new working copy of it; controls already filled are not
    // refreshed.
    void setRole(const std::shared_ptr<TAdmRole_oracle> &role);

    bool isEntityEqualTo(const TAdmObject *object) const override
    {
        // Compared by address: a copy or a same-named role read anew does not match, and neither
        // does null.
        return object && object == m_originalRole.get();
    }
    std::shared_ptr<TAdmServer> correspondingServer() const override;
    QColor labelColor() const override { return QColor(); }
    void NewButton() override;
    // Looks at the loaded role's name, not at the text field, and is false without a role.
    bool isPublicRole() const { return m_originalRole && m_originalRole->name() == QStringLiteral("PUBLIC"); }

protected:
    TAdmNamedObject *designedObject() const override { return m_originalRole.get(); }
    int designIconTypeId() const override { return isPublicRole() ? kTypeIdPublicRole : kTypeIdServerRole; }
    QString documentForm() const override { return QStringLiteral("ROLEDESIGN"); }
    QStringList grantHelpPages() const override
    {
        return {QStringLiteral("S"), QStringLiteral("O"), QStringLiteral("2"), QStringLiteral("3")};
    }
    void reloadHolderList(TAdmObjectSpace &) override {}

    std::shared_ptr<TAdmRole_oracle> m_originalRole;
    // Takes the edits. An empty name on it means the role is not on the server yet.
    std::shared_ptr<TAdmRole_oracle> m_modifiedRole;
};

class RoleDesign_oracle : public RoleDesign
{
    Q_OBJECT
public:
    explicit RoleDesign_oracle(QObject *parent = nullptr) : RoleDesign(parent) {}

    void saveChange(std::function<void(bool)> saved) override;
    // Shows the copy in the controls and leaves the modified flag as it found it.
    void refreshRoleView();
    // Writes the chosen item into the copy and marks the role modified, so a caller that just
    // shows data has to restore the flag.
    void ChangeAuthentication();
    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override;

    QLineEdit *txtRolename() const { return m_txtRolename; }
    QComboBox *authenticationPopupButton() const { return m_authenticationPopupButton; }
    QLabel *labelAuthentication() const { return m_labelAuthentication; }
    QTableView *rolesTableView() const { return m_rolesTableView; }
    QTableView *membersTableView() const { return m_membersTableView; }
    SecurityGridModel *rolesModel() const { return m_rolesModel; }
    SecurityGridModel *membersModel() const { return m_membersModel; }
    QStringList roleList() const { return m_roleList; }
    const QList<std::shared_ptr<TAdmNamedObject>> &userRoleList() const { return m_userRoleList; }

protected:
    void buildPages(KRVTabView *pages) override;
    bool loadDesignerView() override;
    void refreshDesignerView() override { refreshRoleView(); }

private:
    QWidget *buildGeneralPage();
    QVariant memberCell(int row, const QString &column) const;
    // The name exactly as typed, spaces included; the placeholder replaces an empty text.
    QString typedName(const QString &placeholder) const;
    // A password role needs a password: the loaded marker stands for the one the server keeps.
    bool refuseEmptyPassword(const TAdmRole_oracle *loaded);

    QLineEdit *m_txtRolename = nullptr;
    QLabel *m_labelAuthentication = nullptr;
    QComboBox *m_authenticationPopupButton = nullptr;
    QTableView *m_rolesTableView = nullptr;
    QTableView *m_membersTableView = nullptr;
    // Null once loading has found the role to be PUBLIC, as are the members view and model; test
    // before use.
    QWidget *m_membersPage = nullptr;
    SecurityGridModel *m_rolesModel = nullptr;
    SecurityGridModel *m_membersModel = nullptr;
    // Row n of the roles grid is entry n here; both lists are refilled on loading, not on a
    // refresh.
    QStringList m_roleList;
    QList<std::shared_ptr<TAdmNamedObject>> m_userRoleList;
    QIcon m_imageuser, m_imagegroup, m_imagepublic;
};
