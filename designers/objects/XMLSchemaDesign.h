#pragma once

// The XML schema designer: registers a schema document written in the XML editor under a URL the
// user gives, with its generate and register options and hierarchy type, as one block whose
// document is a CLOB bind; a registered schema is shown read-only, its Save disabled in the bottom
// bar and the File menu alike (saving again would register the same URL once more).

#include "Common/ObjectTypeId.h"
#include "designers/common/ObjectDesignerTab.h"
#include "designers/objects/XMLSchemaDesignRules.h"

#include <memory>

class EditorCommands;
class KRVQueryEditor;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class TAdmXMLSchema;

class XMLSchemaDesign : public ObjectDesignerTab
{
    Q_OBJECT
public:
    explicit XMLSchemaDesign(QObject *parent = nullptr);

    void setXMLSchema(const std::shared_ptr<TAdmXMLSchema> &schema) { m_xmlschema = schema; }
    std::shared_ptr<TAdmXMLSchema> xmlSchema() const { return m_xmlschema; }

    bool isEntityEqualTo(const TAdmObject *object) const override;
    std::shared_ptr<TAdmObjectSpace> holder() const override;

    void NewButton() override;
    void Save() override { saveChange(); }
    void SaveAs() override {}
    // NO when nothing was sent (cancelled, already registered); the registration answers later.
    bool saveChange();

    XMLSchemaDesignState state() const;
    // The block for the URL with the document as a literal, as the preview shows it.
    QString getCreateSQL(const QString &url) const;

    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override;
    std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *) override { return std::nullopt; }
    QMenu *editMenu(bool *appendDefaultItems) override;
    EditorCommands *editorCommands() const { return m_editorCommands; }

    void refreshDesignView();

    KRVQueryEditor *schemaDocView() const { return m_schemaDocView; }
    QCheckBox *localButton() const { return m_localButton; }
    QCheckBox *objectTypesButton() const { return m_objectTypesButton; }
    QCheckBox *javaBeansButton() const { return m_javaBeansButton; }
    QCheckBox *defaultTablesButton() const { return m_defaultTablesButton; }
    QCheckBox *forceButton() const { return m_forceButton; }
    QCheckBox *registerButton(int option) const { return m_registerButtons[option]; }
    QGroupBox *optionsBox() const { return m_optionsBox; }
    QComboBox *enableHierarchyPopupButton() const { return m_enableHierarchyPopupButton; }
    QAction *saveItem() const;
    QMenu *fileMenu() override;

protected:
    TAdmNamedObject *designedObject() const override;
    int designIconTypeId() const override { return kTypeIdXMLSchema; }
    QString documentForm() const override { return QStringLiteral("XMLSCHEMADESIGN"); }
    void buildPages(KRVTabView *pages) override;
    bool loadDesignerView() override;
    void refreshDesignerView() override { refreshDesignView(); }
    void reloadHolderList(TAdmObjectSpace &holder) override;
    int initialPreviewType() const override { return 0; }
    bool offersSaveAs() const override { return false; }

private:
    bool isNew() const;
    void boxChanged(XMLSchemaBox changed);
    void showState(const XMLSchemaDesignState &state);
    void enableSave();
    int serverVersion() const;

    std::shared_ptr<TAdmXMLSchema> m_xmlschema;
    bool m_filling = false;
    KRVQueryEditor *m_schemaDocView = nullptr;
    QCheckBox *m_localButton = nullptr;
    QCheckBox *m_objectTypesButton = nullptr;
    QCheckBox *m_javaBeansButton = nullptr;
    QCheckBox *m_defaultTablesButton = nullptr;
    QCheckBox *m_forceButton = nullptr;
    QCheckBox *m_registerButtons[kXMLSchemaRegisterOptionCount] = {};
    QGroupBox *m_generateBox = nullptr;
    QGroupBox *m_optionsBox = nullptr;
    QLabel *m_enableHierarchyLabel = nullptr;
    QComboBox *m_enableHierarchyPopupButton = nullptr;
    EditorCommands *m_editorCommands = nullptr;
};
