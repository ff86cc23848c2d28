// The view designer on the stand-in: the preview of a new view's CREATE, saving a new view, the save
// and save-as variants once it exists (options and comment as a second statement), the server's
// refusal shown with the designer still edited, a preview that is not a SELECT, and the SQL preview
// pane's choices.

#include "support/GuiThreadWatched.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"
#include "tests/query/window/PullDownUse.h"
#include "tests/query/window/QueryWindowFixture.h"

#include "access/SQLResult.h"
#include "model/TAdmSchema.h"
#include "model/TAdmView.h"
#include "platform/Localized.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/window/AutosaveController.h"
#include "query/window/LightGrayBackgroundView.h"
#include "query/window/ViewDesign.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

// Records the choices it is asked for and answers a text naming the choice.
class RecordingSource : public KRVSQLPreviewViewDataSource
{
public:
    QString sqlForPreviewView(KRVSQLPreviewView *, unsigned choice) override
    {
        choices << choice;
        return QStringLiteral("choice %1").arg(choice);
    }
    QList<unsigned> choices;
};

TEST(LightGrayBackground, PaintsTheControlBackgroundColour)
{
    LightGrayBackgroundView view;
    QPalette palette = view.palette();
    palette.setColor(QPalette::Base, QColor(200, 201, 202));
    palette.setColor(QPalette::Window, Qt::black);
    view.setPalette(palette);
    view.resize(20, 10);
    const QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(10, 5), QColor(200, 201, 202));
}

TEST(SQLPreviewPane, ChoicesSwitchTheTextAndTheBar)
{
    KRVSQLPreviewView pane;
    pane.resize(400, 300);
    pane.show();
    pane.reloadData();
    EXPECT_EQ(pane.textView()->string(), "") << "no data source";
    EXPECT_FALSE(pane.textView()->isEditable());
    RecordingSource source;
    pane.setDataSource(&source);
    pane.reloadData();
    EXPECT_EQ(pane.textView()->string(), "choice 0");
    EXPECT_TRUE(pane.bottomBar()->isHidden());
    pane.setPreviewChoicesFlag(KRVSQLPreviewView::kChoiceSave | KRVSQLPreviewView::kChoiceSaveAs);
    EXPECT_FALSE(pane.bottomBar()->isHidden());
    QComboBox *popUp = pane.choicesPopUp();
    ASSERT_EQ(popUp->count(), 2);
    EXPECT_EQ(popUp->itemText(0), Localized("save"));
    EXPECT_EQ(popUp->itemText(1), Localized("saveas"));
    pane.reloadData();
    popUp->setCurrentIndex(1);
    emit popUp->activated(1);
    EXPECT_EQ(source.choices, (QList<unsigned>{0, 1, 2}));
    EXPECT_EQ(pane.textView()->string(), "choice 2");
    EXPECT_FALSE(pane.textView()->isEditable()) << "read-only again after the reload";
    pane.setPreviewChoicesFlag(KRVSQLPreviewView::kChoiceSaveAs);
    EXPECT_EQ(KRVSQLPreviewView::titlesForPreviewChoicesFlag(KRVSQLPreviewView::kChoiceSaveAs),
              QStringList{Localized("saveas")});
    pane.setPreviewChoicesFlag(0);
    EXPECT_TRUE(pane.bottomBar()->isHidden());
    QApplication::processEvents();
    EXPECT_EQ(pane.textView()->geometry().bottom(), pane.rect().bottom()) << "the editor reaches the bottom";
}

class ViewDesigner : public QueryWindowOnStandin
{
protected:
    void SetUp() override
    {
        QueryWindowOnStandin::SetUp();
        server = open(kBanner112, "", serverOptions());
        ASSERT_TRUE(server);
        ASSERT_TRUE(server->Activate());
        server->GetSchemas(true);
        schema = server->FindDatabase("SCOTT");
        ASSERT_TRUE(schema);
        sql("CREATE TABLE EMP (EMPNO NUMBER, ENAME VARCHAR2(20), SAL NUMBER)");
        sql("INSERT INTO EMP VALUES (1, 'KING', 5000)");
        sql("COMMIT");
        host = std::make_unique<QWidget>();
        host->resize(900, 700);
        host->show();
    }

    virtual std::vector<std::string> serverOptions() const { return {}; }
    void TearDown() override
    {
        closeSheets();
        if (designer)
            designer->tabWillClose();
        delete designer;
        designer = nullptr;
        QueryWindowOnStandin::TearDown();
    }

    // Save as the menu runs it, back once its statements ran on the designer's connection: whether
    // it saved.
    bool save(bool saveAs)
    {
        std::optional<bool> saved;
        designer->saveAsNew(saveAs, [&saved](bool answer) { saved = answer; });
        EXPECT_TRUE(RunEventsUntil([&] { return saved.has_value(); }, 60000)) << "the save to end";
        return saved.value_or(false);
    }
    void openDesigner(ViewDesign *made)
    {
        designer = made;
        host->setLayout(new QVBoxLayout);
        host->layout()->addWidget(designer->view());
        QApplication::processEvents();
    }

    QString scalar(const QString &statement)
    {
        auto *c = dynamic_cast<SQLConnection *>(server->sqlConnection().get());
        std::unique_ptr<SQLResult> result = c->queryString(statement);
        const QVariantList row = result ? result->fetchRowAsArray().toList() : QVariantList();
        return row.isEmpty() ? QString("<error %1>").arg(c->getLastErrorMessage()) : row.first().toString();
    }

    QString preview(unsigned choice) { return designer->sqlForPreviewView(designer->previewView(), choice); }

    ViewDesign *designer = nullptr;
};

TEST_F(ViewDesigner, NewViewIsPreviewedSavedAndThenAltered)
{
    // The saved view is read back off the GUI thread.
    const GuiThreadWatched watched;
    openDesigner(ViewDesign::initWithSQLHolder("SELECT ENAME FROM EMP", schema));
    EXPECT_EQ(designer->previewView()->previewChoicesFlag(), 0);
    QTabWidget *tabs = designer->majorTabView();
    ASSERT_GE(tabs->count(), 3);
    EXPECT_EQ(QueryBuildViewBase::tabIdentifier(tabs->widget(tabs->count() - 3)), "options");
    EXPECT_EQ(QueryBuildViewBase::tabIdentifier(tabs->widget(tabs->count() - 2)), "comment");
    EXPECT_EQ(QueryBuildViewBase::tabIdentifier(tabs->widget(tabs->count() - 1)), "preview");
    tabs->setCurrentIndex(tabs->count() - 1);
    EXPECT_EQ(designer->previewView()->textView()->string(),
              "CREATE VIEW \"SCOTT\".\"<view_name>\" AS SELECT ENAME FROM EMP");

    designer->saveNameAnswer = [] { return std::optional<QString>("EMP_NAMES"); };
    designer->setSqlEdited(true);
    EXPECT_TRUE(AutosaveController::defaultController()->isRegistered(designer))
        << "edited designers autosave";
    ASSERT_TRUE(save(false));
    EXPECT_FALSE(designer->isSqlEdited());
    EXPECT_FALSE(AutosaveController::defaultController()->isRegistered(designer));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM EMP_NAMES"), "1");
    ASSERT_TRUE(designer->savedViewEntity());
    EXPECT_EQ(designer->savedViewEntity()->name(), "EMP_NAMES");
    EXPECT_EQ(designer->entityName(), "EMP_NAMES");
    EXPECT_EQ(designer->previewView()->previewChoicesFlag(), 3);
    EXPECT_EQ(preview(1), "") << "nothing changed since the save";
    EXPECT_EQ(preview(2), "CREATE VIEW \"SCOTT\".\"<view_name>\" AS SELECT ENAME FROM EMP");

    // An unchanged view saves without a statement.
    designer->setSqlEdited(true);
    ASSERT_TRUE(save(false));
    EXPECT_EQ(designer->sqlForSaveStatementCount(), 0);
    EXPECT_FALSE(designer->isSqlEdited());

    // Options and comment: Save runs CREATE OR REPLACE, then the comment.
    designer->restrictQueryCheckButton()->setChecked(true);
    designer->restrictQueryMatrix()->button(2)->click();
    designer->constraintNameTextField()->setText("EMP_CHK");
    designer->commentTextView()->setPlainText("Names of O'Brien's staff");
    EXPECT_TRUE(designer->isSqlEdited());
    EXPECT_EQ(preview(1),
              "CREATE OR REPLACE VIEW \"SCOTT\".\"EMP_NAMES\" AS SELECT ENAME FROM EMP WITH CHECK "
              "OPTION CONSTRAINT \"EMP_CHK\"\n\nCOMMENT ON TABLE \"SCOTT\".\"EMP_NAMES\" IS 'Names of "
              "O''Brien''s staff'");
    EXPECT_EQ(designer->sqlForSaveStatementCount(), 2);
    ASSERT_TRUE(save(false));
    EXPECT_FALSE(designer->isSqlEdited());
    const std::shared_ptr<TAdmView> saved = designer->savedViewEntity();
    EXPECT_EQ(saved->queryOption(), 2);
    EXPECT_EQ(saved->constraintName(), "EMP_CHK");
    EXPECT_EQ(saved->comment(), "Names of O'Brien's staff");
    EXPECT_TRUE(designer->restrictQueryCheckButton()->isChecked()) << "the page shows the view as read back";
    EXPECT_EQ(designer->constraintNameTextField()->text(), "EMP_CHK");
}

// The Preview button opens its menu on a hold or a right click and previews on a short click.
TEST_F(ViewDesigner, ThePreviewButtonOpensItsMenuOnAHoldOrARightClick)
{
    openDesigner(ViewDesign::initWithSQLHolder("SELECT ENAME FROM EMP", schema));
    QTabWidget *results = designer->tabViewForSQLResult();
    const int before = results->count();
    ExpectHoldAndRightClickOpenTheMenuAndAClickRuns(
        designer->previewButton(), [&] { return designer->isRunningSQL() || results->count() > before; });
    RunEventsUntil([&] { return !designer->isRunningSQL() && !designer->isWorkerBusy(); }, 60000);
}

TEST_F(ViewDesigner, ServerRefusalsAreShownAndTheDesignerStaysEdited)
{
    sql("CREATE VIEW TAKEN AS SELECT EMPNO FROM EMP");
    schema->GetViews();
    auto existing =
        std::dynamic_pointer_cast<TAdmView>(std::static_pointer_cast<TAdmSchema>(schema)->findView("TAKEN"));
    ASSERT_TRUE(existing);
    openDesigner(new ViewDesign(existing));
    EXPECT_EQ(designer->sqlString(), "SELECT EMPNO FROM EMP") << "the definition read from the server";
    EXPECT_TRUE(designer->isEntityEqualTo(existing.get()));

    // Save As under the existing name: no OR REPLACE, so the server refuses.
    designer->saveNameAnswer = [] { return std::optional<QString>("TAKEN"); };
    designer->setSQLEditorString("SELECT ENAME FROM EMP");
    designer->setSqlEdited(true);
    EXPECT_FALSE(save(true));
    QApplication::processEvents();
    QMessageBox *refusal = sheet("saveErrorAlert");
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->informativeText().contains("ORA-00955")) << refusal->informativeText().toStdString();
    EXPECT_TRUE(designer->isSqlEdited());
    closeSheets();

    // A missing table: the view stays as it was.
    designer->setSQLEditorString("SELECT X FROM NOWHERE");
    EXPECT_FALSE(save(false));
    QApplication::processEvents();
    ASSERT_TRUE(sheet("saveErrorAlert"));
    EXPECT_TRUE(sheet("saveErrorAlert")->informativeText().contains("ORA-00942"));
    EXPECT_TRUE(designer->isSqlEdited());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAKEN"), "1");
    closeSheets();

    // A preview that is not a SELECT runs nothing.
    designer->setSQLEditorString("DELETE FROM EMP");
    designer->action_preview(2000);
    QApplication::processEvents();
    QMessageBox *notSelect = sheet("previewRefusedAlert");
    ASSERT_TRUE(notSelect);
    EXPECT_EQ(notSelect->informativeText(), Localized("selectqueryisexpected"));
    RunEventsUntil([&] { return !designer->isRunningSQL() && !designer->isWorkerBusy(); }, 10000);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM EMP"), "1");
}

// A forced view the server takes but keeps invalid is saved, and the user is told it is invalid with the
// server's word; a forced view that compiles saves without a word.
TEST_F(ViewDesigner, AForcedViewSavedInvalidIsSaidToBeInvalid)
{
    const struct
    {
        const char *name;
        const char *query;
        const char *status;
        bool warned;
    } rows[] = {
        {"LOST", "SELECT X FROM NOWHERE", "INVALID", true},
        {"FOUND", "SELECT ENAME FROM EMP", "VALID", false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        openDesigner(ViewDesign::initWithSQLHolder(r.query, schema));
        designer->forceOnCreateCheckButton()->setChecked(true);
        designer->saveNameAnswer = [&r] { return std::optional<QString>(r.name); };
        designer->setSqlEdited(true);
        auto *saveAs = designer->view()->findChild<QToolButton *>("saveas");
        ASSERT_TRUE(saveAs);
        saveAs->click();
        ASSERT_TRUE(RunEventsUntil([&] { return !designer->isSqlEdited(); }, 60000)) << "saved";
        QApplication::processEvents();
        EXPECT_EQ(scalar(QString("SELECT STATUS FROM USER_OBJECTS WHERE OBJECT_NAME = '%1'").arg(r.name)),
                  r.status);
        QMessageBox *told = sheet("savedInvalidAlert");
        EXPECT_EQ(told != nullptr, r.warned);
        if (told) {
            EXPECT_TRUE(told->informativeText().contains(Localized("viewsavedinvalid")));
            EXPECT_TRUE(told->informativeText().contains("ORA-24344"))
                << told->informativeText().toStdString();
        }
        EXPECT_FALSE(sheet("saveErrorAlert"));
        closeSheets();
        designer->tabWillClose();
        delete designer;
        designer = nullptr;
        delete host->layout();
    }
}

TEST_F(ViewDesigner, EmptyNamesAreRefusedAndAskedAgain)
{
    openDesigner(ViewDesign::initWithSQLHolder("SELECT SAL FROM EMP", schema));
    QStringList answers{"", "SALARIES"};
    designer->saveNameAnswer = [&answers]() -> std::optional<QString> {
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    };
    QStringList refusals;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&refusals] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != "nameRefusedAlert")
            return;
        refusals << box->informativeText();
        for (QAbstractButton *button : box->buttons())
            if (button->text() == Localized("ok"))
                button->click();
    });
    poll.start(10);
    designer->setSqlEdited(true);
    ASSERT_TRUE(save(false));
    EXPECT_EQ(refusals, QStringList{Localized("viewnameempty")}) << "the sheet says what was checked";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SALARIES"), "1");
}

TEST_F(ViewDesigner, RestrictionsAndForceAreWrittenAsTheServerReadsThem)
{
    openDesigner(ViewDesign::initWithSQLHolder("SELECT ENAME FROM EMP", schema));
    const struct
    {
        const char *name;
        int option;
        const char *constraint;
        bool force;
        const char *create;
    } rows[] = {
        {"no restriction", 0, "IGNORED", false, "CREATE VIEW \"SCOTT\".\"V\" AS SELECT ENAME FROM EMP"},
        {"read only", 1, "", false, "CREATE VIEW \"SCOTT\".\"V\" AS SELECT ENAME FROM EMP WITH READ ONLY"},
        {"check option without a name", 2, "", false,
         "CREATE VIEW \"SCOTT\".\"V\" AS SELECT ENAME FROM EMP WITH CHECK OPTION"},
        {"forced, lower-case constraint", 2, "chk", true,
         "CREATE FORCE VIEW \"SCOTT\".\"V\" AS SELECT ENAME FROM EMP WITH CHECK OPTION CONSTRAINT \"chk\""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        designer->restrictQueryCheckButton()->setChecked(r.option != 0);
        if (r.option)
            designer->restrictQueryMatrix()->button(r.option)->click();
        designer->constraintNameTextField()->setText(r.constraint);
        designer->forceOnCreateCheckButton()->setChecked(r.force);
        EXPECT_EQ(designer->generateCreateViewSQLWithViewName("V"), r.create);
        EXPECT_EQ(designer->sqlForSaveStatementCount(), 1);
    }
}

// Recovery reopens a view designer with the restored text, marked edited: the named view's, or a new
// view's; a view that is gone or a file that is not there opens nothing.
TEST_F(ViewDesigner, RecoveryReopensTheViewWithTheRestoredTextMarkedEdited)
{
    sql("CREATE VIEW V1 AS SELECT EMPNO FROM EMP");
    TAdmServer::servers() << server;
    const auto forget = qScopeGuard([this] { TAdmServer::servers().removeAll(server); });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case
    {
        QString name;
        bool writeFile;
        bool opens;
    };
    const Case cases[] = {
        {"V1", true, true},
        {"", true, true},
        {"GONE", true, false},
        {"V1", false, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString path = folder.filePath(QString("recovered %1.sql").arg(++n));
        const QString text = QString("SELECT ENAME FROM EMP -- %1").arg(n);
        if (c.writeFile) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        }
        const QVariantMap info = AutosaveInfoForHolder(schema.get(), c.name, "ViewDesign");
        QObject *made = ViewDesign::recoveryWithPath(path, info, AutosaveRecoveryHost::defaultHost());
        auto *reopened = qobject_cast<ViewDesign *>(made);
        EXPECT_EQ(reopened != nullptr, c.opens) << c.name.toStdString() << " " << c.writeFile;
        if (!reopened)
            continue;
        EXPECT_EQ(reopened->sqlString(), text);
        EXPECT_TRUE(reopened->isSqlEdited());
        EXPECT_EQ(reopened->entityName(), c.name);
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (item->identifier() == reopened) {
                reopened->setSqlEdited(false);
                item->tabView()->tabControl()->closeTab(item);
            }
    }
}

// The designer on a slow server: its save runs on the designer's connection off the GUI thread, the
// window answering meanwhile; a second save asked meanwhile starts nothing, and a close waits for the
// save's end, so the server holds the whole view with its comment.
class ViewDesignerOnSlowServer : public ViewDesigner
{
protected:
    std::vector<std::string> serverOptions() const override { return {"--fault-control"}; }
    void TearDown() override
    {
        SlowStatements(*process(), "", 0);
        ViewDesigner::TearDown();
    }
};

TEST_F(ViewDesignerOnSlowServer, TheSaveRunsWhileTheWindowAnswersAndACloseWaitsForIt)
{
    openDesigner(ViewDesign::initWithSQLHolder("SELECT ENAME FROM EMP", schema));
    designer->saveNameAnswer = [] { return std::optional<QString>("SLOW_NAMES"); };
    designer->commentTextView()->setPlainText("Slow names");
    designer->setSqlEdited(true);
    SlowStatements(*process(), "CREATE VIEW", 1500);
    LoopTurnsWhile saving([&] { return designer->isSaving(); });
    std::optional<bool> saved;
    ASSERT_TRUE(designer->saveAsNew(false, [&saved](bool answer) { saved = answer; }));
    EXPECT_TRUE(designer->isProcessing()) << "Save came back before its statements ran";
    EXPECT_FALSE(designer->saveAsNew(false)) << "a second save while the first runs";
    EXPECT_FALSE(designer->tabShouldClose(nullptr)) << "the tab stays until its save ended";
    EXPECT_TRUE(RunEventsUntil([&] { return saved.has_value(); }, 60000)) << "the save to end";
    EXPECT_TRUE(saved.value_or(false));
    EXPECT_GE(saving.turns(), 3) << "the loop turned while the server was slow";
    EXPECT_EQ(SlowStatements(*process(), "", 0), 1) << "the CREATE was the slow statement";
    EXPECT_FALSE(designer->isSqlEdited());
    EXPECT_EQ(designer->entityName(), "SLOW_NAMES");
    EXPECT_EQ(scalar("SELECT COMMENTS FROM SYS.ALL_TAB_COMMENTS WHERE TABLE_NAME = 'SLOW_NAMES'"),
              "Slow names")
        << "the comment after the view: the whole save ran";
}

// The server is lost while the designer reads the saved view again (the delay switch holds that read,
// the server is killed): the designer takes the view as the Save sent it, never the listed one an older
// read filled, so a removed comment stays removed on the page and, once the server is back, the next
// Save sends the user's next change without putting the comment back.
TEST_F(ViewDesignerOnSlowServer, AReloadThatFailsKeepsTheViewAsSavedForTheNextSave)
{
    openDesigner(ViewDesign::initWithSQLHolder("SELECT ENAME FROM EMP", schema));
    designer->saveNameAnswer = [] { return std::optional<QString>("EMP_NAMES"); };
    designer->commentTextView()->setPlainText("Names");
    designer->setSqlEdited(true);
    ASSERT_TRUE(save(false));
    ASSERT_EQ(designer->savedViewEntity()->comment(), "Names");

    designer->commentTextView()->setPlainText("");
    EXPECT_EQ(preview(1),
              "CREATE OR REPLACE VIEW \"SCOTT\".\"EMP_NAMES\" AS SELECT ENAME FROM EMP\n\nCOMMENT ON "
              "TABLE \"SCOTT\".\"EMP_NAMES\" IS ''");
    standin::StatementDelay held;
    held.milliseconds = 60000;
    held.text = "SYS.ALL_VIEWS V";
    ASSERT_EQ(process()->setFaults({}, held), 0);
    const int port = process()->port();
    // The reload waits in an event loop of its own: the kill comes from a timer, once the read is held.
    int struck = 0;
    QStringList told;
    QTimer killer;
    QObject::connect(&killer, &QTimer::timeout, [&] {
        // The schema's list tells its failed read in a box of its own.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            told << box->text() + " " + box->informativeText();
            box->done(0);
        }
        if (struck > 0)
            return;
        struck += std::max(process()->setFaults({}, held), 0);
        if (struck > 0)
            process()->kill();
    });
    killer.start(10);
    ASSERT_TRUE(save(false));
    killer.stop();
    ASSERT_GT(struck, 0) << "the reload's read was held";
    EXPECT_LE(told.size(), 1) << told.join("\n").toStdString();
    EXPECT_EQ(designer->commentTextView()->toPlainText(), "") << "the page shows the view as saved";
    EXPECT_EQ(preview(1), "") << "nothing changed since the save";

    ASSERT_TRUE(process()->start(port));
    // Read on a session of its own: the test's one met the loss.
    const auto comments = [&] {
        const std::shared_ptr<TAdmServer_oracle> reader = newServerObject();
        if (!reader->Activate())
            return QString("no session");
        std::unique_ptr<SQLResult> result = reader->sqlConnection()->queryString(
            "SELECT COUNT(*) FROM SYS.ALL_TAB_COMMENTS WHERE TABLE_NAME = 'EMP_NAMES' AND COMMENTS IS NOT NULL");
        const QVariantList row = result ? result->fetchRowAsArray().toList() : QVariantList();
        return row.isEmpty() ? reader->sqlConnection()->getLastErrorMessage() : row.first().toString();
    };
    EXPECT_EQ(comments(), "0");
    designer->restrictQueryCheckButton()->setChecked(true);
    designer->restrictQueryMatrix()->button(1)->click();
    EXPECT_EQ(preview(1),
              "CREATE OR REPLACE VIEW \"SCOTT\".\"EMP_NAMES\" AS SELECT ENAME FROM EMP WITH READ ONLY");
    ASSERT_TRUE(save(false));
    EXPECT_EQ(comments(), "0") << "the removed comment stays removed";
}

// The read of a listed view is cut as its designer opens (the fault switch on that read's own statement):
// the designer says the view could not be read, never showing an empty view as the server's.
TEST_F(ViewDesignerOnSlowServer, AViewWhoseReadIsCutAsItOpensIsSaidNotShownEmpty)
{
    sql("CREATE VIEW CUT_NAMES AS SELECT ENAME FROM EMP");
    schema->GetViews();
    auto existing = std::dynamic_pointer_cast<TAdmView>(
        std::static_pointer_cast<TAdmSchema>(schema)->findView("CUT_NAMES"));
    ASSERT_TRUE(existing);
    standin::FaultSwitches cut;
    cut.dropAfterFetches = 0;
    cut.fetchText = "SYS.ALL_VIEWS V";
    cut.fetchFailCode = 1555;
    ASSERT_EQ(process()->setFaults(cut), 0);
    openDesigner(new ViewDesign(existing));
    EXPECT_EQ(process()->setFaults({}), 1) << "the view's read was cut";
    ASSERT_TRUE(RunEventsUntil([&] { return sheet("viewReadAlert") != nullptr; }, 10000))
        << "the cut is told";
    EXPECT_TRUE(sheet("viewReadAlert")->informativeText().contains("ORA-01555"))
        << sheet("viewReadAlert")->informativeText().toStdString();
    EXPECT_TRUE(sheet("viewReadAlert")->informativeText().contains("CUT_NAMES"));
    closeSheets();
}

} // namespace
