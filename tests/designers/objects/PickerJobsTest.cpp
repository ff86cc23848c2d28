// The designers' pickers on a slow server: their lists load as jobs on the connection's worker, so the
// window keeps answering while the server takes its time; a newer load of a list drops the older
// one's late answer; a tab closed while a list loads goes without waiting and without a crash.
#include "DesignersOnDemo.h"
#include "support/DesignerJobs.h"
#include "support/SlowServer.h"

#include "designers/objects/MaterializedViewLogDesign.h"
#include "designers/objects/SynonymDesign.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace {

constexpr uint32_t kSlowMilliseconds = 1500;

class PickerJobs : public OnSlowServer<DesignersOnDemo>
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = OnSlowServer<DesignersOnDemo>::serverArgs();
        args[1] = "demo:demo:dba"; // the synonym lists read the DBA views
        return args;
    }
    QStringList beforeStart() const override { return {"CREATE SYNONYM SYN_EMP FOR DEMO.EMP"}; }

public:
    int slow(const char *text, uint32_t milliseconds = kSlowMilliseconds)
    {
        return SlowStatements(*server, text, milliseconds);
    }
    // Nothing left on the shared connection's worker: every late answer was handed over or dropped.
    bool workerIdle()
    {
        SerialWorker &worker = WorkerOfConnection(*main->GetSelectedServer()->sqlConnection());
        const bool idle = RunEventsUntil([&] { return worker.pending() == 0; }, 60000);
        QCoreApplication::processEvents();
        return idle;
    }
    static void close(ObjectDesignerTab *designer)
    {
        KRVTabViewItem *item = tabOf(designer);
        ASSERT_TRUE(item);
        item->tabView()->tabControl()->closeTab(item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ObjectDesignerTab *designSynonym()
    {
        listKind(41);
        selectListed("SYN_EMP");
        if (!main->PerformNamedAction("DesignSynonym:", nullptr) || openTabs<SynonymDesign>().isEmpty())
            return nullptr;
        return openTabs<SynonymDesign>().last();
    }
    ObjectDesignerTab *newMaterializedViewLog()
    {
        listKind(57);
        if (!main->PerformNamedAction("NewMaterializedViewLog:", nullptr) ||
            openTabs<MaterializedViewLogDesign>().isEmpty())
            return nullptr;
        return openTabs<MaterializedViewLogDesign>().last();
    }
};

QComboBox *synonymSchemas(ObjectDesignerTab *designer)
{
    return static_cast<SynonymDesign *>(designer)->comboObjSchema();
}

QComboBox *logTablespaces(ObjectDesignerTab *designer)
{
    return static_cast<MaterializedViewLogDesign *>(designer)->tablespacePopupButton();
}

// A designer whose opening loads a picker, the text of the list's statement, the picker and an item
// the loaded list holds.
struct SlowPicker
{
    const char *kind;
    ObjectDesignerTab *(PickerJobs::*open)();
    const char *slowText;
    QComboBox *(*list)(ObjectDesignerTab *);
    const char *listed;
};

const SlowPicker kSlowPickers[] = {
    {"the synonym's schemas", &PickerJobs::designSynonym, "SYS.ALL_USERS", &synonymSchemas, "DEMO"},
    {"the materialized view log's tablespaces", &PickerJobs::newMaterializedViewLog, "USER_TABLESPACES",
     &logTablespaces, "USERS"},
};

TEST_F(PickerJobs, TheWindowKeepsAnsweringWhileAPickerLoads)
{
    for (const SlowPicker &picker : kSlowPickers) {
        SCOPED_TRACE(picker.kind);
        slow(picker.slowText);
        QPointer<ObjectDesignerTab> designer = (this->*picker.open)();
        ASSERT_TRUE(designer);
        EXPECT_TRUE(designer->isProcessing()) << "the open came back before the list was read";
        LoopTurnsWhile loading([&] { return designer && designer->isProcessing(); });
        EXPECT_TRUE(WaitForDesignerJobs());
        EXPECT_GE(loading.turns(), 3) << "the loop turned while the server was slow";
        EXPECT_GE(slow("", 0), 1) << "the list's statement was the slow one";
        EXPECT_GE(picker.list(designer)->findText(picker.listed), 0);
        EXPECT_FALSE(designer->isModified()) << "a list that came late marks nothing edited";
        close(designer);
        EXPECT_TRUE(RunEventsUntil([&] { return !designer; }, 60000)) << "the tab to close";
    }
}

TEST_F(PickerJobs, ATabClosedWhileAPickerLoadsGoesWithoutWaiting)
{
    for (const SlowPicker &picker : kSlowPickers) {
        SCOPED_TRACE(picker.kind);
        slow(picker.slowText);
        QPointer<ObjectDesignerTab> designer = (this->*picker.open)();
        ASSERT_TRUE(designer);
        close(designer);
        EXPECT_TRUE(RunEventsUntil([&] { return !designer; }, 60000)) << "the tab to close";
        EXPECT_GT(WorkerOfConnection(*main->GetSelectedServer()->sqlConnection()).pending(), 0)
            << "the tab went while its list was still on its way";
        // The late list meets no designer.
        EXPECT_TRUE(workerIdle()) << "the slow list to end";
        EXPECT_FALSE(designer);
        EXPECT_GE(slow("", 0), 1) << "the list's statement was the slow one";
        EXPECT_EQ(sheets("closeAlert"), 0);
    }
}

// Types the link and ends the editing, as the user does; the schema list reloads.
void chooseLink(SynonymDesign *designer, const QString &link)
{
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    QLineEdit *edit = designer->comboDBLink()->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, link);
    designer->comboDBLink()->setEditText(link); // the inline completion may have run ahead
    QTest::keyClick(edit, Qt::Key_Return);
}

// The local schemas are asked, then at once the schemas over a link that reaches nothing: the local
// answer comes back after the second load began and is dropped, so the list never shows it.
TEST_F(PickerJobs, ANewerLoadOfAListDropsTheOlderOnesLateAnswer)
{
    auto *designer = static_cast<SynonymDesign *>(designSynonym());
    ASSERT_TRUE(designer);
    WaitForDesignerJobs();
    chooseLink(designer, "FAR");
    WaitForDesignerJobs();
    ASSERT_EQ(designer->comboObjSchema()->count(), 0) << "no schemas over the link";
    slow("SYS.ALL_USERS");
    int shown = 0;
    QObject::connect(designer->comboObjSchema()->model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex &, int first, int last) { shown += last - first + 1; });
    chooseLink(designer, "");
    chooseLink(designer, "FAR");
    EXPECT_TRUE(WaitForDesignerJobs());
    EXPECT_GE(slow("", 0), 1) << "the local load was the slow one";
    EXPECT_EQ(shown, 0) << "the local schemas came back late and were shown";
    EXPECT_EQ(designer->comboObjSchema()->count(), 0);
}

} // namespace
