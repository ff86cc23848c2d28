#pragma once

// The Java designer: a Java source typed in the code editor, or a source, class or resource from
// a server file (BFILE) or a file on the user's machine, created with compile or resolve, NOFORCE,
// AUTHID and a resolver; an existing source's resolver, compilation and AUTHID are altered. A
// local file is uploaded on a private connection (JavaUpload.h).

#include "Common/ObjectTypeId.h"
#include "designers/common/ObjectDesignerTab.h"
#include "designers/objects/JavaDesignRules.h"

#include <memory>

class EditorCommands;
class KRVQueryEditor;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TAdmJava;

class JavaDesign : public ObjectDesignerTab
{
    Q_OBJECT
public:
    explicit JavaDesign(QObject *parent = nullptr);

    void setJava(const std::shared_ptr<TAdmJava> &java) { m_java = java; }
    std::shared_ptr<TAdmJava> java() const { return m_java; }

    bool isEntityEqualTo(const TAdmObject *object) const override;
    std::shared_ptr<TAdmObjectSpace> holder() const override;

    void NewButton() override;
    void Save() override;
    void SaveAs() override;
    // Runs the save as a job on the connection's worker; NO when none started (cancelled, unreadable
    // file, nothing to save).
    bool SaveJava(bool askForName, const QString &name);

    int getChangeStatus() const;
    QStringList getCreateSQLs(const QString &name) const;
    QStringList getAlterSQLs() const;
    JavaDesignState state() const;

    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override;
    std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *preview) override;
    QMenu *editMenu(bool *appendDefaultItems) override;
    EditorCommands *editorCommands() const { return m_editorCommands; }

    void refreshJavaView();
    void TypeChanged();
    void FromChanged();
    void ChooseFile();

    QComboBox *popType() const { return m_popType; }
    QComboBox *popFrom() const { return m_popFrom; }
    QStackedWidget *tabViewFrom() const { return m_tabViewFrom; }
    QComboBox *comboDirectory() const { return m_comboDirectory; }
    QLineEdit *txtFileName() const { return m_txtFileName; }
    QLineEdit *txtFile() const { return m_txtFile; }
    QPushButton *chooseFile() const { return m_chooseFile; }
    KRVQueryEditor *editor() const { return m_editor; }
    QComboBox *popAuthid() const { return m_popAuthid; }
    QLineEdit *txtResolver() const { return m_txtResolver; }
    QCheckBox *chkNoForce() const { return m_chkNoForce; }
    QCheckBox *chkResolve() const { return m_chkResolve; }

protected:
    TAdmNamedObject *designedObject() const override;
    int designIconTypeId() const override { return kTypeIdJava; }
    QString documentForm() const override { return QStringLiteral("JAVADESIGN"); }
    void buildPages(KRVTabView *pages) override;
    void refreshDesignerView() override;
    bool loadDesignerView() override;
    void reloadHolderList(TAdmObjectSpace &holder) override;

private:
    void whenChanged();
    void showReadFailure();
    // The origin items by their data, so that removing one keeps the others' meaning.
    JavaOrigin origin() const;
    void selectOrigin(JavaOrigin origin);
    bool plainSourceShown() const;
    QString schemaName() const;
    // After a save: the name the server gave it, and the list shown again.
    void takeSavedName(const QString &savedName);
    // A source's text and resolver, read as a job.
    void readSource();

    std::shared_ptr<TAdmJava> m_java;
    bool m_filling = false;
    TaskGeneration m_directoryList;
    QComboBox *m_popType = nullptr;
    QComboBox *m_popFrom = nullptr;
    QStackedWidget *m_tabViewFrom = nullptr;
    QComboBox *m_comboDirectory = nullptr;
    QLineEdit *m_txtFileName = nullptr;
    QLineEdit *m_txtFile = nullptr;
    QPushButton *m_chooseFile = nullptr;
    KRVQueryEditor *m_editor = nullptr;
    QComboBox *m_popAuthid = nullptr;
    QLineEdit *m_txtResolver = nullptr;
    QCheckBox *m_chkNoForce = nullptr;
    QCheckBox *m_chkResolve = nullptr;
    EditorCommands *m_editorCommands = nullptr;
};
