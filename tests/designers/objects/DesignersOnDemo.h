#pragma once

// The main window started as the program starts it (the designers installed by the same calls)
// on a stand-in server holding the demo schema, with the demo connection saved as the demo set-up
// saves it: net service name KORVANE_DEMO, user demo, no saved password.

#include "MainWindowFixture.h"
#include "designers/common/DesignerRegistry.h"
#include "designers/common/SQLPreview.h"
#include "designers/objects/ObjectDesigners.h"
#include "designers/objects/SequenceDesign.h"
#include "designers/table/TableDesigners.h"
#include "grid/TableView.h"
#include "model/SavedConnectionKeys.h"
#include "model/TAdmSequence.h"
#include "query/editor/KRVQueryEditor.h"
#include "support/RunEventsUntil.h"
#include "support/TestHome.h"
#include "tests/grid/GridLookups.h"
#include "ui/dialogs/KRVScrollableAlert.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/KRVWindowControllerTabViewItem.h"
#include "ui/tabs/KorvaneMainTabViewItem.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

// Answers the name box of Save As whenever it shows: the text, or cancel for none.
class NameBoxAnswer : public PasswordPromptAnswer
{
public:
    explicit NameBoxAnswer(std::optional<QString> name)
        : PasswordPromptAnswer(std::move(name), "getinfofield")
    {
    }
};

// Answers the name boxes that show with the next answers in turn (nothing: Cancel), keeping the
// remark each showed; closes any other modal message box, keeping its name, so a wrong turn ends.
// A click and a double click on the current row of the list, as the user opens what it shows.
inline void DoubleClickCurrentRow(QAbstractItemView *list)
{
    const QRect row = list->visualRect(list->currentIndex());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QCoreApplication::processEvents();
}

class NameBoxAnswers
{
public:
    explicit NameBoxAnswers(QList<std::optional<QString>> answers) : m_answers(std::move(answers))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget *box = QApplication::activeModalWidget();
            if (auto *alert = qobject_cast<QMessageBox *>(box)) {
                alerts << alert->objectName();
                alert->done(0);
                return;
            }
            auto *field = box ? box->findChild<QLineEdit *>("getinfofield") : nullptr;
            if (!field || field->isHidden())
                return;
            const auto *remark = box->findChild<QLabel *>("getinforemark");
            remarks << (remark && !remark->isHidden() ? remark->text() : QString());
            // Out of answers: Cancel, so that a prompt asked once too often ends.
            const std::optional<QString> answer = m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
            if (answer)
                field->setText(*answer);
            box->findChild<QPushButton *>(answer ? "GetInfoOKButton" : "GetInfoCancelButton")->click();
        });
        m_poll.start(10);
    }
    QStringList remarks; // per box shown, its remark (empty when none)
    QStringList alerts;  // the names of the other boxes closed

private:
    QList<std::optional<QString>> m_answers;
    QTimer m_poll;
};

class DesignersOnDemo : public MainWindow
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        return {"--user", "demo:demo", "--seed",
                "demo=" + qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() +
                    "/standins/demo/demo.sql"};
    }
    void SetUp() override
    {
        MainWindow::SetUp();
        const QString tns = QString::fromStdString(korvane::test::TestHomePath()) + "/tns";
        QDir().mkpath(tns);
        QFile names(tns + "/tnsnames.ora");
        ASSERT_TRUE(names.open(QIODevice::WriteOnly));
        names.write("KORVANE_DEMO = " + QByteArray::fromStdString(server->descriptor()) + "\n");
        names.close();
        qputenv("TNS_ADMIN", tns.toLocal8Bit());
        beforeDemo();
        runAsDemo(beforeStart());
        saveDemoConnection();
        saveMoreConnections();
        InstallTableDataWindow();
        InstallDesigners();
        InstallObjectDesigners();
        InstallTableDesigner();
        main = started();
        PasswordPromptAnswer answer(QString("demo"));
        main->connectionTree()->setCurrentIndex(main->connectionTreeModel()->index(0, 0));
        main->OpenConnection(nullptr);
        EXPECT_TRUE(RunEventsUntil(
            [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 60000))
            << "the connection to open";
        ASSERT_TRUE(main->GetSelectedServer() && main->GetSelectedServer()->Active());
    }
    void TearDown() override
    {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs()) {
            if (auto *designer = qobject_cast<ObjectDesignerTab *>(item->identifier()))
                designer->setModifiedFlag(false);
            if (item->tabView())
                item->tabView()->tabControl()->closeTab(item);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        MainWindow::TearDown();
    }
    // What other logins run before the demo user's statements.
    virtual void beforeDemo() {}
    // The statements the demo user runs before the window is up.
    virtual QStringList beforeStart() const { return {}; }
    // Connections saved after the demo one.
    virtual void saveMoreConnections() {}
    // As the demo set-up saves it.
    void saveDemoConnection() { SaveDemoConnection(); }
    // Selects the demo schema in the tree with the object list showing that kind.
    void listKind(int typeId)
    {
        main->setSelectedType(typeId);
        QAbstractItemModel *tree = main->connectionTreeModel();
        const QModelIndex row = ChildNamed(tree, ChildNamed(tree, {}, "KORVANE_DEMO"), "DEMO");
        ASSERT_TRUE(row.isValid());
        main->connectionTree()->setCurrentIndex(row);
        main->didSelectConnectionTree();
        main->majoroutlineview()->setFocus();
        QCoreApplication::processEvents();
    }
    // Selects the demo connection in the tree with the object list showing that server-level kind.
    void listServerKind(int typeId)
    {
        main->setSelectedType(typeId);
        QAbstractItemModel *tree = main->connectionTreeModel();
        const QModelIndex row = ChildNamed(tree, {}, "KORVANE_DEMO");
        ASSERT_TRUE(row.isValid());
        main->connectionTree()->setCurrentIndex(row);
        main->didSelectConnectionTree();
        main->majoroutlineview()->setFocus();
        QCoreApplication::processEvents();
    }
    // Reopens the listed object of that name as the user does: by a double click on its row, or by
    // the bottom bar's Design button, pressed only when it is enabled; the tabs of kind T after it.
    template <class T> QList<T *> reopenListed(const QString &name, bool byDoubleClick)
    {
        selectListed(name);
        if (byDoubleClick) {
            DoubleClickCurrentRow(main->majoroutlineview());
        } else {
            auto *design = qobject_cast<QAbstractButton *>(main->mainTab()->bottomBarButtonWithKey("edit"));
            if (!design || !design->isEnabled() || !design->isVisible())
                return {};
            design->click();
        }
        QCoreApplication::processEvents();
        return openTabs<T>();
    }
    QStringList listed() const
    {
        QStringList names;
        QAbstractItemModel *model = main->objectListModel();
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->index(r, 0).data().toString();
        return names;
    }
    void selectListed(const QString &name)
    {
        ColorOutlineView *list = main->majoroutlineview();
        list->clearSelection();
        QAbstractItemModel *model = main->objectListModel();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == name) {
                list->selectionModel()->select(model->index(r, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
                list->setCurrentIndex(model->index(r, 0));
                return;
            }
        ADD_FAILURE() << name.toStdString() << " is not listed";
    }
    // Double-clicks the listed object as the user does; the data tab that opened, once it shows rows.
    // A template, so that only the tests that open a data tab link the grid's lookups.
    template <class Data = TableView> Data *doubleClickListed(const QString &name)
    {
        selectListed(name);
        ColorOutlineView *list = main->majoroutlineview();
        const QRect row = list->visualRect(list->currentIndex());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCoreApplication::processEvents();
        if (openTabs<Data>().size() != 1)
            return nullptr;
        Data *data = openTabs<Data>().first();
        // The caller asserts on the rows; this only waits for the first page to arrive.
        RunEventsUntil([data] { return data->datasetView() && GridRowCount(data->datasetView()) > 0; },
                       10000);
        return data;
    }
    template <class T> static QList<T *> openTabs()
    {
        QList<T *> found;
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs()) {
            if (auto *tab = qobject_cast<T *>(item->identifier()))
                found << tab;
            else if (auto *windowItem = dynamic_cast<KRVWindowControllerTabViewItem *>(item))
                if (auto *tab = qobject_cast<T *>(windowItem->windowController()))
                    found << tab;
        }
        return found;
    }
    static KRVTabViewItem *tabOf(QObject *controller)
    {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (item->identifier() == controller)
                return item;
        return nullptr;
    }
    // Opens the selected table's data window and chooses its Design Table item, which is enabled.
    void designTableFromDataWindow()
    {
        main->PerformNamedAction("OpenTable:", nullptr);
        ASSERT_EQ(openTabs<TableView>().size(), 1);
        TableView *data = openTabs<TableView>().first();
        QAction *design = data->menuAction("DesignTable:");
        ASSERT_TRUE(design);
        data->validateMenus();
        EXPECT_TRUE(design->isEnabled());
        design->trigger();
    }
    // The error sheet of a refused save, its whole text, and closing every one.
    KRVScrollableAlert *saveError() const
    {
        return main->window()->findChild<KRVScrollableAlert *>("saveErrorAlert");
    }
    QString saveErrorText() const
    {
        KRVScrollableAlert *alert = saveError();
        return alert ? alert->informativeText() +
                           (alert->accessoryTextView() ? alert->accessoryTextView()->toPlainText() : "")
                     : QString();
    }
    void dismissSaveError()
    {
        while (KRVScrollableAlert *alert = saveError()) {
            alert->done(0);
            delete alert;
        }
    }
    int sheets(const char *name) const { return main->window()->findChildren<QMessageBox *>(name).size(); }
    // Shows the designer's SQL preview page as its segmented control does, and answers its text.
    static QString previewText(ObjectDesignerTab *designer)
    {
        QTabBar *segments = designer->tabViewSegmentedControl();
        segments->setCurrentIndex(segments->count() - 1);
        QCoreApplication::processEvents();
        return designer->sqlPreview()->editorView()->string();
    }
    std::unique_ptr<MainWindowUnderTest> main;
};
