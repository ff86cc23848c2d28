#include "ui/tabs/KorvaneMainTabViewItem.h"

#include "support/RunEventsUntil.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct FakeOwner : KorvaneMainTabOwner
{
    int selectedType() const override { return type; }
    int selectedServerType() const override { return serverType; }
    QString statusString() const override { return status; }
    void ObjectLeftSegmentedControlAction(QObject *sender) override { left << sender; }
    void ObjectRightSegmentedControlAction(QObject *sender) override { right << sender; }
    void ObjectRefreshSegmentedControlAction(QObject *sender) override { refreshed << sender; }
    void ToggleObjectInformation(QObject *) override { ++information; }
    void controlTextDidChange(const QString &name, QLineEdit *) override { notices << name; }

    int type = 1, serverType = 0, information = 0;
    QString status;
    QList<QObject *> left, right, refreshed;
    QStringList notices;
};

struct TabFixture
{
    TabFixture()
    {
        item = std::make_unique<KorvaneMainTabViewItem>(&owner, &identifier);
        item->bottomBar()->resize(800, 46);
        item->bottomBar()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(item->bottomBar()));
    }
    FakeOwner owner;
    QObject identifier;
    std::unique_ptr<KorvaneMainTabViewItem> item;
};

} // namespace

TEST(ObjectListTab, TheRowFollowsTheListedKindAndTheButtonsReachTheController)
{
    TabFixture f;
    EXPECT_TRUE(f.item->bottomBarButtonWithKey("add")->isVisible()) << "no connection: the plain add button";
    EXPECT_EQ(f.item->bottomBarButtonWithKey("nothing"), nullptr);
    f.owner.serverType = 3;
    f.item->bottomBarButtonPrepare();
    EXPECT_FALSE(f.item->bottomBarButtonWithKey("add")->isVisible());
    EXPECT_TRUE(f.item->bottomBarButtonWithKey("addWithArrow")->isVisible());
    QWidget *info = f.item->bottomBarButtonWithKey("more info");
    EXPECT_EQ(info->geometry().right() + 1,
              f.item->bottomBarButtonWithKey("more info")->parentWidget()->width())
        << "the right group keeps to the right edge";

    f.owner.type = 73;
    f.item->bottomBarButtonPrepare();
    EXPECT_TRUE(f.item->bottomBarButtonWithKey("flashback")->isVisible());
    EXPECT_FALSE(f.item->bottomBarButtonWithKey("remove")->isVisible());
    QTest::mouseClick(f.item->bottomBarButtonWithKey("purge"), Qt::LeftButton);
    QTest::mouseClick(f.item->bottomBarButtonWithKey("refresh"), Qt::LeftButton);
    QTest::mouseClick(f.item->bottomBarButtonWithKey("more info"), Qt::LeftButton);
    EXPECT_EQ(f.owner.left, QList<QObject *>{f.item->bottomBarButtonWithKey("purge")});
    EXPECT_EQ(f.owner.refreshed.size(), 1);
    EXPECT_EQ(f.owner.information, 1);

    f.owner.type = 999;
    f.item->bottomBarButtonPrepare();
    for (const char *key : {"add", "addWithArrow", "remove", "refresh", "more info", "purge"})
        EXPECT_FALSE(f.item->bottomBarButtonWithKey(key)->isVisible()) << key << ": an id without a row";
}

TEST(ObjectListTab, EveryBottomBarCommandShowsItsOwnPicture)
{
    // Without an icon theme the buttons once fell back to the style's blank page, all alike.
    TabFixture f;
    const auto bits = [](const QIcon &icon, const QSize &size) {
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        return QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    };
    const QIcon blank = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    QHash<QByteArray, QString> seen;
    for (const char *key : {"add", "remove", "edit", "open", "import", "export", "refresh", "more info",
                            "schedule", "execute", "purge", "flashback"}) {
        auto *button = qobject_cast<QToolButton *>(f.item->bottomBarButtonWithKey(key));
        ASSERT_NE(button, nullptr) << key;
        const QSize size = button->iconSize();
        const QByteArray picture = bits(button->icon(), size);
        EXPECT_FALSE(button->icon().pixmap(size).isNull()) << key;
        EXPECT_NE(picture, bits(blank, size)) << key << ": the blank page";
        EXPECT_FALSE(seen.contains(picture)) << key << " looks like " << seen.value(picture).toStdString();
        seen.insert(picture, QString::fromLatin1(key));
        EXPECT_EQ(button->icon().actualSize(QSize(32, 32)), QSize(32, 32))
            << key << ": drawn for the larger size too";
    }
    auto *withArrow = qobject_cast<QToolButton *>(f.item->bottomBarButtonWithKey("addWithArrow"));
    ASSERT_NE(withArrow, nullptr);
    EXPECT_EQ(
        bits(withArrow->icon(), QSize(16, 16)),
        bits(qobject_cast<QToolButton *>(f.item->bottomBarButtonWithKey("add"))->icon(), QSize(16, 16)));
}

TEST(ObjectListTab, ClearingResetsAFilledSearchAndClosesAnEmptyOne)
{
    TabFixture f;
    EXPECT_FALSE(f.item->isSearchOpen());
    f.item->ibactionToggleSearch();
    RunEventsUntil([&] { return f.item->outletSearchField()->isVisible(); }, 10000); // the field slides open
    EXPECT_TRUE(f.item->outletSearchField()->isVisible());
    f.item->outletSearchField()->setText("ord");
    f.owner.notices.clear();
    f.item->ibactionSearchClear();
    EXPECT_EQ(f.owner.notices, QStringList{"Reset"});
    EXPECT_TRUE(f.item->outletSearchField()->text().isEmpty());
    QTest::qWait(400); // a close would have slid the field away within it
    EXPECT_TRUE(f.item->outletSearchField()->isVisible()) << "a filled field is emptied and stays open";
    f.item->ibactionSearchClear();
    RunEventsUntil([&] { return !f.item->outletSearchField()->isVisible(); }, 10000); // the field slides away
    EXPECT_FALSE(f.item->outletSearchField()->isVisible());
    EXPECT_FALSE(f.item->isSearchOpen());
}

TEST(ObjectListTab, IsAFixedTabOfTheController)
{
    TabFixture f;
    EXPECT_EQ(f.item->identifier(), &f.identifier);
    EXPECT_FALSE(f.item->canClose());
    EXPECT_FALSE(f.item->canDrag());
    EXPECT_EQ(f.item->label(), f.item->tabTitle());
    f.owner.status = "3 tables";
    QSignalSpy announced(f.item.get(), &KRVTabViewItem::statusStringChanged);
    f.item->ownerStatusStringDidChange();
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(f.item->statusString(), "3 tables");
}

TEST(HomeButton, BackgroundByStateAndWindow)
{
    EXPECT_EQ(TabControlMainTabButton::backgroundColor(true, true), QColor(235, 235, 235));
    EXPECT_EQ(TabControlMainTabButton::backgroundColor(true, false), QColor(246, 246, 246));
    EXPECT_EQ(TabControlMainTabButton::backgroundColor(false, true), QColor(217, 217, 217));
    EXPECT_EQ(TabControlMainTabButton::backgroundColor(false, false), QColor(242, 242, 242));
    TabControlMainTabButton button;
    EXPECT_EQ(button.height(), 24);
    EXPECT_TRUE(button.isCheckable());
}
