#pragma once

// The database link designer: it only creates. A new link is built from its controls (service,
// user and password or the current user, a shared link's authentication) into one CREATE DATABASE
// LINK; an existing link, or one just saved, shows what the server reports with every control and
// Save disabled. The passwords never reach the model, the preview (masked) or the query log.

#include "Common/ObjectTypeId.h"
#include "designers/common/ObjectDesignerTab.h"
#include "designers/objects/DatabaseLinkForm.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class TAdmDatabaseLink;
class TAdmServer;

class DatabaseLinkDesign : public ObjectDesignerTab
{
    Q_OBJECT
public:
    explicit DatabaseLinkDesign(QObject *parent = nullptr);

    void setDatabaseLink(const std::shared_ptr<TAdmDatabaseLink> &link) { m_databaselink = link; }
    std::shared_ptr<TAdmDatabaseLink> databaseLink() const { return m_databaselink; }

    bool isEntityEqualTo(const TAdmObject *object) const override;
    // The schema of a private link; none for a public one.
    std::shared_ptr<TAdmObjectSpace> holder() const override;
    std::shared_ptr<TAdmServer> correspondingServer() const override;
    bool heldByServer() const override;
    QIcon tabIcon() const override;
    // The File menu, its save item enabled only for a new link.
    QMenu *fileMenu() override;

    void NewButton() override;
    void Save() override;
    void SaveAs() override {}
    // Asks for a name when told to or when the link has none; NO when nothing was saved.
    void SaveToNew(bool askForName);

    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override;
    QStringList getCreateSQLs(const QString &name) const;

    DatabaseLinkForm form() const;
    void refreshDatabaseLinkDesign();
    void setEnabledControls();

    QLineEdit *hostNameTextField() const { return m_hostNameTextField; }
    QLineEdit *userNameTextField() const { return m_userNameTextField; }
    QLineEdit *passwordTextField() const { return m_PasswordTextField; }
    QCheckBox *currentUserButton() const { return m_currentUserButton; }
    QCheckBox *sharedButton() const { return m_sharedButton; }
    QLineEdit *authenticationUserNameTextField() const { return m_authenticationUserNameTextField; }
    QLineEdit *authenticationPasswordTextField() const { return m_authenticationPasswordTextField; }

protected:
    TAdmNamedObject *designedObject() const override;
    int designIconTypeId() const override { return kTypeIdDatabaseLink; }
    QString documentForm() const override { return QStringLiteral("DBLINKDESIGN"); }
    void buildPages(KRVTabView *pages) override;
    void refreshDesignerView() override { refreshDatabaseLinkDesign(); }
    void reloadHolderList(TAdmObjectSpace &holder) override;
    int initialPreviewType() const override { return 0; }
    bool offersSaveAs() const override { return false; }

private:
    bool isNewLink() const;
    void currentUserButtonChange();
    void SharedButtonChange();
    void controlTextDidChange();
    void updateBottomBarView();

    std::shared_ptr<TAdmDatabaseLink> m_databaselink;
    bool m_filling = false;
    QLineEdit *m_hostNameTextField = nullptr;
    QLineEdit *m_userNameTextField = nullptr;
    QLineEdit *m_PasswordTextField = nullptr;
    QCheckBox *m_currentUserButton = nullptr;
    QCheckBox *m_sharedButton = nullptr;
    QLineEdit *m_authenticationUserNameTextField = nullptr;
    QLineEdit *m_authenticationPasswordTextField = nullptr;
};
