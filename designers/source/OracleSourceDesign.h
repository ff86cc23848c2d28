#pragma once

// The tab every PL/SQL source designer shares: the source editor above the list of the server's
// compilation errors, the SQL preview page, the result page of a run, the bottom bar and the one
// save road: check the text, run it on the unit's schema, and read the errors of the unit stored
// back when the server says it compiled with errors. The kind of unit supplies the check, the
// statement, finding the unit again after a save and reloading its source.

#include "designers/common/ObjectDesignerTab.h"
#include "designers/source/SourceDesignRules.h"
#include "model/ModelTabManager.h"
#include "query/window/AutosaveController.h"

#include <QAbstractTableModel>

class EditorCommands;
class KRVQueryEditor;
class QPlainTextEdit;
class QSplitter;
class QTableView;
class TAdmNamedObject;

// The error list's rows: type, line, position and message, never editable.
class FunctionErrorListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    static const QStringList &columnIdentifiers();
    void setErrors(const QList<FunctionError> &errors);
    const QList<FunctionError> &errors() const { return m_errors; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<FunctionError> m_errors;
};

// The debugger's breakpoint lists reach the open source designers through the tabs (the model's
// ModelSourceDesigner): their markers show what the connection records.
class OracleSourceDesign : public ObjectDesignerTab, public ModelSourceDesigner
{
    Q_OBJECT
public:
    explicit OracleSourceDesign(const QString &sourceDesignType, QObject *parent = nullptr);
    ~OracleSourceDesign() override;

    QString sourceDesignType() const { return m_sourceDesignType; }
    KRVQueryEditor *editorView() const { return m_editorView; }
    QTableView *errorTableView() const { return m_errorTableView; }
    QSplitter *splitView() const { return m_splitView; }
    const QList<FunctionError> &errorList() const { return m_errorModel.errors(); }
    bool isErrorTableShown() const { return m_isErrorTableShown; }
    QToolButton *executeBtn() const { return m_executeBtn; }
    QPlainTextEdit *resultTextView() const { return m_resultTextView; }

    void Save() override;
    void SaveAs() override { Save(); }
    // A unit's text names it: a second name is typed there, so Save As is not offered.
    bool offersSaveAs() const override { return false; }
    // The save road with the unit's own invalid-definition text; YES when stored or nothing to store.
    // after gets whether the unit was saved (its errors listed first).
    void saveChange(const QString &invalidText, std::function<void(bool)> after);
    // Reloads the error list of the unit from the server.
    // The unit's errors as a job; then runs once they are listed.
    void getCompilationError(const QString &schema, const QString &name, const QString &kind,
                             std::function<void()> then = {});
    void removeErrorTableView();
    void showErrorTableView();
    // The double action of the error list: the caret goes to the selected error.
    void MoveSelectionToErrorPosition();
    // Puts the source into the editor without marking the designer edited.
    void setSourceText(const QString &text);

    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override;
    std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *preview) override
    {
        return SQLsForSaveInSQLPreview(preview);
    }
    // The designer's Edit items: zoom, and a Find submenu that works on the Definition page only.
    // The caller appends its default items on the first call alone.
    QMenu *editMenu(bool *appendDefaultItems) override;
    void Find();
    void FindNext();
    void FindPrevious();
    void UseSelectionToFind();
    void JumpToSelection();

    // A source unit has one statement to preview: the preview never offers Save As.
    void tabViewDidSelectTabViewItem(KRVTabView *tabView, int index) override;
    // Runs the unit; fromMainWindow: the main window's Execute started it.
    virtual void Execute(bool fromMainWindow) { (void)fromMainWindow; }
    // The breakpoints the connection records for the designed unit, by editor line.
    QList<int64_t> recordedBreakPoints() const;

    // The unit shown, for the tabs and for the breakpoint lists alike.
    TAdmNamedObject *designedObject() const override = 0;
    bool isRoutineDesigner() const override { return false; }
    void addBreakPointMarker(int64_t line, int status) override;
    void removeBreakPointMarker(int64_t line) override;
    void setEditable(bool editable) override;
    void findBarAllowReplace(bool allow) override;
    QStringList getIdentifiers() const override;
    QStringList getIdentifiersAtLine(int64_t line) const override;

protected:
    void buildPages(KRVTabView *pages) override;
    void refreshDesignerView() override;
    // Hooks of the kind of unit.
    virtual void extraActionWhenPrepareShow() {}
    virtual void refreshDesignView() = 0;
    virtual int checkDefinition() const = 0;
    virtual bool isNewUnit() const = 0;
    virtual QString getSqlToRun() = 0;
    // The name the text stores, the main window's refresh action of the kind, and the lookup that
    // finds the unit stored and binds the designer to it.
    virtual QString savedNameOfText() const = 0;
    virtual QString refreshAction() const = 0;
    virtual bool bindToStoredUnit(const QString &name) = 0;
    // When the list read after the save failed: the designer holds a unit of that name as the save sent
    // it, never one an older read left or none.
    virtual void keepSentUnit(const QString &name) = 0;
    // A statement the save runs once the unit was stored, its refusal shown without undoing the save.
    virtual QString statementAfterSave() const { return QStringLiteral(""); }
    // The kind of the stored unit, for the error query.
    virtual QString storedUnitKind() const { return m_sourceDesignType; }
    // The refusal of a text that is not the kind's CREATE statement.
    virtual QString invalidDefinitionText() const;
    // The edited mark, with the autosave registration of kinds that autosave.
    virtual void markModified(bool modified) { setModifiedFlag(modified); }
    void textDidChange();
    // Shows the run's output or error on the result page, which moves into the tab at the first run.
    void showResult(const QString &text);
    // Runs the block with DBMS output on and shows the output, or the server's error.
    void runAndShowResult(const QString &block);
    void showAlertSheet(const QString &message, const QString &informative);
    // A run in the debugger refuses a second one before anything is asked or compiled.
    bool refuseWhileDebugging();
    // A modal question with OK and Cancel, by keys; true on OK.
    bool askOkCancel(const QString &titleKey, const QString &messageKey, const QString &name);
    // Clicks in the editor's margin mark the line and record it with the connection, for the debugger.
    void watchBreakPointClicks();
    void markRecordedBreakPoints();
    // Shows the unit's source as reloaded: the connection's breakpoints of the unit take the lines
    // the editor's markers moved to with the edits, so each stays on its statement.
    void showReloadedSource(const QString &text);

    bool m_loadingSource = false;

private:
    bool definitionPageShown() const;
    void breakPointClicked(int64_t line, bool add);
    QList<int64_t> markedBreakPointLines() const;
    void hideFindBarAround(const std::function<void()> &change);

    QString m_sourceDesignType;
    KRVQueryEditor *m_editorView = nullptr;
    QSplitter *m_splitView = nullptr;
    QTableView *m_errorTableView = nullptr;
    FunctionErrorListModel m_errorModel;
    QPointer<QWidget> m_resultPage;
    EditorCommands *m_editorCommands = nullptr;
    QPlainTextEdit *m_resultTextView = nullptr;
    QToolButton *m_executeBtn = nullptr;
    bool m_prepared = false;
    bool m_shouldRemoveErrorTableView = true;
    bool m_isErrorTableShown = true;
};

// recoveryWithPath:info: of a source designer: the record's connection and schema opened, the unit
// unitOf finds or makes in the schema (null: nothing opens), the designer open shows for it with
// the recovery file's text in its editor.
QObject *
RecoverSourceDesign(const QString &path, const QVariantMap &info, AutosaveRecoveryHost &host,
                    const std::function<std::shared_ptr<TAdmObject>(const AutosaveRecoveryTarget &target,
                                                                    const QString &name)> &unitOf,
                    const std::function<OracleSourceDesign *(const std::shared_ptr<TAdmObject> &unit)> &open);
