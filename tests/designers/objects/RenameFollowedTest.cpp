// An object renamed from the object list while its designer is open: the designer's tab takes the new
// name and its Save works on the renamed object, never creating a second one under the old name.
#include "DesignersOnDemo.h"
#include "designers/table/TableDesign.h"
#include "designers/table/TableOptionsPage.h"
#include "query/window/QueryWindowInstall.h"
#include "query/window/ViewDesign.h"
#include "support/DesignerJobs.h"
#include "support/SentStatementLog.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

class RenameFollowedOnDemo : public DesignersOnDemo
{
protected:
    void beforeDemo() override { InstallViewDesigners(); }
    QStringList beforeStart() const override
    {
        return {"CREATE VIEW V_OLD AS SELECT ENAME FROM EMP", "CREATE TABLE T_OLD (ID NUMBER)",
                "CREATE SEQUENCE S_OLD"};
    }
    void TearDown() override
    {
        m_log.stop();
        for (ViewDesign *designer : openTabs<ViewDesign>())
            designer->setSqlEdited(false);
        DesignersOnDemo::TearDown();
    }
    // Rename on the listed row's menu, the new name typed into the cell and Return; answers once the
    // list shows the new name.
    bool renameListed(const QString &from, const QString &to)
    {
        selectListed(from);
        ColorOutlineView *list = main->majoroutlineview();
        list->setFocus();
        QMenu *menu = list->colorDelegate().menuForRow(list, list->currentIndex().row());
        QAction *rename = nullptr;
        for (QAction *action : menu ? menu->actions() : QList<QAction *>())
            if (action->text() == Localized("rename"))
                rename = action;
        if (!rename || !rename->isEnabled())
            return false;
        rename->trigger();
        auto *editor = list->viewport()->findChild<QLineEdit *>();
        if (!editor || editor->text() != from)
            return false;
        editor->setText(to);
        QTest::keyClick(editor, Qt::Key_Return);
        return RunEventsUntil([&] { return listed().contains(to) && !listed().contains(from); }, 10000);
    }
    SentStatementLog m_log;
};

// Per kind: the list, the designer opened by the Design button, an edit made on its page and its Save
// button clicked, waiting for the save to end.
struct Kind
{
    const char *name;
    int typeId;
    QString oldName;
    QString newName;
    std::function<QObject *(const QString &)> design;
    std::function<void(QObject *)> editAndSave;
};

TEST_F(RenameFollowedOnDemo, ADesignerOpenWhileItsObjectIsRenamedInTheListSavesUnderTheNewName)
{
    const auto first = [](auto tabs) -> QObject * { return tabs.size() == 1 ? tabs.first() : nullptr; };
    const QList<Kind> kinds = {
        {"view", kTypeIdView, "V_OLD", "V_NEW",
         [&](const QString &name) { return first(reopenListed<ViewDesign>(name, false)); },
         [](QObject *designer) {
             auto *view = static_cast<ViewDesign *>(designer);
             view->editor()->setString("SELECT ENAME, JOB FROM EMP");
             view->bottomBarView()->findChild<QToolButton *>("save")->click();
             RunEventsUntil([view] { return !view->isSaving(); }, 60000);
         }},
        {"table", kTypeIdTable, "T_OLD", "T_NEW",
         [&](const QString &name) { return first(reopenListed<TableDesign>(name, false)); },
         [](QObject *designer) {
             auto *table = static_cast<TableDesign *>(designer);
             QTest::keyClicks(table->commentPage()->txtComment, "kept");
             table->saveBtn()->click();
             WaitForDesignerJobs();
         }},
        {"sequence", kTypeIdSequence, "S_OLD", "S_NEW",
         [&](const QString &name) { return first(reopenListed<SequenceDesign_oracle>(name, false)); },
         [](QObject *designer) {
             auto *sequence = static_cast<SequenceDesign_oracle *>(designer);
             sequence->tabViewSegmentedControl()->setCurrentIndex(0);
             sequence->txtIncrement()->selectAll();
             QTest::keyClicks(sequence->txtIncrement(), "5");
             sequence->saveBtn()->click();
             WaitForDesignerJobs();
         }},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        listKind(kind.typeId);
        QObject *designer = kind.design(kind.oldName);
        ASSERT_TRUE(designer);
        auto *tab = qobject_cast<KRVViewController *>(designer);
        ASSERT_TRUE(tab->tabTitle().startsWith(kind.oldName + " @")) << tab->tabTitle().toStdString();

        ASSERT_TRUE(renameListed(kind.oldName, kind.newName)) << listed().join(',').toStdString();
        EXPECT_TRUE(tab->tabTitle().startsWith(kind.newName + " @")) << tab->tabTitle().toStdString();
        EXPECT_TRUE(tabOf(designer) && tabOf(designer)->label().startsWith(kind.newName + " @"));

        m_log.start(QStringLiteral("rename-%1.log").arg(kind.name));
        kind.editAndSave(designer);
        EXPECT_FALSE(saveError()) << saveErrorText().toStdString();
        dismissSaveError();
        QStringList sent = m_log.sentStartingWith({"CREATE ", "ALTER ", "COMMENT ", "RENAME "});
        m_log.stop();
        sent.removeIf([](const QString &statement) { return statement.startsWith("ALTER SESSION"); });
        ASSERT_FALSE(sent.isEmpty());
        for (const QString &statement : sent) {
            EXPECT_TRUE(statement.contains("\"" + kind.newName + "\"")) << statement.toStdString();
            EXPECT_FALSE(statement.contains(kind.oldName)) << statement.toStdString();
        }
        // The list read again after the save holds the renamed object alone.
        listKind(kind.typeId);
        EXPECT_TRUE(listed().contains(kind.newName)) << listed().join(',').toStdString();
        EXPECT_FALSE(listed().contains(kind.oldName)) << listed().join(',').toStdString();
    }
}

} // namespace
