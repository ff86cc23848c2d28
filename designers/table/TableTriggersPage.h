#pragma once

// The table designer's triggers page: the grid of the table's triggers (name, compound from
// release 11, row or statement level, before or after, the three events, the UPDATE OF columns
// through the field-selection sheet, enabled) and the pane of the selected trigger's body, owner,
// REFERENCING names, WHEN condition and FOLLOWS list. The rows are the designer's list, the same
// objects the working copy holds.

#include "model/oracle/TAdmTrigger_oracle.h"

#include <QAbstractTableModel>
#include <QMetaObject>
#include <QWidget>
#include <functional>

class FieldSelectorCell;
class FieldsGrid;
class KRVQueryEditor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The release from which triggers may be compound and FOLLOW others.
inline constexpr int kCompoundTriggerVersion = 110000;

// The grid's column identifiers for a server release, in order.
QStringList TriggerGridColumns(int serverVersion);
// The WHEN field is usable for a row-level trigger that is not compound.
bool TriggerWhenEnabled(const TAdmTrigger_oracle &trigger);
// A compound trigger has no timing of its own: its "ForWhat" and "BeforeOrAfter" cells are the
// empty, disabled cell.
bool TriggerTimingShown(const TAdmTrigger_oracle &trigger);

class TriggersGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    TriggersGridModel(QList<TAdmTriggerPtr> *rows, int serverVersion, QObject *parent = nullptr);
    void setEditedHandler(std::function<void()> handler) { m_edited = std::move(handler); }
    void setLocked(std::function<bool()> locked) { m_locked = std::move(locked); }
    // Told after an edit that changes the WHEN rule of the row.
    void setLevelChangedHandler(std::function<void(int row)> handler) { m_levelChanged = std::move(handler); }
    // -1 becomes 13; the designer is edited.
    void markChanged(TAdmTrigger &trigger);
    void reload();
    int columnOf(const QString &identifier) const { return int(m_columns.indexOf(identifier)); }
    QString identifierAt(int column) const { return m_columns.value(column); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    TAdmTrigger_oracle *triggerAt(int row) const;

    QList<TAdmTriggerPtr> *m_rows;
    QStringList m_columns;
    std::function<void()> m_edited;
    std::function<bool()> m_locked;
    std::function<void(int)> m_levelChanged;
};

class TableTriggersPage : public QWidget
{
    Q_OBJECT
public:
    TableTriggersPage(QList<TAdmTriggerPtr> *rows, int serverVersion, QWidget *parent = nullptr);
    ~TableTriggersPage() override;
    void setEditedHandler(std::function<void()> handler) { model->setEditedHandler(std::move(handler)); }
    void setSchemaNames(const QStringList &names);
    // The trigger of the selected row; null when none or several.
    std::shared_ptr<TAdmTrigger_oracle> selectedTrigger() const;
    // Fills the pane for the grid's selection; the editor's filling is not an edit.
    void showSelection();
    void reload();
    // Whether the designer itself is putting a body into the editor.
    bool changeSelectedTrigger() const { return m_changeSelectedTrigger; }

    FieldsGrid *triggersgrid = nullptr;
    class PageSplitter *split = nullptr;
    TriggersGridModel *model = nullptr;
    FieldSelectorCell *updateOfCell = nullptr; // set by the designer
    KRVQueryEditor *triggerEditorView = nullptr;
    QLineEdit *txtTriggerRefOld = nullptr;
    QLineEdit *txtTriggerRefNew = nullptr;
    QLineEdit *txtTriggerWhen = nullptr;
    QComboBox *comboTriggerSchema = nullptr;
    QLabel *lblTriggerFollows = nullptr;
    QLineEdit *txtTriggerFollows = nullptr;
    QPushButton *addTriggerButton = nullptr;
    QPushButton *deleteTriggerButton = nullptr;

private:
    void observeEditor(bool observe);
    void textDidChange();
    // The first typed change of a loaded row's name marks it changed.
    void typedInRow();
    // A pane field typed in: the trigger takes its text.
    void paneTyped(void (TAdmTrigger_oracle::*set)(const QString &), const QString &text);
    void ownerEditingEnded();
    void applyWhenRule();

    QList<TAdmTriggerPtr> *m_rows;
    int m_version;
    bool m_changeSelectedTrigger = false;
    QMetaObject::Connection m_editorObserver;
};
