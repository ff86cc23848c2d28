#pragma once

// A small modal window that edits one column of an existing table (name, type, length, decimals,
// flags, default, comment, value list) and applies the change at once, showing only the controls the
// chosen type can use. No code of the program opens this window (no menu, route or registry name
// leads here): the opener must create it, call setFieldDef, supply the connection and the table's
// schema and name, optionally setAllAvailableFieldTypes, call PrepareShow and run it modally, reading
// 1 (applied) or 0 (cancelled). Whether and from where the application offers it is left open. The
// opener owns the window.

#include "platform/Task.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class SQLConnectionBase;
class TAdmFieldDef;

class FieldProperty : public QDialog
{
    Q_OBJECT
public:
    explicit FieldProperty(QWidget *parent = nullptr);

    // Keeps two copies of the column, both unchanged (status -1): one as it was, one to edit.
    void setFieldDef(const TAdmFieldDef &field);
    // Fills the type pop-up with exactly these names.
    void setAllAvailableFieldTypes(const QStringList &types);
    void PrepareShow();
    void ReflectFieldDef();
    void RefreshControlsForFieldType();
    void UpdateFieldDef();
    // Runs the column's statements as a job on the connection's worker, the window's buttons off
    // meanwhile; then gets NO after a refusal, which is shown over the window.
    void SaveFieldDef(std::function<void(bool saved)> then);
    bool isApplying() const { return m_applies.isRunning(); }

    void ApplyButton();
    void CancelButton();
    void popupButtonStateDidChange(QObject *sender);
    void checkboxStateDidChange(QObject *sender);
    void controlTextDidChange();

    const std::shared_ptr<TAdmFieldDef> &originalFielddef() const { return m_originalFielddef; }
    const std::shared_ptr<TAdmFieldDef> &fielddef() const { return m_fielddef; }
    bool isSyncedWithGUI() const { return fDefStatusSyncWithGUI; }

    // Set by the opener: the connection the statements run on, the table's schema (may be empty) and
    // name.
    std::shared_ptr<SQLConnectionBase> mySQLConnection;
    QString schema;
    QString table;

    QLineEdit *txtName = nullptr;
    QComboBox *popType = nullptr;
    QCheckBox *chkBinary = nullptr, *chkUnsigned = nullptr, *chkZerofill = nullptr, *chkAutoInc = nullptr,
              *chkPrimaryKey = nullptr, *chkAllowNull = nullptr;
    QLineEdit *txtLength = nullptr, *txtDecimals = nullptr, *txtKeyLength = nullptr, *txtDefault = nullptr,
              *txtComment = nullptr, *txtEnumOrSet = nullptr;
    QWidget *grpLength = nullptr, *grpDecimals = nullptr, *grpKeyLength = nullptr, *grpEnumOrSet = nullptr,
            *grpComment = nullptr;
    QPushButton *btnApply = nullptr, *btnCancel = nullptr;

    // Not while the statements run: an apply is never cut in half.
    void reject() override;

private:
    int selectedCategory() const;
    void showApplying(bool applying);

    std::shared_ptr<TAdmFieldDef> m_originalFielddef;
    std::shared_ptr<TAdmFieldDef> m_fielddef;
    bool fDefStatusSyncWithGUI = false;
    TaskGeneration m_applies;
};
