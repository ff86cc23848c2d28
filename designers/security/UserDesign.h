#pragma once

// The user designer: one Oracle account created, edited or duplicated in a tab. UserDesign holds
// what is not the server's own (the user as loaded, by which the window-instance policy finds the
// tab, and the working copy every control edits); UserDesign_oracle owns the pages: General,
// Roles ("2"), Quotas ("3"), the privilege editor's "S" and "O", and the SQL preview.

#include "Common/ObjectTypeId.h"
#include "designers/security/SecurityDesignTab.h"
#include "model/oracle/TAdmUser_oracle.h"

class QCheckBox;
class QComboBox;

class UserDesign : public SecurityDesignTab
{
    Q_OBJECT
public:
    explicit UserDesign(QObject *parent = nullptr) : SecurityDesignTab(parent) {}

    std::shared_ptr<TAdmUser_oracle> originalUser() const { return m_originalUser; }
    std::shared_ptr<TAdmUser_oracle> modifiedUser() const { return m_modifiedUser; }
    // Binds the designer; the server's lists are read when the tab is prepared.
    void setUser(const std::shared_ptr<TAdmUser_oracle> &user) { m_originalUser = user; }

    bool isEntityEqualTo(const TAdmObject *object) const override
    {
        return object && object == m_originalUser.get();
    }
    std::shared_ptr<TAdmServer> correspondingServer() const override;
    void NewButton() override;

protected:
    TAdmNamedObject *designedObject() const override { return m_originalUser.get(); }
    int designIconTypeId() const override { return kTypeIdServerUser; }
    QString documentForm() const override { return QStringLiteral("USERDESIGN"); }
    QStringList grantHelpPages() const override
    {
        return {QStringLiteral("S"), QStringLiteral("O"), QStringLiteral("2")};
    }
    void reloadHolderList(TAdmObjectSpace &) override {}

    std::shared_ptr<TAdmUser_oracle> m_originalUser;
    std::shared_ptr<TAdmUser_oracle> m_modifiedUser;
};

class UserDesign_oracle : public UserDesign
{
    Q_OBJECT
public:
    explicit UserDesign_oracle(QObject *parent = nullptr) : UserDesign(parent) {}

    void saveChange(std::function<void(bool)> saved) override;
    void refreshUserView();
    // Shows, hides and moves the General page's controls for the pop-up's item.
    void ChangeAuthentication();
    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override;

    QStringList roleList() const { return m_roleList; }
    QStringList tablespaceList() const { return m_tablespaceList; }
    QLineEdit *txtUsername() const { return m_txtUsername; }
    QLineEdit *txtDistinguishedName() const { return m_txtDistinguishedName; }
    QComboBox *authenticationPopupButton() const { return m_authenticationPopupButton; }
    QComboBox *defaultTablespaceButton() const { return m_defaultTablespaceButton; }
    QComboBox *tempTablespaceButton() const { return m_tempTablespaceButton; }
    QComboBox *profileButton() const { return m_profileButton; }
    QCheckBox *expirePasswordButton() const { return m_expirePasswordButton; }
    QCheckBox *lockedAccountButton() const { return m_lockedAccountButton; }
    QTableView *rolesTableView() const { return m_rolesTableView; }
    QTableView *quotasTableView() const { return m_quotasTableView; }
    SecurityGridModel *rolesModel() const { return m_rolesModel; }
    SecurityGridModel *quotasModel() const { return m_quotasModel; }

protected:
    void buildPages(KRVTabView *pages) override;
    bool loadDesignerView() override;
    void refreshDesignerView() override { refreshUserView(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildGeneralPage();
    void placeForAuthentication(int item);
    QComboBox *makePopup(QWidget *page, const char *objectName);
    void fillServerLists();
    // A quota being typed is taken before the save reads the working copy.
    void endQuotaEditing();
    QString typedName(const QString &placeholder) const;
    // A global account without a distinguished name to send: the sheet that tells it, and YES.
    bool refuseEmptyDistinguishedName(const TAdmUser_oracle *loaded);

    QWidget *m_generalPage = nullptr;
    QLineEdit *m_txtUsername = nullptr;
    QLineEdit *m_txtDistinguishedName = nullptr;
    QComboBox *m_authenticationPopupButton = nullptr;
    QComboBox *m_defaultTablespaceButton = nullptr;
    QComboBox *m_tempTablespaceButton = nullptr;
    QComboBox *m_profileButton = nullptr;
    QCheckBox *m_expirePasswordButton = nullptr;
    QCheckBox *m_lockedAccountButton = nullptr;
    QTableView *m_rolesTableView = nullptr;
    QTableView *m_quotasTableView = nullptr;
    SecurityGridModel *m_rolesModel = nullptr;
    SecurityGridModel *m_quotasModel = nullptr;
    QStringList m_roleList;
    QStringList m_tablespaceList;
};
