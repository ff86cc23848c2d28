// The materialized view designer in the program on the stand-in: New Materialized View with a query
// and a comment saved as two requests, a name in use refused before anything runs, the list showing
// the view and its rows opening in the table data window, an unchanged Save sending nothing, the
// refresh schedule following the mode, and the controls of an 8.0.6 server. With
// KORVANE_SCREENSHOT_DIR set, pictures of the advanced and comment pages are saved there.
#include "DesignersOnDemo.h"
#include "ModelFixtures.h"

#include "designers/common/PhysicalAttributes.h"
#include "designers/objects/MaterializedViewDesign.h"
#include "mainwindow/KorvaneMainResources.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "query/editor/KRVQueryEditor.h"
#include "support/SentStatementLog.h"
#include "tests/grid/GridLookups.h"

#include "support/GuiThreadWatched.h"
#include "ui/dialogs/KRVDatePickerPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

class MaterializedViewDesignerOnDemo : public DesignersOnDemo
{
protected:
    QStringList beforeStart() const override
    {
        return {"CREATE MATERIALIZED VIEW MV_EMP AS SELECT EMPNO, ENAME FROM EMP"};
    }
    void TearDown() override
    {
        stopLogging();
        for (MaterializedViewDesign *designer : openTabs<MaterializedViewDesign>())
            designer->setSqlEdited(false);
        DesignersOnDemo::TearDown();
    }
    MaterializedViewDesign *newView()
    {
        listKind(56);
        if (!main->PerformNamedAction("NewMaterializedView:", nullptr))
            return nullptr;
        const QList<MaterializedViewDesign *> designers = openTabs<MaterializedViewDesign>();
        return designers.size() == 1 ? designers.first() : nullptr;
    }
    // Design on a listed view, as the list's menu runs it: the one designer tab that opens.
    MaterializedViewDesign *designListed(const QString &name)
    {
        listKind(56);
        selectListed(name);
        main->PerformNamedAction("DesignMaterializedView:", nullptr);
        const QList<MaterializedViewDesign *> designers = openTabs<MaterializedViewDesign>();
        return designers.size() == 1 && designers.first()->savedMaterializedView() ? designers.first()
                                                                                   : nullptr;
    }
    static void showPage(MaterializedViewDesign *designer, QWidget *page)
    {
        designer->majorTabView()->setCurrentWidget(page);
        QCoreApplication::processEvents();
    }
    static QString previewText(MaterializedViewDesign *designer)
    {
        showPage(designer, designer->previewView());
        return designer->previewView()->textView()->string();
    }
    // Chooses an item as the user does, which runs the list's action.
    static void choose(QComboBox *box, const QString &title)
    {
        const int at = box->findText(title);
        ASSERT_GE(at, 0) << title.toStdString();
        box->setCurrentIndex(at);
        emit box->activated(at);
    }
    // The statements that change the schema, sent from here on.
    void startLogging() { m_log.start("mview-statements.log"); }
    void stopLogging() { m_log.stop(); }
    QStringList sentChanges() const
    {
        return m_log.sentStartingWith({"CREATE ", "ALTER ", "DROP ", "COMMENT "});
    }
    // Answers the name refusal the next time it shows; counts how often it did.
    void answerNameRefusal(int *shown)
    {
        QTimer::singleShot(0, [this, shown] {
            auto *alert = main->window()->findChild<QMessageBox *>("nameRefusedAlert");
            if (!alert) {
                answerNameRefusal(shown);
                return;
            }
            ++*shown;
            EXPECT_EQ(alert->informativeText(), Localized("viewnameinvalid"));
            alert->button(QMessageBox::Ok) ? alert->button(QMessageBox::Ok)->click() : alert->done(1);
            for (QAbstractButton *button : alert->buttons())
                if (button->text() == Localized("ok"))
                    button->click();
        });
    }

    SentStatementLog m_log;
};

TEST_F(MaterializedViewDesignerOnDemo, ANewViewWithACommentIsCreatedThenCommentedAndItsRowsOpen)
{
    // The saved view is read back off the GUI thread.
    const GuiThreadWatched watched;
    EXPECT_TRUE(DesignerRegistry::shared().holds("MaterializedViewDesign"));
    MaterializedViewDesign *designer = newView();
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(designer->view()->window(), main->window());
    ASSERT_TRUE(designer->advancedPage());
    EXPECT_GE(designer->tablespacePopUpButton()->findText("USERS"), 0);
    designer->editor()->setString("SELECT EMPNO, ENAME, SAL FROM EMP");
    EXPECT_TRUE(designer->isSqlEdited());
    showPage(designer, designer->commentTextView()->parentWidget());
    designer->commentTextView()->setPlainText("salaries, nightly");
    saveScreenshot(main->window(), "mview-comment");
    showPage(designer, designer->advancedPage());
    saveScreenshot(main->window(), "mview-advanced");
    EXPECT_EQ(previewText(designer).toStdString(),
              "CREATE MATERIALIZED VIEW \"DEMO\".\"<view_name>\" USING INDEX DISABLE QUERY REWRITE AS SELECT "
              "EMPNO, ENAME, SAL FROM EMP\n\nCOMMENT ON MATERIALIZED VIEW \"DEMO\".\"<view_name>\" IS "
              "'salaries, nightly';");

    // A name another view has is refused before anything runs; the box asks again.
    startLogging();
    QStringList answers{"MV_EMP", "MV_SAL"};
    designer->saveNameAnswer = [&answers]() -> std::optional<QString> {
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    };
    int refused = 0;
    answerNameRefusal(&refused);
    designer->action_save(1001);
    ASSERT_TRUE(RunEventsUntil([&] { return !designer->isSaving(); }, 60000)) << "the save to end";
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(answers.isEmpty());
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(
        sentChanges(),
        QStringList({"CREATE MATERIALIZED VIEW \"DEMO\".\"MV_SAL\" USING INDEX DISABLE QUERY REWRITE AS "
                     "SELECT EMPNO, ENAME, SAL FROM EMP",
                     "COMMENT ON MATERIALIZED VIEW \"DEMO\".\"MV_SAL\" IS 'salaries, nightly'"}));
    stopLogging();
    EXPECT_FALSE(designer->isSqlEdited());
    EXPECT_EQ(designer->tabTitle(), "MV_SAL (Design) @DEMO (KORVANE_DEMO)");
    ASSERT_TRUE(designer->savedMaterializedView());
    EXPECT_EQ(designer->savedMaterializedView()->comment(), "salaries, nightly");

    // Saved unchanged: nothing is sent and the mark stays off.
    startLogging();
    designer->setSqlEdited(true);
    designer->action_save(1001);
    ASSERT_TRUE(RunEventsUntil([&] { return !designer->isSaving(); }, 60000)) << "the save to end";
    EXPECT_TRUE(sentChanges().isEmpty()) << sentChanges().join('|').toStdString();
    EXPECT_FALSE(designer->isSqlEdited());
    stopLogging();

    // The list shows it; a double click opens its rows.
    listKind(56);
    ASSERT_TRUE(listed().contains("MV_SAL")) << listed().join(',').toStdString();
    TableView *data = doubleClickListed("MV_SAL");
    ASSERT_TRUE(data) << "a data tab opened";
    ASSERT_TRUE(data->datasetView());
    EXPECT_EQ(GridRowCount(data->datasetView()), 6);

    // Design on the listed view brings this tab forward.
    main->PerformNamedAction("DesignMaterializedView:", nullptr);
    EXPECT_EQ(openTabs<MaterializedViewDesign>().size(), 1);
}

TEST_F(MaterializedViewDesignerOnDemo, TheScheduleIsKeptOnlyForAutomaticRefresh)
{
    MaterializedViewDesign *designer = newView();
    ASSERT_TRUE(designer);
    designer->editor()->setString("SELECT EMPNO FROM EMP");
    showPage(designer, designer->advancedPage());
    EXPECT_FALSE(designer->refreshStartWithTextField()->isEnabled());
    choose(designer->refreshWhenPopUpButton(), "AUTOMATIC");
    EXPECT_TRUE(designer->refreshStartWithTextField()->isEnabled());
    EXPECT_TRUE(designer->refreshStartWithPickerButton()->isEnabled());
    // The picker writes the chosen date as a date literal.
    designer->refreshStartWithPickerButton()->click();
    KRVDatePickerPanel *panel = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<KRVDatePickerPanel *>(window); found && found->isVisible())
            panel = found;
    ASSERT_TRUE(panel);
    panel->textualDatePicker()->setDateTime(QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));
    panel->okButton()->click();
    EXPECT_EQ(designer->refreshStartWithTextField()->text(),
              "TO_DATE('2030-01-02 03:04:05', 'YYYY-MM-DD HH24:MI:SS')");
    designer->refreshStartWithTextField()->setText("SYSDATE");
    designer->refreshNextTextField()->setText("SYSDATE + 1");
    choose(designer->refreshMethodPopUpButton(), "COMPLETE");
    EXPECT_TRUE(previewText(designer).contains("REFRESH START WITH SYSDATE NEXT SYSDATE + 1 COMPLETE"))
        << previewText(designer).toStdString();
    showPage(designer, designer->advancedPage());
    choose(designer->refreshWhenPopUpButton(), "DEMAND");
    EXPECT_FALSE(designer->refreshStartWithTextField()->isEnabled());
    EXPECT_EQ(designer->refreshStartWithTextField()->text(), "");
    EXPECT_EQ(designer->refreshNextTextField()->text(), "");
    EXPECT_TRUE(previewText(designer).contains("REFRESH ON DEMAND COMPLETE DISABLE"))
        << previewText(designer).toStdString();

    // The prebuilt option follows the build; the degree field the parallel list.
    showPage(designer, designer->advancedPage());
    EXPECT_FALSE(designer->prebuiltOptionPopUpButton()->isEnabled());
    choose(designer->buildTypePopUpButton(), "PREBUILT");
    EXPECT_TRUE(designer->prebuiltOptionPopUpButton()->isEnabled());
    choose(designer->parallelPopUpButton(), "PARALLEL");
    EXPECT_TRUE(designer->withDegreeTextField()->isEnabled());
    designer->withDegreeTextField()->setText("3");
    choose(designer->buildTypePopUpButton(), "IMMEDIATE");
    EXPECT_TRUE(previewText(designer).contains(" PARALLEL 3 BUILD IMMEDIATE"))
        << previewText(designer).toStdString();

    // Edited, it takes part in autosave; its tab closed without saving, it leaves.
    EXPECT_TRUE(AutosaveController::defaultController()->isRegistered(designer));
    TabControlViewManager::sharedInstance()->selectMainTab();
    designer->performCloseTab();
    QCoreApplication::processEvents();
    auto *question = main->window()->findChild<QMessageBox *>("closeAlert");
    ASSERT_TRUE(question && question->isVisible()) << "a never-saved designer asks before its text goes";
    for (QAbstractButton *button : question->buttons())
        if (button->text() == Localized("donotsave"))
            button->click();
    RunEventsUntil([&] { return openTabs<MaterializedViewDesign>().isEmpty(); }, 5000);
    EXPECT_TRUE(openTabs<MaterializedViewDesign>().isEmpty());
    EXPECT_FALSE(AutosaveController::defaultController()->isRegistered(designer));
}

// The degree field shows what the statement takes: "3x" stayed on screen while the statement said
// PARALLEL with no degree.
TEST_F(MaterializedViewDesignerOnDemo, TheDegreeFieldShowsWhatTheStatementTakes)
{
    MaterializedViewDesign *designer = newView();
    ASSERT_TRUE(designer);
    designer->editor()->setString("SELECT EMPNO FROM EMP");
    showPage(designer, designer->advancedPage());
    choose(designer->parallelPopUpButton(), "PARALLEL");
    ASSERT_TRUE(designer->withDegreeTextField()->isEnabled());
    QTest::keyClicks(designer->withDegreeTextField(), "3x");
    EXPECT_EQ(designer->withDegreeTextField()->text(), QString("3"));
    EXPECT_TRUE(previewText(designer).contains(" PARALLEL 3 ")) << previewText(designer).toStdString();
}

// Views of the three degrees the server lists: 1 (made without a clause), DEFAULT (a bare PARALLEL)
// and 4.
class MaterializedViewDegreesOnDemo : public MaterializedViewDesignerOnDemo
{
protected:
    QStringList beforeStart() const override
    {
        return {"CREATE MATERIALIZED VIEW MV_ONE AS SELECT EMPNO FROM EMP",
                "CREATE MATERIALIZED VIEW MV_DEF PARALLEL AS SELECT EMPNO FROM EMP",
                "CREATE MATERIALIZED VIEW MV_FOUR PARALLEL 4 AS SELECT EMPNO FROM EMP"};
    }
    // The advanced page's parallel list and degree field, as shown.
    std::pair<QString, QString> shownDegree(MaterializedViewDesign *designer)
    {
        showPage(designer, designer->advancedPage());
        return {designer->parallelPopUpButton()->currentText(), designer->withDegreeTextField()->text()};
    }
    void closeDesigner(MaterializedViewDesign *designer)
    {
        designer->setSqlEdited(false);
        designer->performCloseTab();
        RunEventsUntil([&] { return openTabs<MaterializedViewDesign>().isEmpty(); }, 5000);
        ASSERT_TRUE(openTabs<MaterializedViewDesign>().isEmpty());
    }
};

// A view created again keeps the parallelism the server gave it: degree 1 (none) was written as a
// bare PARALLEL (the server's default degree) and DEFAULT as NOPARALLEL. An in-place change leaves
// the degree alone; the saved view opens again as it was.
TEST_F(MaterializedViewDegreesOnDemo, AViewCreatedAgainKeepsItsParallelism)
{
    const GuiThreadWatched watched;
    const struct
    {
        const char *name, *title, *field, *clause;
    } rows[] = {
        {"MV_ONE", "NOPARALLEL", "0", " NOPARALLEL LOGGING "},
        {"MV_DEF", "PARALLEL", "", " PARALLEL LOGGING "},
        {"MV_FOUR", "PARALLEL", "4", " PARALLEL 4 LOGGING "},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        MaterializedViewDesign *designer = designListed(row.name);
        ASSERT_TRUE(designer);
        const std::pair<QString, QString> shown{row.title, row.field};
        EXPECT_EQ(shownDegree(designer), shown);

        QCheckBox *rewrite = designer->queryRewriteCheckButton();
        const bool rewriting = rewrite->isChecked();
        QTest::mouseClick(rewrite, Qt::LeftButton, {}, QPoint(8, rewrite->height() / 2)); // on its box
        ASSERT_NE(rewrite->isChecked(), rewriting);
        const QString altered = previewText(designer);
        EXPECT_TRUE(altered.startsWith("ALTER MATERIALIZED VIEW") && !altered.contains("PARALLEL"))
            << altered.toStdString();

        showPage(designer, designer->advancedPage());
        designer->editor()->setString("SELECT EMPNO, ENAME FROM EMP");
        const QString recreated = previewText(designer);
        EXPECT_TRUE(recreated.startsWith("DROP MATERIALIZED VIEW") && recreated.contains(row.clause))
            << recreated.toStdString();
        startLogging();
        designer->action_save(1001);
        ASSERT_TRUE(RunEventsUntil([&] { return !designer->isSaving(); }, 60000)) << "the save to end";
        ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
        const QStringList sent = sentChanges();
        ASSERT_EQ(sent.size(), 2) << sent.join('|').toStdString();
        EXPECT_TRUE(sent[1].startsWith("CREATE MATERIALIZED VIEW") && sent[1].contains(row.clause))
            << sent[1].toStdString();
        stopLogging();
        closeDesigner(designer);

        designer = designListed(row.name);
        ASSERT_TRUE(designer);
        EXPECT_EQ(shownDegree(designer), shown) << "as the server lists the view created again";
        closeDesigner(designer);
    }
}

// Typing in the query and switching page before the completion list's delay ran out: the list
// stays with the query page instead of opening over the page now shown.
TEST_F(MaterializedViewDesignerOnDemo, TheCompletionListStaysWithTheQueryPage)
{
    MaterializedViewDesign *designer = newView();
    ASSERT_TRUE(designer);
    KRVQueryEditor *editor = designer->editor();
    __KRVQueryEditorScintillaView *view = editor->scintillaView();
    const auto listOpen = [view] {
        return view->getGeneralProperty(QsciScintillaBase::SCI_AUTOCACTIVE) != 0;
    };
    const auto settled = [view, editor] {
        return !view->hasPendingAutoComplete() && !editor->isAskingEngineCandidates();
    };
    view->setFocus();
    QTest::keyClicks(view, "SELECT * FROM E");
    ASSERT_TRUE(RunEventsUntil(listOpen, 10000)) << "typing on the query page opens the list";
    QTest::keyClick(view, Qt::Key_Escape);
    ASSERT_FALSE(listOpen());

    QTest::keyClicks(view, " D");
    ASSERT_TRUE(view->hasPendingAutoComplete());
    QTabBar *bar = designer->majorTabView()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->tabRect(designer->majorTabView()->indexOf(designer->advancedPage())).center());
    ASSERT_EQ(designer->majorTabView()->currentWidget(), designer->advancedPage());
    // The delay runs out, the list's opening is queued, and it may ask the engine for names first.
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(RunEventsUntil(settled, 10000)) << step;
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(listOpen()) << "a list over the advanced page";
}

// A refused save shows the server's text and keeps the edits; after a DROP ran, the text says so and
// the next Save creates the view without dropping it again.
TEST_F(MaterializedViewDesignerOnDemo, ARefusalAfterTheDropSaysTheViewWasDroppedAndSaveCreatesItAgain)
{
    // The list read after a refusal runs off the GUI thread.
    const GuiThreadWatched watched;
    MaterializedViewDesign *designer = designListed("MV_EMP");
    ASSERT_TRUE(designer);
    designer->editor()->setString("SELECT EMPNO, NOPE FROM EMP");
    startLogging();
    designer->action_save(1001);
    ASSERT_TRUE(RunEventsUntil([&] { return !designer->isSaving(); }, 60000)) << "the save to end";
    ASSERT_TRUE(saveError());
    EXPECT_TRUE(saveErrorText().contains("ORA-00904")) << saveErrorText().toStdString();
    EXPECT_TRUE(saveErrorText().contains(Localized("mviewdroppedbeforeerror")));
    EXPECT_EQ(sentChanges().size(), 2);
    EXPECT_TRUE(designer->isSqlEdited());
    dismissSaveError();

    designer->editor()->setString("SELECT EMPNO, ENAME, JOB FROM EMP");
    startLogging();
    designer->action_save(1001);
    ASSERT_TRUE(RunEventsUntil([&] { return !designer->isSaving(); }, 60000)) << "the save to end";
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    const QStringList sent = sentChanges();
    ASSERT_EQ(sent.size(), 1) << sent.join('|').toStdString();
    EXPECT_TRUE(sent.first().startsWith("CREATE MATERIALIZED VIEW \"DEMO\".\"MV_EMP\""));
    EXPECT_FALSE(designer->isSqlEdited());
}

// Recovery trusts neither the record nor the file: each broken one opens nothing and deletes nothing.
// A view made without rollback segments, its comment alone changed: the unticked segment boxes
// asked for the default master segment in an extra ALTER.
TEST_F(MaterializedViewDesignerOnDemo, ACommentOnlyEditSendsOnlyTheComment)
{
    const GuiThreadWatched watched;
    MaterializedViewDesign *designer = designListed("MV_EMP");
    ASSERT_TRUE(designer);
    showPage(designer, designer->commentTextView()->parentWidget());
    designer->commentTextView()->setFocus();
    QTest::keyClicks(designer->commentTextView(), "kept");
    EXPECT_EQ(previewText(designer).toStdString(),
              "COMMENT ON MATERIALIZED VIEW \"DEMO\".\"MV_EMP\" IS 'kept';");
    startLogging();
    designer->action_save(1001);
    ASSERT_TRUE(RunEventsUntil([&] { return !designer->isSaving(); }, 60000)) << "the save to end";
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(sentChanges(), QStringList({"COMMENT ON MATERIALIZED VIEW \"DEMO\".\"MV_EMP\" IS 'kept'"}));
}

// Maintain's row movement items on a listed view: the server takes the clause (it answered ORA-00905)
// and the list, read again, shows the view's new state.
TEST_F(MaterializedViewDesignerOnDemo, RowMovementIsSwitchedFromTheMaintainMenu)
{
    const auto listedRowMovement = [this]() -> QString {
        if (!listed().contains("MV_EMP"))
            return "not listed";
        selectListed("MV_EMP");
        const QList<TAdmObjectPtr> rows = main->GetSelectedRowObjects();
        const auto view = std::dynamic_pointer_cast<TAdmMaterializedView_oracle>(rows.value(0));
        return view ? view->rowMovement() : QString("no view");
    };
    listKind(56);
    const struct
    {
        const char *action, *state;
    } steps[] = {{"MaterializedViewEnableRowMovement:", "ENABLED"},
                 {"MaterializedViewDisableRowMovement:", "DISABLED"}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.action);
        selectListed("MV_EMP");
        korvane::test::AlertCatcher alerts;
        startLogging();
        main->resources()->performAction(step.action, nullptr); // as the Maintain menu's item sends it
        EXPECT_TRUE(RunEventsUntil([&] { return listedRowMovement() == step.state; }, 60000))
            << listedRowMovement().toStdString() << " " << alerts.texts().join(' ').toStdString();
        EXPECT_TRUE(alerts.texts().isEmpty()) << alerts.texts().join(' ').toStdString();
        EXPECT_EQ(sentChanges().size(), 1) << sentChanges().join('|').toStdString();
        stopLogging();
    }
}

// The items of the listed view's Maintain submenu, as its row's right click shows them.
QStringList MaintainItemsOfTheCurrentRow(ColorOutlineView *list)
{
    const QPoint at = list->visualRect(list->currentIndex()).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &event);
    QMenu *menu = nullptr;
    if (!RunEventsUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); },
                        5000))
        return {"no menu"};
    QStringList items;
    for (QAction *item : menu->actions())
        if (item->text() == Localized("maintain") && item->menu())
            for (QAction *entry : item->menu()->actions())
                items << entry->text();
    menu->close();
    return items;
}

// Opening the designer reads the view's definition again; the row movement the list read must
// survive it, or Maintain offers to disable what is already disabled.
TEST_F(MaterializedViewDesignerOnDemo, TheMaintainMenuOffersTheViewsRowMovementToggleAfterTheDesignerOpened)
{
    const GuiThreadWatched watched;
    listKind(56);
    selectListed("MV_EMP");
    const QString enable = Localized("enablerowmovement"), disable = Localized("disablerowmovement");
    const QStringList before = MaintainItemsOfTheCurrentRow(main->majoroutlineview());
    ASSERT_TRUE(before.contains(enable)) << before.join('|').toStdString();
    ASSERT_FALSE(before.contains(disable));
    ASSERT_EQ(reopenListed<MaterializedViewDesign>("MV_EMP", false).size(), 1) << "Design opened";

    listKind(56);
    selectListed("MV_EMP");
    const QStringList after = MaintainItemsOfTheCurrentRow(main->majoroutlineview());
    EXPECT_TRUE(after.contains(enable)) << after.join('|').toStdString();
    EXPECT_FALSE(after.contains(disable)) << after.join('|').toStdString();
}

// The designer reads the definition into its own copy: the listed view's details (refresh mode and
// method, use of an index, updatable, compression), in the list's own words, stay as the list read
// them once the designer opened and closed, and an unchanged view gives no statement to send.
TEST_F(MaterializedViewDesignerOnDemo, TheListedDetailsStayAsTheListReadThemAfterTheDesigner)
{
    // Scheduled, its refresh mode is listed as on demand while the definition reads it as periodic.
    runAsDemo({"CREATE MATERIALIZED VIEW MV_NEXT REFRESH COMPLETE START WITH SYSDATE NEXT SYSDATE + 1 AS "
               "SELECT EMPNO FROM EMP"});
    const GuiThreadWatched watched;
    for (const char *name : {"MV_EMP", "MV_NEXT"}) {
        SCOPED_TRACE(name);
        listKind(56);
        const auto details = [this, name] {
            selectListed(name);
            const QList<TAdmObjectPtr> rows = main->GetSelectedRowObjects();
            const auto view = std::dynamic_pointer_cast<TAdmMaterializedView_oracle>(rows.value(0));
            QStringList shown;
            if (view) {
                const QStringList labels = view->getObjectLabels();
                const QVariantList values = view->getObjectValues();
                for (qsizetype i = 0; i < values.size(); ++i)
                    shown << labels.value(i) + "=" + values[i].toString();
            }
            return shown;
        };
        const QStringList before = details();
        ASSERT_FALSE(before.isEmpty());
        const QList<MaterializedViewDesign *> tabs = reopenListed<MaterializedViewDesign>(name, false);
        ASSERT_EQ(tabs.size(), 1) << "Design opened";
        MaterializedViewDesign *designer = tabs.first();
        EXPECT_TRUE(previewText(designer).trimmed().isEmpty()) << previewText(designer).toStdString();
        EXPECT_TRUE(designer->generateAlterSQL().trimmed().isEmpty())
            << designer->generateAlterSQL().toStdString();
        EXPECT_EQ(details(), before) << "while the designer is open";
        tabOf(designer)->tabView()->tabControl()->closeTab(tabOf(designer));
        ASSERT_TRUE(RunEventsUntil([&] { return openTabs<MaterializedViewDesign>().isEmpty(); }, 10000));
        EXPECT_EQ(details(), before) << "once it closed";
    }
}

TEST_F(MaterializedViewDesignerOnDemo, RecoveryOpensNothingForABrokenRecordOrFile)
{
    const QString folder = AutosaveFallbackFolder();
    const QString home = QString::fromStdString(korvane::test::TestHomePath());
    const QVariantMap good{{"connection", "KORVANE_DEMO"},
                           {"projectUUID", ""},
                           {"servertype", "oracle"},
                           {"schema", "DEMO"},
                           {"name", "MV_EMP"},
                           {"type", "MaterializedViewDesign"}};
    const auto with = [&good](const char *key, const QString &value) {
        QVariantMap info = good;
        info.insert(key, value);
        return info;
    };
    enum Content { Text, NoFile, Folder, BadUtf8 };
    const struct
    {
        const char *name;
        QVariantMap info;
        QString path;
        Content content;
        bool opens;
    } rows[] = {
        {"a sound record", good, AutosaveCandidatePath(folder, "MV_EMP", 0), Text, true},
        {"another server type", with("servertype", "mysql"), AutosaveCandidatePath(folder, "MV_EMP", 1), Text,
         false},
        {"no such connection", with("connection", "NOPE"), AutosaveCandidatePath(folder, "MV_EMP", 2), Text,
         false},
        {"no such schema", with("schema", "NOPE"), AutosaveCandidatePath(folder, "MV_EMP", 3), Text, false},
        {"no such view", with("name", "MV_GONE"), AutosaveCandidatePath(folder, "MV_GONE", 0), Text, false},
        {"no file", good, AutosaveCandidatePath(folder, "MV_EMP", 4), NoFile, false},
        {"a folder in place of the file", good, AutosaveCandidatePath(folder, "MV_EMP", 5), Folder, false},
        {"bytes that are no UTF-8", good, AutosaveCandidatePath(folder, "MV_EMP", 6), BadUtf8, false},
        {"a file outside the query folders", good, home + "/elsewhere/MV_EMP (Autosaved)", Text, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QDir().mkpath(QFileInfo(row.path).absolutePath());
        if (row.content == Folder) {
            QDir().mkpath(row.path);
        } else if (row.content != NoFile) {
            QFile file(row.path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(row.content == BadUtf8 ? QByteArray("SELECT '\xff\xfe' FROM DUAL")
                                              : QByteArray("SELECT EMPNO FROM EMP -- recovered"));
        }
        QObject *editor =
            MaterializedViewDesign::recoveryWithPath(row.path, row.info, AutosaveRecoveryHost::defaultHost());
        auto *designer = qobject_cast<MaterializedViewDesign *>(editor);
        EXPECT_EQ(designer != nullptr, row.opens);
        if (designer) {
            EXPECT_EQ(designer->sqlString(), "SELECT EMPNO FROM EMP -- recovered");
            EXPECT_TRUE(designer->isSqlEdited());
            EXPECT_EQ(designer->savedMaterializedView()->name(), "MV_EMP");
            designer->setSqlEdited(false);
            designer->performCloseTab();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(QFileInfo::exists(row.path), row.content != NoFile) << "nothing is deleted";
    }
}

// The storage sheets edit the working copy; opening one marks the designer edited, cancelled or not.
TEST_F(MaterializedViewDesignerOnDemo, ThePhysicalAttributesSheetWritesTheContainersStorage)
{
    MaterializedViewDesign *designer = newView();
    ASSERT_TRUE(designer);
    designer->editor()->setString("SELECT EMPNO FROM EMP");
    designer->setSqlEdited(false);
    showPage(designer, designer->advancedPage());
    designer->physicalAttrButton()->click();
    auto *sheet = designer->view()->findChild<PhysicalAttributes *>("physicalAttributesSheet");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(designer->isSqlEdited());
    auto *pctFree = qobject_cast<QLineEdit *>(sheet->control(kPAPctFree));
    pctFree->selectAll();
    QTest::keyClicks(pctFree, "25");
    sheet->findChild<QPushButton *>("OKButton")->click();
    EXPECT_TRUE(
        previewText(designer).startsWith("CREATE MATERIALIZED VIEW \"DEMO\".\"<view_name>\" PCTFREE 25 "))
        << previewText(designer).toStdString();

    // The File menu's New opens another, empty designer on the schema.
    designer->action_new();
    ASSERT_EQ(openTabs<MaterializedViewDesign>().size(), 2);
    EXPECT_TRUE(openTabs<MaterializedViewDesign>().last()->materializedView()->name().isEmpty());
}

template <const char *Banner> class MaterializedViewDesignerOnRelease : public MaterializedViewDesignerOnDemo
{
protected:
    QStringList beforeStart() const override { return {}; }
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = MaterializedViewDesignerOnDemo::serverArgs();
        args.insert(args.end(), {"--banner", Banner});
        return args;
    }
};
constexpr char kRelease806[] = "Oracle8 Enterprise Edition Release 8.0.6.0.0 - Production";
using MaterializedViewDesignerOn806 = MaterializedViewDesignerOnRelease<kRelease806>;

TEST_F(MaterializedViewDesignerOn806, TheRefreshListHoldsOnlyAutomaticAndTheBuildControlsAreHidden)
{
    MaterializedViewDesign *designer = newView();
    ASSERT_TRUE(designer);
    QStringList modes;
    for (int i = 0; i < designer->refreshWhenPopUpButton()->count(); ++i)
        modes << designer->refreshWhenPopUpButton()->itemText(i);
    EXPECT_EQ(modes, QStringList({"", "AUTOMATIC"}));
    QWidget *page = designer->advancedPage();
    EXPECT_FALSE(designer->buildTypePopUpButton()->isVisibleTo(page));
    EXPECT_FALSE(designer->prebuiltOptionPopUpButton()->isVisibleTo(page));
    EXPECT_FALSE(designer->queryRewriteCheckButton()->isVisibleTo(page));
    EXPECT_FALSE(designer->compressPopUpButton()->isVisibleTo(page));
    EXPECT_FALSE(designer->constraintPopUpButton()->isVisibleTo(page));
    EXPECT_TRUE(designer->parallelPopUpButton()->isVisibleTo(page));
    designer->editor()->setString("SELECT EMPNO FROM EMP");
    EXPECT_EQ(previewText(designer).toStdString(),
              "CREATE SNAPSHOT \"DEMO\".\"<view_name>\" USING INDEX AS SELECT EMPNO FROM EMP");
    // Saved as the release takes it: no query rewrite clause before 8.1.5.
    designer->saveNameAnswer = [] { return std::optional<QString>("MV_OLD"); };
    designer->action_save(1001);
    ASSERT_TRUE(RunEventsUntil([&] { return !designer->isSaving(); }, 60000)) << "the save to end";
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_FALSE(designer->isSqlEdited());
    listKind(56);
    EXPECT_TRUE(listed().contains("MV_OLD")) << listed().join(',').toStdString();
}

} // namespace
