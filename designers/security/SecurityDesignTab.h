#pragma once

// What the user and role designers share: a tab held by the connection object (titled
// "<name> @(<connection>)"), the embedded privilege editor whose two pages go in at index 3, the
// password check of the two password fields, the save road of the model's and the editor's
// statements and the help pages. Both run on the main thread on the connection of their server,
// as every designer does: the user waits for each statement.

#include "designers/common/ObjectDesignerTab.h"
#include "designers/privileges/PrivilegeDesign.h"
#include "designers/security/SecurityGridModel.h"
#include "designers/security/SecuritySaveRoad.h"

class QLabel;
class QLineEdit;
class QTableView;
class TAdmNamedObject;

// The server's list sorted by name as the object lists sort it.
QList<std::shared_ptr<TAdmNamedObject>> SortedByName(QList<std::shared_ptr<TAdmNamedObject>> objects);

class SecurityDesignTab : public ObjectDesignerTab, public PrivilegeDesignDelegate
{
    Q_OBJECT
public:
    explicit SecurityDesignTab(QObject *parent = nullptr);
    ~SecurityDesignTab() override;

    bool modifiedFlag() const override { return isModified(); }
    void setModifiedFlag(bool flag) override { ObjectDesignerTab::setModifiedFlag(flag); }
    QWidget *sheetWindow() const override;

    PrivilegeDesign *privilegeDesign() const { return m_privilegeDesign.get(); }
    // A duplicate's source, whose privileges the editor takes over when it is made.
    void setPrivilegeDesignDuplicateUserObjectName(const QString &name) { m_duplicateUserObjectName = name; }
    QString duplicateUserObjectName() const { return m_duplicateUserObjectName; }
    Q_INVOKABLE QString getDocumentURL() const;

    // YES when the password and its confirmation are the same text; else the warning sheet.
    bool CheckPassword();
    // The password check, then the save; a save that ran fills the controls again.
    void Save() override;
    void SaveAs() override {}
    // saved gets NO when nothing was stored (refused before or by the server's first statement).
    virtual void saveChange(std::function<void(bool)> saved) = 0;

    QString tabTitle() const override;
    std::shared_ptr<TAdmObjectSpace> holder() const override { return nullptr; }
    bool heldByServer() const override { return true; }
    void tabViewDidSelectTabViewItem(KRVTabView *tabView, int index) override;
    void tabWillClose() override;
    // A save, or a read of the privilege pages, is on its way.
    bool isProcessing() const override;

    QLineEdit *txtPassword() const { return m_txtPassword; }
    QLineEdit *txtConfirmPassword() const { return m_txtConfirmPassword; }
    KRVTabView *tabview() const { return pageTabView(); }

protected:
    bool offersSaveAs() const override { return false; }
    // The identifier of the selected page (the page's object name).
    QString selectedPageIdentifier() const;
    // The page identifiers whose help is the grant page.
    virtual QStringList grantHelpPages() const = 0;
    // Makes the editor for the working copy and puts its pages in at index 3.
    void embedPrivilegeEditor(const std::shared_ptr<TAdmNamedObject> &workingCopy);
    // After a save: the editor edits the new working copy and, once its own statements ran, loads the
    // shown page again; after a save cut part-way, its pages keep what did not run.
    void rebindPrivilegeEditor(const std::shared_ptr<TAdmNamedObject> &workingCopy, bool privilegesRan,
                               bool savedWhole);
    // Runs the model's and then the editor's statements as a job on the connection's worker; a
    // refusal shows the server's message in the error sheet. Then the server's roles, users and grants
    // are read again (the main window's list by refreshAction when it shows this connection), the saved
    // name is looked up, and then gets the outcome, on the main thread.
    void runSecuritySave(const QStringList &modelStatements, const QString &savedName,
                         const QString &refreshAction, std::function<bool(const QString &)> findAndBind,
                         std::function<void(const SecuritySaveOutcome &)> then);
    // The "error" sheet with the localized text of the key.
    void showErrorSheet(const char *objectName, const QString &informativeKey);
    // The model's and the editor's statements for the preview, without the password.
    QStringList previewStatements(const QStringList &modelStatements, const QString &name) const;
    // A grid of the fixed columns that saves its layout under the name.
    QTableView *makeGrid(QWidget *page, const char *objectName, const QString &autosaveName,
                         SecurityGridModel *model);
    // A label and a field of the General page, placed by hand.
    QLabel *makeLabel(QWidget *page, const char *objectName, const QString &key);
    QLineEdit *makeField(QWidget *page, const char *objectName, bool secret);
    // Edits mark the tab once.
    void markModified();
    void makePasswordFields(QWidget *page);

    QLineEdit *m_txtPassword = nullptr;
    QLineEdit *m_txtConfirmPassword = nullptr;
    QLabel *m_labelPassword = nullptr;
    QLabel *m_labelConfirmPassword = nullptr;
    bool m_filling = false;

private:
    std::unique_ptr<PrivilegeDesign> m_privilegeDesign;
    QString m_duplicateUserObjectName;
};
