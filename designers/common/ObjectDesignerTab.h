#pragma once

// The shared steps of every tab designer: preparing before the tab is added (the connection
// check, the form filled, the SQL preview page made last, the segmented pages and the bottom bar
// wired, the File menu), the edited mark, the title "%@ @%@", the error sheet of a refused
// statement, the save road and the close question. A designer fills its own pages and answers
// its statements; the save and the lookup of its kind stay its own.
//
// A designer's statements (its save, compile and picker lists) run as jobs on the worker of the
// holder's shared connection, the one the main window uses; the tab shows itself busy meanwhile and
// the job's answer comes back on the main thread, while the designer lives and the job is its newest.
// A close asked meanwhile waits for the job's end: a save is never cut in half.

#include "access/ConnectionWorker.h"
#include "model/RenameFollower.h"
#include "ui/controls/KRVViews.h"
#include "ui/tabs/KRVViewController.h"
#include "ui/tabs/KorvaneMainMenuSource.h"

#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct DesignerSaveOutcome;
struct StatementRunOutcome;
class QComboBox;
class QFormLayout;
class QMenu;
class QTabBar;
class QToolButton;
class SegmentedTabController;
class SQLConnectionBase;
class SQLPreview;
class SQLPreviewDelegate;
class TAdmNamedObject;
class TAdmObject;
class TAdmObjectSpace;
class TAdmServer;

class ObjectDesignerTab : public KRVViewController,
                          public KorvaneMainMenuSource,
                          public KRVTabViewDelegate,
                          public RenameFollower
{
    Q_OBJECT
public:
    explicit ObjectDesignerTab(QObject *parent = nullptr);
    ~ObjectDesignerTab() override;

    void setSQLConnection(const std::shared_ptr<SQLConnectionBase> &connection) { m_connection = connection; }
    std::shared_ptr<SQLConnectionBase> sqlConnection() const { return m_connection; }

    // NO when the connection cannot be opened (the "error" alert shown, unless the main window's
    // link-lost box told it); the caller closes.
    bool PrepareShow();
    void setModifiedFlag(bool modified);
    bool isModified() const { return m_fDirtyBit; }

    SQLPreview *sqlPreview() const { return m_sqlPreview.get(); }
    KRVTabView *pageTabView() const { return m_pageTabView; }
    QTabBar *tabViewSegmentedControl() const { return m_tabViewSegmentedControl; }
    QToolButton *newBtn() const { return m_newBtn; }
    QToolButton *saveBtn() const { return m_saveBtn; }
    QToolButton *saveAsBtn() const { return m_saveAsBtn; }

    // Commands of the bottom bar and the File menu.
    virtual void NewButton() = 0;
    virtual void Save() = 0;
    virtual void SaveAs() = 0;

    // The holder of the object as loaded, which keeps this designer among its windows.
    virtual std::shared_ptr<TAdmObjectSpace> holder() const = 0;
    // The connection object of the designed object: its holder's, or the holder itself for an
    // object the connection object holds (a public synonym or link, a directory).
    virtual std::shared_ptr<TAdmServer> correspondingServer() const;
    virtual bool heldByServer() const { return false; }
    // Enters the designer among its holder's windows (the connection object's for an object it
    // holds), or takes it out.
    void enterHolderWindows(bool enter);
    // The help page of the designer and its page in front, asked for by the Help menu.
    Q_INVOKABLE QString getDocumentURL() const;
    // The SQL preview page's two questions, asked through a delegate the tab owns: nothing (the
    // default) shows the empty text.
    virtual std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview);
    virtual std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *preview);
    // Whether the tab shows the very instance: the window-instance policy's question.
    virtual bool isEntityEqualTo(const TAdmObject *object) const = 0;
    // The designed object renamed elsewhere: the designer takes the new name and shows it.
    void objectRenamed(const TAdmNamedObject &renamed, const QString &oldName,
                       const QString &newName) override;

    QString tabTitle() const override;
    // A job of the designer is on its way.
    bool isProcessing() const override;
    QIcon tabIcon() const override;
    QColor labelColor() const override;
    QWidget *bottomBarView() override { return m_bottomBarView; }
    bool tabShouldClose(KRVTabViewItem *item) override;
    void tabWillClose() override;
    void tabWindowDidBecomeKey(QWidget *window) override;
    void tabWindowDidResignKey(QWidget *window) override;
    QMenu *fileMenu() override { return m_fileMenu; }

    void tabViewDidSelectTabViewItem(KRVTabView *tabView, int index) override;

protected:
    // The object as loaded (its name, empty for a new one, makes the title and the preview type).
    virtual TAdmNamedObject *designedObject() const = 0;
    virtual int designIconTypeId() const = 0;
    virtual QString documentForm() const = 0;
    // The part of the help page the designer shows now.
    virtual QString documentSubform() const { return QStringLiteral("GENERAL"); }
    // The designer's own pages, added to the page tab view before the preview.
    virtual void buildPages(KRVTabView *pages) = 0;
    // Fills the controls from the object as loaded.
    virtual void refreshDesignerView() = 0;
    // Takes newName (TakeRenamedName) when renamed is the object as loaded; NO for another object or a
    // designer whose object is not renamed from the list.
    virtual bool takeRenamedName(const TAdmNamedObject &renamed, const QString &oldName,
                                 const QString &newName)
    {
        (void)renamed;
        (void)oldName;
        (void)newName;
        return false;
    }
    // Fills the view before the preview is made; NO (the failure reported) when the designer
    // cannot be shown.
    virtual bool loadDesignerView()
    {
        refreshDesignerView();
        return true;
    }
    // Reloads the holder's list of the kind without reporting errors.
    virtual void reloadHolderList(TAdmObjectSpace &holder) = 0;
    // The save road's two questions about the holder: whether the main window shows its list, and
    // the quiet reload when it does not. By default the schema's, through reloadHolderList.
    virtual bool holderIsSelectedInMain() const;
    // The place the title names after " @": the schema's title, or "PUBLIC (<connection>)".
    virtual QString titlePlace() const;
    // The preview's first type: 1 (Save and Save As) for an object with a name, else 0.
    virtual int initialPreviewType() const;
    // NO for a designer that only creates: no Save As button or menu item.
    virtual bool offersSaveAs() const { return true; }
    virtual void reloadHolderListQuietly();

    QWidget *loadView() override;
    // A new "generalPage" with a form layout over a stretch, which the caller fills and adds.
    static QFormLayout *newGeneralPage(QWidget **page);
    // Runs the statements by the save road, as a job on the connection's worker; a refusal shows the
    // error sheet. then gets the outcome on the main thread, with the server's information on the last
    // statement that ran (read on the worker, before the lists are refreshed on the same connection).
    // afterSaved, when given, runs in the same job once every statement succeeded: its refusal is shown
    // in the error sheet, the save counting as done all the same.
    using SaveThen = std::function<void(const DesignerSaveOutcome &outcome, const QString &warning)>;
    void runSave(const QStringList &statements, const QString &savedName, const QString &refreshAction,
                 std::function<bool(const QString &)> findAndBind, SaveThen then,
                 const QString &afterSaved = QStringLiteral(""));
    // The statements one by one in order as a job, the first refusal stopping the rest and shown in the
    // error sheet; then gets the outcome on the main thread.
    void runStatements(const QStringList &statements, std::function<void(const StatementRunOutcome &)> then);
    // The road of every statement a designer sends: job runs on the connection's worker (no widget
    // in it), then gets its value on the main thread once, while the designer lives and no newer job
    // began.
    template <class Result>
    void runJob(std::function<Result(SQLConnectionBase &)> job, std::function<void(Result)> then)
    {
        runJobOf<Result>(m_jobs, std::move(job), std::move(then));
    }
    // Like runJob in a series of its own (a picker's list), whose newer job drops only that series'
    // older answers. A close does not wait for it: its answer is dropped with the tab.
    template <class Result>
    void runJobOf(TaskGeneration &series, std::function<Result(SQLConnectionBase &)> job,
                  std::function<void(Result)> then)
    {
        runJobOf<Result>(
            series,
            [job = std::move(job)](SQLConnectionBase &connection, const TaskTicket &) {
                return job(connection);
            },
            std::move(then));
    }
    // The same, handing the job its ticket too: job code of a helper outside the designer takes it.
    template <class Result>
    void runJob(std::function<Result(SQLConnectionBase &, const TaskTicket &)> job,
                std::function<void(Result)> then)
    {
        runJobOf<Result>(m_jobs, std::move(job), std::move(then));
    }
    template <class Result>
    void runJobOf(TaskGeneration &series, std::function<Result(SQLConnectionBase &, const TaskTicket &)> job,
                  std::function<void(Result)> then)
    {
        const std::shared_ptr<SQLConnectionBase> connection = m_connection;
        if (!connection)
            return then(Result{});
        RunOnConnection<Result>(
            connection, this, series,
            [connection = connection.get(), job = std::move(job)](const TaskTicket &ticket) {
                return job(*connection, ticket);
            },
            std::move(then));
        jobStarted(series);
    }
    // The model's reads of the designer's open or its reload after a Save (ForCommandOnWorker).
    void onConnectionWorker(const std::function<void()> &reads) const;
    // A picker's list (OracleDictionary::firstColumnTexts) read in its series.
    void runListJob(TaskGeneration &series, const QString &statement, std::function<void(QStringList)> then);
    // The same list put in the combo box, keeping its text; *filling holds meanwhile, so the designer's
    // edit signals know the change is not the user's.
    void fillListBox(QComboBox *combo, TaskGeneration &series, const QString &statement, bool *filling);
    // Main thread: then runs once no job is on its way (at once when none is).
    void whenJobsEnded(std::function<void()> then) { m_jobs.whenIdle(std::move(then)); }
    void showSaveError(const QString &message);
    // Before a save runs: the session proven or opened again. NO when the server cannot be reached, shown
    // once (the main window's box for a session that ended, else the save error sheet).
    bool connectForSave();
    // The "error" sheet with the server's message, named for the tests that look for it.
    void showErrorSheet(const QString &name, const QString &message);
    // The name box of Save As with the label key formatted "%@:"; nothing when cancelled, never an
    // empty name.
    std::optional<QString> askName(const QString &labelKey, const QString &initial = QStringLiteral(""));
    std::optional<QString> askNameLabelled(const QString &label, const QString &initial = QStringLiteral(""));
    // The "warning" sheet of a name Save As may not take, with "ok" (which runs onOk) and "cancel".
    void showInvalidNameSheet(const QString &objectName, const QString &informativeKey,
                              std::function<void()> onOk);
    // The application-modal "error" alert of the lookup that found nothing, then the tab closes.
    void reportNotFoundAndClose(const QString &message);

private:
    void buildFileMenu();
    void askToSaveBeforeClosing();
    void jobStarted(TaskGeneration &series);

    std::shared_ptr<SQLConnectionBase> m_connection;
    bool m_fDirtyBit = false;
    std::unique_ptr<SQLPreviewDelegate> m_previewQuestions;
    std::unique_ptr<SQLPreview> m_sqlPreview;
    SegmentedTabController *m_segmentedTabController = nullptr;
    KRVTabView *m_pageTabView = nullptr;
    QTabBar *m_tabViewSegmentedControl = nullptr;
    QPointer<QWidget> m_bottomBarView;
    QToolButton *m_newBtn = nullptr;
    QToolButton *m_saveBtn = nullptr;
    QToolButton *m_saveAsBtn = nullptr;
    QPointer<QMenu> m_fileMenu;
    TaskGeneration m_jobs;
    // The series runJobOf ran, members of the subclass: they live as long as the tab.
    std::vector<const TaskGeneration *> m_series{&m_jobs};
};
