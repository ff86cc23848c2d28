#pragma once

// The materialized view log designer: a general page of what a log on a master table records and
// how its log table is kept, and the SQL preview. A log is named after its master table, so Save
// only creates or alters it; the statement comes from the controls compared with the log as loaded
// (MaterializedViewLogRules).

#include "Common/ObjectTypeId.h"
#include "designers/common/ObjectDesignerTab.h"
#include "designers/objects/MaterializedViewLogRules.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class PhysicalAttributes;
class TAdmMaterializedViewLog;

class MaterializedViewLogDesign : public ObjectDesignerTab
{
    Q_OBJECT
public:
    explicit MaterializedViewLogDesign(QObject *parent = nullptr);

    void setMaterializedViewLog(const std::shared_ptr<TAdmMaterializedViewLog> &log);
    std::shared_ptr<TAdmMaterializedViewLog> materializedViewLog() const { return m_log; }

    bool isEntityEqualTo(const TAdmObject *object) const override;
    std::shared_ptr<TAdmObjectSpace> holder() const override;

    void NewButton() override;
    void Save() override;
    void SaveAs() override {}
    // YES when saved or when there was nothing to run.
    // after gets whether the log was saved.
    void saveChange(std::function<void(bool)> after);

    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override;
    std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *) override { return QStringList(); }

    MaterializedViewLogForm form() const;
    QString getCreateSQL() const;
    QString getAlterSQL() const;
    int32_t serverVersion() const;

    QComboBox *masterTableComboBox() const { return m_master; }
    QCheckBox *objectIdButton() const { return m_objectId; }
    QCheckBox *primaryKeyButton() const { return m_primaryKey; }
    QCheckBox *rowIdButton() const { return m_rowId; }
    QCheckBox *sequenceButton() const { return m_sequence; }
    QComboBox *newValuesPopupButton() const { return m_newValues; }
    QComboBox *cachePopupButton() const { return m_cache; }
    QComboBox *loggingPopupButton() const { return m_logging; }
    QComboBox *tablespacePopupButton() const { return m_tablespace; }
    QCheckBox *parallelButton() const { return m_parallel; }
    QLineEdit *parallelTextField() const { return m_degree; }
    // The master's columns outside its primary key, a tick per filter column.
    QTableWidget *filterColumnsTableView() const { return m_filterGrid; }
    QPushButton *physicalAttributesButton() const { return m_physicalAttributesButton; }
    PhysicalAttributes *physicalAttributesSheet() const { return m_pa; }
    // Shows the physical attributes sheet over the designer.
    void PhysicalAttributesButton();

protected:
    TAdmNamedObject *designedObject() const override;
    int designIconTypeId() const override { return kTypeIdMaterializedViewLog; }
    QString documentForm() const override { return QStringLiteral("MVIEWLOGDESIGN"); }
    bool offersSaveAs() const override { return false; }
    int initialPreviewType() const override { return 0; }
    void buildPages(KRVTabView *pages) override;
    bool loadDesignerView() override;
    void refreshDesignerView() override;
    void reloadHolderList(TAdmObjectSpace &holder) override;

private:
    void fillLists();
    void showForm(const MaterializedViewLogForm &form);
    void ParallelButton();
    // Rebuilds the filter column lists for that master table; marks edited.
    void MasterTableChanged(const QString &name);
    void reloadFilterGrid();
    void filterCellChanged(int row);
    void edited();
    bool bindTo(const QString &master);

    std::shared_ptr<TAdmMaterializedViewLog> m_log;
    bool m_filling = false;
    QStringList m_filterColumns;
    QList<bool> m_selectedColumns;
    QStringList m_primaryKeyColumns;
    QString m_selectedMasterTable;

    QComboBox *m_master = nullptr;
    QCheckBox *m_objectId = nullptr;
    QCheckBox *m_primaryKey = nullptr;
    QCheckBox *m_rowId = nullptr;
    QCheckBox *m_sequence = nullptr;
    QComboBox *m_newValues = nullptr;
    QComboBox *m_cache = nullptr;
    QComboBox *m_logging = nullptr;
    QComboBox *m_tablespace = nullptr;
    QString m_shownTablespace;
    TaskGeneration m_tablespaceList;
    QCheckBox *m_parallel = nullptr;
    QLineEdit *m_degree = nullptr;
    QTableWidget *m_filterGrid = nullptr;
    QPushButton *m_physicalAttributesButton = nullptr;
    PhysicalAttributes *m_pa = nullptr;
    // What the sheet edits: empty for a new log, a copy of the log's for an existing one.
    TAdmPhysicalAttributes m_modifiedPhyAttrs;
};
