#pragma once

// The privilege manager of an Oracle server: who holds which system, directory, object and column
// privilege, read from the dictionary (the DBA_ views for a session with the dictionary rights, the
// ALL_ and USER_ views otherwise) into pairs of lists as loaded and as edited, and the GRANT and
// REVOKE statements of the selected object's edits, run one by one with a log of the failures.
//
// Object and column privileges load per schema, when an object of another schema is selected. The
// reads and the save run as jobs on the worker of the window's own connection, in the order asked (a
// refresh after a save reads what the save left); each list's newer read drops the older answer.

#include "designers/privileges/PrivilegeManager.h"
#include "platform/Task.h"

class PrivilegeManager_oracle : public PrivilegeManager
{
    Q_OBJECT
public:
    PrivilegeManager_oracle() = default;

    // What the selected row is, for loading and saving.
    enum class Selected { None, Server, Directory, Object, Column, Other };
    Selected selectedKind() const;
    QString GetSelectedSchemaName() const;
    QString currentSchema() const { return m_currentSchema; }

    const PrivilegeRecordDictionary &originalSystemPrivilegeList() const { return m_originalSystem; }
    const PrivilegeRecordDictionary &originalObjectPrivilegeList() const { return m_originalObject; }
    const PrivilegeRecordDictionary &originalColumnPrivilegeList() const { return m_originalColumn; }

    // The statements of the selected object's edits (what Save runs).
    QStringList statementsForSelection();
    // Runs the statements in order as a job, whatever failed before; the log of all of them is shown
    // when one failed. A link that broke under them keeps the edits: the reads after the save are
    // dropped. False only for no statements.
    bool savePrivilegeSQL(const QStringList &statements);
    // A read or a save is on its way.
    bool isProcessing() const override;
    bool tabShouldClose(KRVTabViewItem *item) override;

protected:
    void ExtraAwakeFromNib() override;
    bool ExtraSelectObjectInConnectionTree(const TAdmObjectPtr &object) override;
    void ExtraDrawPrivTableViewGrid() override;
    void GetAllPrivileges() override;
    void ResetPrivileges() override;
    void RefreshPrivileges() override;
    PrivilegeRecordDictionary *GetSelectedObjectPrivilegeList() override;
    void ExtraSetupPrivTypeButton(const TAdmObject *object) override;
    TAdmObjectPtr GetExtraObjectSelectedForFilter() override;
    QString GetExtraObjectTypeString(const TAdmObject *object) const override;
    bool saveChanges() override;
    void setExtraObjectValue(const QVariant &value, const QString &column, int row) override;
    QIcon willDisplayExtraCell(const PrivilegeTreeNode &node) const override;
    void privilegesForNewSelection() override;
    QList<int> supportedPrivileges(TAdmObject *object) const override;

private:
    void GetServerPrivileges();
    void GetDirectoryPrivileges();
    void GetObjectPrivileges();
    void GetColumnPrivileges();
    // Runs a loader's query as a job of the series: each row's privilege (a known name only) goes into
    // the record of its key, then the edited copy is made (then) and the grid shows the lists.
    void loadRows(TaskGeneration &series, const QString &sql, bool system, PrivilegeRecordDictionary &list,
                  std::function<PrivilegeRecordDictionary *(const QVariantMap &)> recordsOfRow,
                  std::function<void()> then);
    void jobStarted(TaskGeneration &series);
    std::shared_ptr<TAdmNamedObject> IsExistingUser(const QString &name) const;
    bool dba() const;
    QString selectedObjectName() const;
    QString selectedTableName() const;

    PrivilegeRecordDictionary m_originalSystem, m_modifiedSystem;
    PrivilegeRecordDictionary m_originalDirectory, m_modifiedDirectory;
    PrivilegeRecordDictionary m_originalObject, m_modifiedObject;
    PrivilegeRecordDictionary m_originalColumn, m_modifiedColumn;
    QString m_currentSchema = QStringLiteral("");
    TaskGeneration m_systemLoads, m_directoryLoads, m_objectLoads, m_columnLoads, m_saves;
};

// Installs the opener of the main window's Set Privileges and Tools items.
void InstallPrivilegeManager();
