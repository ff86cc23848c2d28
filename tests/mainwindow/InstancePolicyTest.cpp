// The window-instance policy over real tab windows: one tab per object and class unless several
// instances are allowed, found in any tab window, counted for query windows only.

#include "mainwindow/InstancePolicy.h"
#include "model/TAdmTable.h"
#include "platform/UserDefaults.h"
#include "tests/ui/TabFixtures.h"
#include "ui/tabs/KRVViewControllerTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QTest>

// Stand-ins of the viewers and designers that register with the policy.
class ShowsEntity : public KRVViewController
{
    Q_OBJECT
public:
    explicit ShowsEntity(const TAdmObject *shown) : shown(shown) {}
    QString tabTitle() const override { return QStringLiteral("shown"); }
    bool isEntityEqualTo(const TAdmObject *object) const { return object == shown; }
    const TAdmObject *shown;
};

class TableView : public ShowsEntity
{
    Q_OBJECT
public:
    using ShowsEntity::ShowsEntity;
};

class TableDesign : public ShowsEntity
{
    Q_OBJECT
public:
    using ShowsEntity::ShowsEntity;
};

class QueryView : public ShowsEntity
{
    Q_OBJECT
public:
    using ShowsEntity::ShowsEntity;
};

namespace {

class InstancePolicy : public tabtest::TabSystemTest
{
protected:
    void SetUp() override
    {
        TabSystemTest::SetUp();
        for (const QMetaObject *cls :
             {&TableView::staticMetaObject, &TableDesign::staticMetaObject, &QueryView::staticMetaObject})
            RegisterInstancePolicyClass(cls, ShowsInstanceOf<ShowsEntity>());
        makeMainWindow();
        table = TAdmTable::GetInstanceByContext(nullptr);
        table->setName("EMP");
        twin = TAdmTable::GetInstanceByContext(nullptr);
        twin->setName("EMP");
    }
    static void allowMultiple(bool on)
    {
        UserDefaults::standard().setValue("preferences", QVariantMap{{"AllowMultipleInstances", on}});
    }
    // Opens a tab of the class for the object when the policy says so, as every opener does.
    template <typename T> T *open(const TAdmObject *object, bool *created = nullptr)
    {
        const bool create = ShouldCreateNewInstance(&T::staticMetaObject, object);
        if (created)
            *created = create;
        if (!create)
            return nullptr;
        auto *controller = new T(object);
        TabControlViewManager::sharedInstance()->addTabByViewController(controller, true, false);
        return controller;
    }
    static int tabsOf(const QMetaObject &cls)
    {
        int n = 0;
        for (TabControlView *view : TabControlViewManager::sharedInstance()->tabControlViews())
            for (KRVTabViewItem *item : view->tabView()->tabViewItems())
                if (auto *vc = qobject_cast<KRVViewControllerTabViewItem *>(item);
                    vc && vc->viewController() && vc->viewController()->metaObject() == &cls)
                    ++n;
        return n;
    }

    std::shared_ptr<TAdmTable> table, twin;
};

} // namespace

TEST_F(InstancePolicy, AnOpenObjectComesToTheFrontUnlessSeveralAreAllowed)
{
    allowMultiple(false);
    TableView *first = open<TableView>(table.get());
    ASSERT_TRUE(first);
    // Another tab window becomes current; the table's tab is found there all the same.
    TabControlView *other = TabControlViewManager::sharedInstance()->createTabControlWindow();
    TabControlViewManager::sharedInstance()->addTabByViewController(new TableDesign(twin.get()), true, false);
    TabControlView *home = nullptr;
    for (TabControlView *view : TabControlViewManager::sharedInstance()->tabControlViews())
        if (view->tabView()->indexOfTabViewItemWithIdentifier(first) >= 0)
            home = view;
    ASSERT_TRUE(home);
    home->tabView()->selectTabViewItemAtIndex(0);

    bool created = true;
    EXPECT_EQ(open<TableView>(table.get(), &created), nullptr);
    EXPECT_FALSE(created);
    EXPECT_EQ(tabsOf(TableView::staticMetaObject), 1) << "no second viewer";
    EXPECT_EQ(home->tabView()->selectedTabViewItem()->identifier(), first) << "its tab is selected again";
    EXPECT_EQ(findDesignViewOfEntity(&TableView::staticMetaObject, table.get()), first);

    EXPECT_TRUE(open<TableView>(twin.get())) << "another instance of the same name is another object";
    EXPECT_TRUE(open<TableDesign>(table.get())) << "a designer beside the viewer: the class differs";
    EXPECT_TRUE(ShouldCreateNewInstance(&ShowsEntity::staticMetaObject, table.get()))
        << "classes outside the policy always open anew";
    (void)other;

    allowMultiple(true);
    EXPECT_TRUE(open<TableView>(table.get()));
    EXPECT_EQ(tabsOf(TableView::staticMetaObject), 3);
}

TEST_F(InstancePolicy, OnlyQueryWindowsAreCounted)
{
    allowMultiple(true);
    open<QueryView>(table.get());
    open<QueryView>(table.get());
    open<QueryView>(twin.get());
    open<TableDesign>(table.get());
    EXPECT_EQ(numberOfDesignViewOfEntity(&QueryView::staticMetaObject, table.get()), 2);
    EXPECT_EQ(numberOfDesignViewOfEntity(&TableDesign::staticMetaObject, table.get()), 0);
}

#include "InstancePolicyTest.moc"
