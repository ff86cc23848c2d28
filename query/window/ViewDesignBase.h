#pragma once

// The query window turned into the designer of one view object: the view as saved and a working copy,
// the SQL preview page, the File menu and bottom bar, and preview runs that accept only a SELECT. A
// subclass gives the statements, the saving and the new designer (the Oracle view designer, the
// materialized view designer).

#include "model/DefinitionRead.h"
#include "model/RenameFollower.h"
#include "query/window/KRVSQLPreviewView.h"
#include "query/window/QueryBuildViewBase.h"

#include <functional>
#include <optional>

class QToolButton;
class TAdmSchema;
class TAdmView;
class TAdmViewBase;

extern const QString ViewDesignPreviewTabViewIdentifier; // "preview"

class ViewDesignBase : public QueryBuildViewBase, public KRVSQLPreviewViewDataSource, public RenameFollower
{
    Q_OBJECT
public:
    // initWithView:: a null view throws std::invalid_argument.
    explicit ViewDesignBase(const std::shared_ptr<TAdmView> &view, QObject *parent = nullptr);
    // The same for a kind of view the base does not know how to copy: the working copy is made by
    // copy, after the definition is loaded.
    // With readsOwnCopy the definition is read into a copy of its own, the listed object left as its
    // list read it (a list whose details use other words than the definition's).
    using ViewCopier = std::function<std::shared_ptr<TAdmViewBase>(const TAdmViewBase &loaded)>;
    ViewDesignBase(const std::shared_ptr<TAdmViewBase> &view, const ViewCopier &copy,
                   QObject *parent = nullptr, bool readsOwnCopy = false);
    ~ViewDesignBase() override;

    // The views when they are plain views (null for another kind).
    std::shared_ptr<TAdmView> viewEntity() const;
    std::shared_ptr<TAdmView> savedViewEntity() const;
    std::shared_ptr<TAdmViewBase> viewBaseEntity() const { return _dirtyViewEntity; }
    std::shared_ptr<TAdmViewBase> savedViewBaseEntity() const { return _savedViewEntity; }
    // The object of the schema's list the designer shows (the saved view unless it reads its own copy).
    std::shared_ptr<TAdmViewBase> listedViewBaseEntity() const
    {
        return _listedViewEntity ? _listedViewEntity : _savedViewEntity;
    }
    KRVSQLPreviewView *previewView() const { return _previewView; }

    // The tab contract and the base's titles
    QString entityName() const override;
    // A saved view has a data tab too: the design's title says which tab it is.
    QString tabTitle() const override;
    QIcon icon() const override;
    QString preferenceTableName() const override;
    QWidget *bottomBarView() override;
    QString queryBuilderTabTitle() const override;
    QString queryEditorTabTitle() const override;
    QString queryResultTabTitle() const override;
    int queryResultViewType() const override { return 4; }

    // Save (NO) and Save As (YES): a name is asked for where one is needed, the statements run one at
    // a time as a job on the designer's connection and the first refusal stops them with the edits
    // kept; after a save the kind's list reloads and the designer binds to the view found there.
    // Nothing to run only clears the edited mark. then gets whether it saved; NO at once when no save
    // started (nothing to save, the name box cancelled).
    bool saveAsNew(bool saveAs, std::function<void(bool saved)> then = nullptr);
    // A save is on its way.
    bool isSaving() const { return m_saves.isRunning(); }
    bool isProcessing() const override { return QueryBuildViewBase::isProcessing() || isSaving(); }
    int64_t sqlForSaveStatementCount() const { return _sqlForSaveStmtCount; }

    // What a subclass provides.
    virtual void newViewDesign() = 0;
    virtual void applyChangesToViewEntity() = 0;
    virtual void reloadFromViewEntity() = 0;
    virtual void renewDirtyViewEntity() = 0;
    virtual QString generateCreateViewSQLWithViewName(const QString &name) = 0;
    virtual QString generateAlterSQL() = 0;
    virtual bool validateSaveViewName(const QString &name) const { return !name.isEmpty(); }
    // What the refused-name sheet says: what validateSaveViewName checks.
    virtual QString refusedSaveNameText() const;
    // The preview page: the create statements under "<view_name>" (no choices, or "saveas"), the
    // alter statements ("save").
    QString sqlForPreviewView(KRVSQLPreviewView *view, unsigned choice) override;
    // The saved view renamed elsewhere: the title and the next save take the new name.
    void objectRenamed(const TAdmNamedObject &renamed, const QString &oldName,
                       const QString &newName) override;
    // An edited, named view (or any edited one with the preference on) asks before it closes.
    bool tabShouldClose(KRVTabViewItem *item) override;

    // What the name box answers without showing (tests, scripted runs).
    std::function<std::optional<QString>()> saveNameAnswer;
    // The working view's rows in its data viewer, the edits applied first.
    virtual void newViewViewer();

    // Actions (by the tags of the menus and the bottom bar)
    void action_preview(int tag);
    void action_showView();
    void action_new() override { newViewDesign(); }
    void action_save(int tag) override;

    QToolButton *previewButton() const { return _bottomBarPreviewButton; }

protected:
    void viewDidLoad() override;
    void setSavedViewEntity(const std::shared_ptr<TAdmViewBase> &view) { _savedViewEntity = view; }
    void setDirtyViewEntity(const std::shared_ptr<TAdmViewBase> &view) { _dirtyViewEntity = view; }
    // A sheet on the designer's window with the server's or the rule's text as plain text.
    void showScrollableSheet(const QString &name, const QString &title, const QString &text);
    // The name box until it gives a name validateSaveViewName takes ("viewnameinvalid" between);
    // none when cancelled.
    std::optional<QString> askValidSaveName();
    // The statements of a save: created under newName, or (empty name) changed against the saved view.
    virtual QStringList statementsForSave(const QString &newName) = 0;
    // Runs them and shows the first refusal; then gets NO when one was refused.
    virtual void runSaveStatements(const QStringList &statements, std::function<void(bool saved)> then);
    // Runs them one at a time as a job on the designer's connection; then gets the index of the first
    // refused one with its message, or -1 with the warning of a statement the server took with
    // compilation errors (empty when none).
    void runStatementsOneByOne(const QStringList &statements,
                               std::function<void(qsizetype refused, const QString &message)> then);
    // After a save: the notification the main window reloads its list on, and the view as listed again.
    virtual QString refreshNotificationName() const = 0;
    virtual std::shared_ptr<TAdmViewBase> reloadListedView(TAdmSchema &schema, const QString &name) = 0;
    void setSqlForSaveStatementCount(int64_t count) { _sqlForSaveStmtCount = count; }

private:
    // The steps after the statements ran: the name, the lists and the view as the server holds it.
    void finishSave(const QString &newName);
    // The saved view as its schema lists it now, with its details, read on the schema's connection worker;
    // null when it is not listed or its details could not be read.
    std::shared_ptr<TAdmViewBase> readListedViewOnWorker(TAdmSchema &schema, const QString &name);
    void setUpBottomBar();
    void setUpEditorContextMenu();
    void didRunQuery(const QVariantMap &info);

    int64_t _sqlForSaveStmtCount = 0;
    TaskGeneration m_saves;
    std::shared_ptr<TAdmViewBase> _savedViewEntity;
    std::shared_ptr<TAdmViewBase> _listedViewEntity;
    ViewCopier m_copy;
    bool m_readsOwnCopy = false;
    // How the read of the view as it opened ended: a cut one is told once the designer shows.
    DefinitionRead m_openRead = DefinitionRead::whole();
    std::shared_ptr<TAdmViewBase> _dirtyViewEntity;
    KRVSQLPreviewView *_previewView = nullptr;
    QToolButton *_bottomBarPreviewButton = nullptr;
    QToolButton *_bottomBarNewButton = nullptr;
    QToolButton *_bottomBarSaveButton = nullptr;
    QToolButton *_bottomBarSaveAsButton = nullptr;
    QWidget *_bottomBarView = nullptr;
};
