#pragma once

// The designer of one Oracle trigger: a form for its kind (on a table, a view, a schema or the
// database), target, timing, events, UPDATE OF columns or system events, WHEN, REFERENCING, nested
// table, FOLLOWS, compound and enabled state, with the body in the source editor. The form edits a
// plain TriggerForm that is written into a working copy of the trigger; the statements of Save and
// of the SQL preview are the trigger model's, from the working copy against the trigger as loaded.

#include "designers/source/OracleSourceDesign.h"
#include "designers/source/TriggerDesignRules.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TAdmSchema;
class TAdmTrigger_oracle;

class TriggerDesign : public OracleSourceDesign
{
    Q_OBJECT
public:
    explicit TriggerDesign(const std::shared_ptr<TAdmTrigger_oracle> &trigger, QObject *parent = nullptr);
    ~TriggerDesign() override;

    std::shared_ptr<TAdmTrigger_oracle> originalTrigger() const { return m_originalTrigger; }
    std::shared_ptr<TAdmTrigger_oracle> modifiedTrigger() const { return m_modifiedTrigger; }
    const TriggerForm &form() const { return m_form; }
    const QStringList &columnList() const { return m_columnList; }
    const TriggerBodySlots &bodySlots() const { return m_bodies; }

    // The form's controls.
    QComboBox *triggerTypePopupButton() const { return m_kind; }
    QComboBox *tableOwnerComboBox() const { return m_owner; }
    QComboBox *tableNameComboBox() const { return m_name; }
    QRadioButton *beforeRadioButton() const { return m_before; }
    QRadioButton *afterRadioButton() const { return m_after; }
    QRadioButton *statementRadioButton() const { return m_statement; }
    QRadioButton *rowRadioButton() const { return m_row; }
    QLineEdit *whenTextField() const { return m_when; }
    QLineEdit *oldTextField() const { return m_old; }
    QLineEdit *newTextField() const { return m_new; }
    QLineEdit *parentTextField() const { return m_parent; }
    QCheckBox *insertButton() const { return m_insert; }
    QCheckBox *deleteButton() const { return m_delete; }
    QCheckBox *updateButton() const { return m_update; }
    QTableWidget *columnTableView() const { return m_columns; }
    QPushButton *selectAllButton() const { return m_selectAll; }
    QPushButton *deselectAllButton() const { return m_deselectAll; }
    QTableWidget *followsTableView() const { return m_follows; }
    QPushButton *addFollowButton() const { return m_addFollow; }
    QPushButton *removeFollowButton() const { return m_removeFollow; }
    QCheckBox *nestedTableButton() const { return m_nestedTable; }
    QComboBox *nestedTableComboBox() const { return m_nestedColumn; }
    QCheckBox *compoundButton() const { return m_compound; }
    QCheckBox *enabledButton() const { return m_enabled; }
    QWidget *triggerPage() const { return m_triggerPage; }
    QWidget *advancedTab() const { return m_advancedPage; }

    void Save() override { saveTrigger(false); }
    void SaveAs() override { saveTrigger(true); }
    bool offersSaveAs() const override { return true; }
    void NewButton() override;
    std::shared_ptr<TAdmObjectSpace> holder() const override;
    bool isEntityEqualTo(const TAdmObject *object) const override;
    void tabWillClose() override;
    void tabViewDidSelectTabViewItem(KRVTabView *tabView, int index) override;
    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override;
    std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *preview) override;

protected:
    void buildPages(KRVTabView *pages) override;
    TAdmNamedObject *designedObject() const override;
    bool takeRenamedName(const TAdmNamedObject &renamed, const QString &oldName,
                         const QString &newName) override;
    int designIconTypeId() const override;
    QString documentForm() const override { return QStringLiteral("TRIGGERDESIGN"); }
    void reloadHolderList(TAdmObjectSpace &holder) override;
    void extraActionWhenPrepareShow() override;
    void refreshDesignView() override;
    int checkDefinition() const override { return kDefinitionValid; }
    bool isNewUnit() const override;
    QString getSqlToRun() override;
    QString savedNameOfText() const override { return m_triggerName; }
    QString refreshAction() const override { return QStringLiteral("RefreshTrigger:"); }
    bool bindToStoredUnit(const QString &name) override;
    void keepSentUnit(const QString &name) override;
    QString statementAfterSave() const override { return m_disableAfterSave; }
    QString storedUnitKind() const override { return QStringLiteral("TRIGGER"); }
    QString invalidDefinitionText() const override { return QStringLiteral(""); }

private:
    QWidget *buildTriggerPage();
    QWidget *buildAdvancedPage();
    int version() const;
    // The form changed: the working copy follows and the tab is marked edited.
    void formChanged();
    void showBody(const QString &text);
    void TypeChanged();
    void TableOwnerChanged(const QString &owner);
    void TableNameChanged(const QString &name);
    void UpdateButton();
    void fireChanged();
    void forEachChanged();
    void nestedTableChanged();
    void compoundChanged();
    void setupEventTableView(int mask);
    void RefreshAvailableNestedTableColumn(const QString &view);
    // The names of the triggers of a schema the connection knows, for a FOLLOWS row.
    QStringList RefreshAvailableTrigger(const QString &schema) const;
    void reloadColumnGrid();
    void reloadFollowsGrid();
    void optionAll(bool all);
    // Asks for a name when one is needed; false when none was given.
    bool chooseName(bool saveAs);
    void saveTrigger(bool saveAs);

    std::shared_ptr<TAdmTrigger_oracle> m_originalTrigger, m_modifiedTrigger;
    std::shared_ptr<TAdmSchema> m_selectedSchema;
    TriggerForm m_form;
    TriggerBodySlots m_bodies;
    QStringList m_columnList;
    // The connection's schemas, for the owner box and the FOLLOWS rows.
    QStringList m_schemaNames;
    QString m_triggerName = QStringLiteral("");
    QString m_disableAfterSave;
    TaskGeneration m_nestedColumns;
    bool m_saveAs = false;
    bool m_filling = false;
    QPointer<QWidget> m_triggerPage, m_advancedPage;
    QComboBox *m_kind = nullptr, *m_owner = nullptr, *m_name = nullptr, *m_nestedColumn = nullptr;
    QLabel *m_ownerLabel = nullptr, *m_nameLabel = nullptr, *m_whenLabel = nullptr, *m_eventLabel = nullptr,
           *m_columnLabel = nullptr, *m_followsLabel = nullptr;
    QGroupBox *m_fireBox = nullptr, *m_forEachBox = nullptr, *m_referencingBox = nullptr;
    QRadioButton *m_before = nullptr, *m_after = nullptr, *m_statement = nullptr, *m_row = nullptr;
    QLineEdit *m_when = nullptr, *m_old = nullptr, *m_new = nullptr, *m_parent = nullptr;
    QCheckBox *m_insert = nullptr, *m_delete = nullptr, *m_update = nullptr, *m_nestedTable = nullptr,
              *m_compound = nullptr, *m_enabled = nullptr;
    QTableWidget *m_columns = nullptr, *m_follows = nullptr;
    QPushButton *m_selectAll = nullptr, *m_deselectAll = nullptr, *m_addFollow = nullptr,
                *m_removeFollow = nullptr;
};

// Registers the trigger designer with the registry and the window-instance policy.
void InstallTriggerDesigner();
