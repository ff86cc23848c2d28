/*
 * Carries the course of a view designer from reading the view to saving it, leaving the statements
 * and the exchange with the widgets to derived classes. It holds a saved entity, the state last
 * read or sent, and a dirty copy that takes the edits. A save runs from saveAsNew through
 * statementsForSave and runSaveStatements to finishSave, which reads the view again and renews
 * both. The statements run on a worker and answer through callbacks; m_saves tracks them, so that
 * closing the tab waits for their end.
 */
#include "query/window/ViewDesignBase.h"

#include "Common/ObjectTypeId.h"
#include "access/ConnectionWorker.h"
#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "mainwindow/KorvaneMainResources+Icons.h"
#include "mainwindow/MainWindowServices.h"
#include "model/DbIdentifierForTitle.h"
#include "model/ModelServices.h"
#include "model/TAdmSchema.h"
#include "model/TAdmView.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "query/editor/KRVQueryEditor.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

const QString ViewDesignPreviewTabViewIdentifier = QStringLiteral("preview");

namespace {

// Used in the constructors' initializer lists, where a test in the body would come too late.
// Throws std::invalid_argument for null and otherwise passes the view through.
template <class View> std::shared_ptr<View> checkedView(const std::shared_ptr<View> &view)
{
    if (!view)
        throw std::invalid_argument("ViewDesignBase: the view must not be nil");
    return view;
}

} // namespace

// The copier casts without a check, so the entities this designer copies have to be TAdmViews.
ViewDesignBase::ViewDesignBase(const std::shared_ptr<TAdmView> &view, QObject *parent)
    : ViewDesignBase(
          checkedView(view),
          [](const TAdmViewBase &loaded) { return static_cast<const TAdmView &>(loaded).copyView(); }, parent)
{
}

ViewDesignBase::ViewDesignBase(const std::shared_ptr<TAdmViewBase> &view, const ViewCopier &copy,
                               QObject *parent, bool readsOwnCopy)
    : QueryBuildViewBase(checkedView(view)->text(), view->holder(), parent), m_copy(copy),
      m_readsOwnCopy(readsOwnCopy)
{
    // An empty name marks a view that does not exist on the server yet.
    const bool listed = !view->name().isEmpty();
    // With readsOwnCopy the details are read into a copy and the listed object is left untouched;
    // otherwise the given view itself is read and becomes the saved entity.
    const std::shared_ptr<TAdmViewBase> read = readsOwnCopy && listed ? copy(*view) : view;
    const DefinitionRead outcome = read->loadInfo();
    // A new view has nothing of the server's to read.
    if (listed) {
        _savedViewEntity = read;
        if (readsOwnCopy)
            _listedViewEntity = view;
        // Kept for viewDidLoad, which reports an incomplete read.
        m_openRead = outcome;
    }
    // Copied after loadInfo(), so the dirty view starts with the details just read.
    _dirtyViewEntity = copy(*read);
    NotificationCenter::defaultCenter().addObserver(QueryBuildViewDidRunQueryNotification, this,
                                                    [this](const Notification &n) {
                                                        if (n.object.value<QObject *>() == this)
                                                            didRunQuery(n.userInfo);
                                                    });
}

ViewDesignBase::~ViewDesignBase()
{
    NotificationCenter::defaultCenter().removeObservers(this);
}

std::shared_ptr<TAdmView> ViewDesignBase::viewEntity() const
{
    // Null if the entity is another kind of TAdmViewBase, so callers have to test it.
    return std::dynamic_pointer_cast<TAdmView>(_dirtyViewEntity);
}

std::shared_ptr<TAdmView> ViewDesignBase::savedViewEntity() const
{
    return std::dynamic_pointer_cast<TAdmView>(_savedViewEntity);
}

QString ViewDesignBase::entityName() const
{
    return _dirtyViewEntity ? _dirtyViewEntity->name() : QString();
}

QString ViewDesignBase::tabTitle() const
{
    return entityName().isEmpty() ? QueryBuildViewBase::tabTitle()
                                  : DesignTabTitleBesideData(entityName(), titlePlace());
}

void ViewDesignBase::objectRenamed(const TAdmNamedObject &renamed, const QString &oldName,
                                   const QString &newName)
{
    if (TakeRenamedName(_savedViewEntity.get(), {_dirtyViewEntity.get()}, renamed, oldName, newName))
        refreshTitleWithDocumentEdited(isSqlEdited());
}

QIcon ViewDesignBase::icon() const
{
    // Without main window services, icons or an entity the tab gets an empty icon.
    auto *main = MainWindowServices::of(ModelMainController());
    return main && main->icons() && _dirtyViewEntity
               ? main->icons()->designIconByContext(_dirtyViewEntity->connection(), kTypeIdView)
               : QIcon();
}

QString ViewDesignBase::preferenceTableName() const
{
    // A view named orders gives _view_orders; unnamed views all share _view_.
    return QStringLiteral("_view_%1").arg(entityName());
}

QString ViewDesignBase::queryBuilderTabTitle() const
{
    return Localized("viewBuilder");
}
QString ViewDesignBase::queryEditorTabTitle() const
{
    return Localized("viewEditor");
}
QString ViewDesignBase::queryResultTabTitle() const
{
    return Localized("preview");
}

QWidget *ViewDesignBase::bottomBarView()
{
    // The bar is made in viewDidLoad, so the page is loaded before the pointer is returned.
    view();
    return _bottomBarView;
}

void ViewDesignBase::viewDidLoad()
{
    // The base goes first: the tab view used below has to exist.
    QueryBuildViewBase::viewDidLoad();
    _previewView = new KRVSQLPreviewView;
    _previewView->setDataSource(this);
    if (!entityName().isEmpty())
        _previewView->setPreviewChoicesFlag(KRVSQLPreviewView::kChoiceSave |
                                            KRVSQLPreviewView::kChoiceSaveAs);
    if (SQLConnection *connection = sqlConnection())
        _previewView->setSQLLanguageType(connection->serverType(), connection->version);
    _previewView->setProperty("tabIdentifier", ViewDesignPreviewTabViewIdentifier);
    majorTabView()->addTab(_previewView, Localized("sqlpreview"));
    connect(majorTabView(), &QTabWidget::currentChanged, this, [this](int index) {
        // The statements are generated again each time the page is selected, so they follow edits
        // made on the other pages.
        if (majorTabView()->widget(index) == _previewView)
            _previewView->reloadData();
    });
    setUpFileMenu();
    setUpBottomBar();
    setUpEditorContextMenu();
    // A view whose read was cut shows no definition of the server's: the designer says so.
    if (!m_openRead.isWhole())
        QTimer::singleShot(0, this, [this] {
            // The zero timer puts the sheet off until loading has returned to the event loop. With
            // this as the context object, the call is dropped if the designer is destroyed first.
            showScrollableSheet(
                QStringLiteral("viewReadAlert"), Localized(QStringLiteral("error")),
                LocalizedWithArguments(QStringLiteral("viewnotread"), {entityName(), m_openRead.error()}));
        });
}

void ViewDesignBase::setUpBottomBar()
{
    _bottomBarView = makeBottomBar(view());
    // The tags have to be in action_preview's list, or the choice does nothing.
    _bottomBarPreviewButton = addChoicesButton(_bottomBarView, "preview",
                                               {{"preview", 2000},
                                                {"explain", 2010},
                                                {"previewandexplain", 2020},
                                                {nullptr, 0},
                                                {"previewselectedsql", 2001}},
                                               [this](int tag) { action_preview(tag); });
    addDocumentButtons(_bottomBarView, &_bottomBarNewButton, &_bottomBarSaveButton, &_bottomBarSaveAsButton);
    // The stretch comes last and keeps the buttons to the left. The cast relies on makeBottomBar
    // using a QHBoxLayout.
    static_cast<QHBoxLayout *>(_bottomBarView->layout())->addStretch(1);
}

void ViewDesignBase::setUpEditorContextMenu()
{
    prependEditorChoices({{"preview", 2000}, {"previewselectedsql", 2001}},
                         [this](int tag) { action_preview(tag); });
}

void ViewDesignBase::action_preview(int tag)
{
    static const int known[] = {2000, 2001, 2002, 2010, 2020};
    if (std::find(std::begin(known), std::end(known), tag) == std::end(known))
        return;
    // Checked for every choice, explain included: text that is not a SELECT is refused and nothing
    // runs.
    if (!isSQLMatchQueryType(kQueryTypeSelect)) {
        showScrollableSheet("previewRefusedAlert", Localized("error"), Localized("selectqueryisexpected"));
        return;
    }
    runTaggedChoice(tag);
}

void ViewDesignBase::action_save(int tag)
{
    // 1001 saves under the present name, 1002 asks for a new one; other tags are ignored.
    if (tag == 1001 || tag == 1002)
        saveAsNew(tag == 1002);
}

void ViewDesignBase::action_showView()
{
    newViewViewer();
}

void ViewDesignBase::newViewViewer()
{
    // The edits go into the dirty copy first, so the viewer opens with the text on the page, saved
    // or not.
    applyChangesToViewEntity();
    if (const std::shared_ptr<TAdmView> view = viewEntity())
        TAdmView::openViewerViewWithEntity(view);
}

void ViewDesignBase::didRunQuery(const QVariantMap &info)
{
    // Only a run of the whole present text counts as the view's preview. After running a
    // selection, or if the text has changed since, the result tab keeps its title.
    if (info.value("sql").toString() != sqlString())
        return;
    QTabWidget *tabs = tabViewForSQLResult();
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabIdentifier(tabs->widget(i)) == QueryBuildViewResultTabViewIdentifier)
            tabs->setTabText(i, queryResultTabTitle());
}

QString ViewDesignBase::sqlForPreviewView(KRVSQLPreviewView *view, unsigned choice)
{
    if (view != _previewView)
        return QString("");
    // The name is a placeholder for display; a save builds its own statements with the real name.
    if (choice == 0 || choice == 2)
        return generateCreateViewSQLWithViewName(QStringLiteral("<view_name>"));
    if (choice == 1)
        return generateAlterSQL();
    return QString("");
}

QString ViewDesignBase::refusedSaveNameText() const
{
    return Localized("viewnameempty");
}

std::optional<QString> ViewDesignBase::askValidSaveName()
{
    // Repeats until a name is valid or the user gives up, in the name box or in the refusal alert.
    // Both ways of giving up return nothing, which saveAsNew takes as a cancelled save.
    for (;;) {
        // If saveNameAnswer is set, it replaces the input box, and its names are validated in the
        // same way.
        const std::optional<QString> name =
            saveNameAnswer ? saveNameAnswer()
                           : InputBox(Localized("saveas"), QStringLiteral("%1:").arg(Localized("viewname")),
                                      entityName());
        if (!name || validateSaveViewName(*name))
            return name;
        std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
            Localized("warning"), Localized("ok"), Localized("cancel"), QString(), refusedSaveNameText(),
            view()->window());
        alert->setObjectName("nameRefusedAlert");
        if (alert->runModal() != KRVTaggedAlert::DefaultTag)
            return std::nullopt;
    }
}

// The return value tells whether the save was started or had nothing to send, not whether the
// server took it. That outcome goes to then: at once if the save is refused, cancelled or empty,
// otherwise after the statements have run.
bool ViewDesignBase::saveAsNew(bool saveAs, std::function<void(bool saved)> then)
{
    const auto answer = [then](bool saved) {
        if (then)
            then(saved);
        return saved;
    };
    const std::shared_ptr<TAdmViewBase> dirty = _dirtyViewEntity;
    // A second save during a running one would be compared with a saved entity that is about to be
    // replaced.
    if (!dirty || isSaving())
        return answer(false);
    QString newName;
    // For a save in place newName stays empty, which statementsForSave and finishSave read as
    // keeping the name.
    if (saveAs || dirty->name().isEmpty()) {
        const std::optional<QString> name = askValidSaveName();
        if (!name)
            return answer(false);
        newName = *name;
    }
    // Applied after the name question, so cancelling leaves the dirty copy as it was, and before
    // the statements, which are made from that copy.
    applyChangesToViewEntity();
    const QStringList statements = statementsForSave(newName);
    _sqlForSaveStmtCount = statements.size();
    if (statements.isEmpty()) {
        setSqlEdited(false);
        return answer(true);
    }
    runSaveStatements(statements, [this, newName, answer](bool saved) {
        if (saved)
            finishSave(newName);
        answer(saved);
    });
    return true;
}

std::shared_ptr<TAdmViewBase> ViewDesignBase::readListedViewOnWorker(TAdmSchema &schema, const QString &name)
{
    // The command fills these locals by reference, so the lines after it rely on its having ended.
    std::shared_ptr<TAdmViewBase> listed, read;
    // The schema's list and the view's details come over the browsing session, not the window's own.
    ForCommandOnWorker(schema.sharedConnection(), [&] {
        listed = reloadListedView(schema, name);
        read = listed && m_readsOwnCopy ? m_copy(*listed) : listed;
        // A view read only in part is dropped; the caller then falls back on the values it sent.
        if (read && !read->loadInfo().isWhole())
            read.reset();
    });
    if (m_readsOwnCopy)
        _listedViewEntity = read ? listed : nullptr;
    return read;
}

void ViewDesignBase::finishSave(const QString &newName)
{
    const std::shared_ptr<TAdmViewBase> dirty = _dirtyViewEntity;
    // The name is set first, because the view is read back under it.
    if (!newName.isEmpty())
        dirty->setName(newName);
    const std::shared_ptr<TAdmSchema> schema = dirty->holder();
    NotificationCenter::defaultCenter().postNotification(
        refreshNotificationName(), QVariant::fromValue(static_cast<QObject *>(this)),
        {{QStringLiteral("schema"), QVariant::fromValue(std::static_pointer_cast<TAdmObjectSpace>(schema))}});
    // A view that cannot be read again is taken as the Save sent it: the next Save compares with what the
    // server took, never with a view the failed read left without its text.
    const std::shared_ptr<TAdmViewBase> listed =
        schema ? readListedViewOnWorker(*schema, dirty->name()) : nullptr;
    setSavedViewEntity(listed ? listed : m_copy(*dirty));
    // Order matters: the dirty copy is renewed from the new saved entity, then the pages are
    // filled from the copy. The edited flag is cleared last, as a reload may put back the value it
    // found.
    renewDirtyViewEntity();
    _previewView->setPreviewChoicesFlag(KRVSQLPreviewView::kChoiceSave | KRVSQLPreviewView::kChoiceSaveAs);
    reloadFromViewEntity();
    emit tabTitleChanged();
    setSqlEdited(false);
}

// Stops at the first refused statement: if the second of three fails, refused is 1, the third is
// not sent, and the first has already run. With refused at -1 all were taken, and message is empty
// or holds a warning.
void ViewDesignBase::runStatementsOneByOne(
    const QStringList &statements, std::function<void(qsizetype refused, const QString &message)> then)
{
    struct Ran
    {
        qsizetype refused = -1;
        QString message;
    };
    // After the window's runs, on its own connection.
    RunTask<Ran>(
        runWorker(), this, m_saves,
        [connection = sqlConnection(), statements](const TaskTicket &) {
            // This part runs on the worker and captures the connection and the statements instead
            // of this, so it reads none of the designer's members.
            Ran ran;
            if (!connection->isConnected())
                connection->connect();
            QString warning;
            for (qsizetype i = 0; i < statements.size(); ++i) {
                connection->queryString(statements[i]);
                // A non-empty error message is the only sign of failure used here.
                ran.message = connection->getLastErrorMessage();
                if (!ran.message.isEmpty()) {
                    ran.refused = i;
                    return ran;
                }
                // Taken, but kept invalid: success with information, no error.
                const QString said = connection->getLastWarningMessage();
                // Matches the code, not the wording, which depends on the server's language. The
                // first such warning is kept.
                if (warning.isEmpty() && said.contains(QLatin1String("ORA-24344")))
                    warning = said;
            }
            ran.message = warning;
            return ran;
        },
        [then = std::move(then)](const Ran &ran) { then(ran.refused, ran.message); });
    // Sent after RunTask, when m_saves already has the new run, and again when it falls idle.
    emit isProcessingChanged();
    m_saves.whenIdle([this] { emit isProcessingChanged(); });
}

void ViewDesignBase::runSaveStatements(const QStringList &statements, std::function<void(bool saved)> then)
{
    runStatementsOneByOne(statements,
                          [this, then = std::move(then)](qsizetype refused, const QString &message) {
                              // A message without a refused statement is only a warning: the view
                              // was saved, though invalid, and then gets true.
                              if (refused >= 0)
                                  showScrollableSheet("saveErrorAlert", Localized("error"), message);
                              else if (!message.isEmpty())
                                  showScrollableSheet("savedInvalidAlert", Localized("warning"),
                                                      Localized("viewsavedinvalid") + "\n\n" + message);
                              then(refused < 0);
                          });
}

bool ViewDesignBase::tabShouldClose(KRVTabViewItem *item)
{
    // A save on its way ends first, then the close is asked again.
    if (!MayCloseNow(m_saves, [this] { performCloseTab(); }))
        return false;
    if (!QueryBuildViewBase::tabShouldClose(item))
        return false;
    const bool askNew = asksToSaveNewText();
    // An edited view with a name leads to the question; an unnamed one only if asksToSaveNewText()
    // says so. ended is called whatever the save's outcome, but a failed save leaves the edited
    // flag set.
    if (isSqlEdited() && (askNew || !entityName().isEmpty()))
        return closeOrAskToSaveThen(
            [this](const std::function<void()> &ended) { saveAsNew(false, [ended](bool) { ended(); }); });
    // Reached with nothing edited, or with unnamed text that needs no question and is given up
    // here.
    setSqlEdited(false);
    return true;
}

void ViewDesignBase::showScrollableSheet(const QString &name, const QString &title, const QString &text)
{
    std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
        title, Localized("ok"), QString(), QString(), text, view()->window());
    alert->setObjectName(name);
    // open() does not wait for an answer, so the alert must outlive this method: release() gives
    // up ownership, and this attribute deletes the alert when it closes.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    MakeSheet(alert.get());
    alert.release()->open();
}
