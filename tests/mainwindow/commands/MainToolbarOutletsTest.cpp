// The toolbar's item list: lookups by tag and by identifier, where spaces and separators carry no
// tag at all.

#include "mainwindow/commands/MainToolbarOutlets.h"
#include "Common/ObjectTypeId.h"
#include "mainwindow/commands/MainMenuBar.h"

#include <QAction>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Builds the item list as a toolbar would fill it. The outlets hold plain pointers, so the actions
// are owned here, each in its own allocation that stays put when the vector grows.
struct ToolbarItems
{
    QAction *add(const QString &identifier, std::optional<int> tag)
    {
        owned.push_back(std::make_unique<QAction>());
        QAction *item = owned.back().get();
        item->setObjectName(identifier);
        // Without a tag the action is left untouched; setting 0 instead would make it an item that
        // a search for 0 finds.
        if (tag)
            SetMenuTag(item, *tag);
        outlets.m_toolBarItemList << item;
        return item;
    }
    std::vector<std::unique_ptr<QAction>> owned;
    MainToolbarOutlets outlets;
};

TEST(MainToolbarOutlets, LooksItemsUpByTagAndIdentifier)
{
    ToolbarItems items;
    items.add(QStringLiteral("NSToolbarSpaceItem"), std::nullopt);
    QAction *table = items.add(QStringLiteral("Table"), kTypeIdTable);
    QAction *others = items.add(QStringLiteral("Others"), kTypeIdOthersGroup);
    // A second item with the same identifier and tag: the lookup below must return the first one
    // added.
    items.add(QStringLiteral("Others"), kTypeIdOthersGroup);

    const struct
    {
        int tag;
        // The row for 0 is false although the list holds a space item, because a missing tag must
        // not be read as 0.
        bool contained;
    } tags[] = {{kTypeIdTable, true}, {kTypeIdOthersGroup, true}, {kTypeIdView, false}, {0, false}};
    for (const auto &c : tags) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(items.outlets.containsItemWithTag(c.tag), c.contained);
    }
    EXPECT_EQ(items.outlets.itemWithIdentifier(QStringLiteral("Table")), table);
    EXPECT_EQ(items.outlets.itemWithIdentifier(QStringLiteral("Others")), others);
    EXPECT_EQ(items.outlets.itemWithIdentifier(QStringLiteral("View")), nullptr);
}

// Asks for 0 before and after an item really tagged 0 is added, so the answer can change through
// that item alone and not through the separator.
TEST(MainToolbarOutlets, AnItemTaggedZeroIsFoundByZero)
{
    ToolbarItems items;
    items.add(QStringLiteral("NSToolbarSeparatorItem"), std::nullopt);
    EXPECT_FALSE(items.outlets.containsItemWithTag(0));
    items.add(QStringLiteral("Zero"), 0);
    EXPECT_TRUE(items.outlets.containsItemWithTag(0));
}

} // namespace
