#pragma once

// The synonym designer: a tab without a working copy whose four combo boxes (link, schema, object
// type, object name) are the whole edit. Every save re-creates the synonym with one CREATE [OR
// REPLACE] [PUBLIC] SYNONYM statement; the object type only lists candidate names. A public
// synonym is held by its connection object, a private one by its schema.

#include "Common/ObjectTypeId.h"
#include "designers/common/ObjectDesignerTab.h"
#include "designers/objects/SynonymForm.h"

#include <memory>

class QComboBox;
class TAdmServer;
class TAdmSynonym;

class SynonymDesign : public ObjectDesignerTab
{
    Q_OBJECT
public:
    explicit SynonymDesign(QObject *parent = nullptr);

    void setSynonymModel(const std::shared_ptr<TAdmSynonym> &synonym) { m_synonym = synonym; }
    std::shared_ptr<TAdmSynonym> synonym() const { return m_synonym; }

    bool isEntityEqualTo(const TAdmObject *object) const override;
    // The schema of a private synonym; none for a public one.
    std::shared_ptr<TAdmObjectSpace> holder() const override;
    std::shared_ptr<TAdmServer> correspondingServer() const override;
    bool heldByServer() const override;

    void NewButton() override;
    void Save() override;
    void SaveAs() override;
    // Runs the statement under the name (asking for one when told to); NO when nothing was saved.
    void SaveSynonym(bool askForName, const QString &proposedName);

    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override;
    std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *preview) override;
    QStringList getCreateSQLs(const QString &name) const;

    SynonymForm form() const;
    void refreshSynonymView();

    QComboBox *comboDBLink() const { return m_comboDBLink; }
    QComboBox *comboObjSchema() const { return m_comboObjSchema; }
    QComboBox *comboObjType() const { return m_comboObjType; }
    QComboBox *comboObjName() const { return m_comboObjName; }
    SynonymListsRefresh listsNeedRefresh() const { return m_listsNeedRefresh; }

protected:
    TAdmNamedObject *designedObject() const override;
    bool takeRenamedName(const TAdmNamedObject &renamed, const QString &oldName,
                         const QString &newName) override;
    int designIconTypeId() const override { return kTypeIdSynonym; }
    QString documentForm() const override { return QStringLiteral("SYNONYMDESIGN"); }
    void buildPages(KRVTabView *pages) override;
    void refreshDesignerView() override { refreshSynonymView(); }
    void reloadHolderList(TAdmObjectSpace &holder) override;
    void reloadHolderListQuietly() override;

private:
    SynonymPlace place() const;
    // Binds the designer to a synonym of that name as the Save sent it, when the list read again failed.
    void keepSavedSynonym(const QString &name);
    void setupLists();
    void _setupDBLinkList();
    void _setupObjSchemaList();
    void _setupObjNameList();
    void controlTextDidChange(SynonymField field);
    void controlTextDidEndEditing();
    void showText(QComboBox *combo, const QString &text);

    std::shared_ptr<TAdmSynonym> m_synonym;
    SynonymListsRefresh m_listsNeedRefresh = SynonymListsRefresh::None;
    bool m_filling = false;
    QComboBox *m_comboDBLink = nullptr;
    QComboBox *m_comboObjSchema = nullptr;
    QComboBox *m_comboObjType = nullptr;
    QComboBox *m_comboObjName = nullptr;
    TaskGeneration m_linkList, m_schemaList, m_nameList;
};
