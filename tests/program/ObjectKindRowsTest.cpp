// Every row of the kind table is whole: the windows that read a row find its pictures, its column
// set, its commands, its View-menu tag and its texts, and Design finds the designer the row names
// once the program's install list has run.

#include "program/InstallHooks.h"

#include "Common/ObjectTypeId.h"
#include "designers/common/DesignerRegistry.h"
#include "mainwindow/ObjectIcons.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
#include "mainwindow/objectlist/ColumnSets.h"
#include "mainwindow/objectlist/ObjectListDetailColumns.h"
#include "mainwindow/objectlist/ObjectListingState.h"
#include "platform/Localized.h"
#include "ui/controls/OwnIcons.h"

#include <QSet>
#include <gtest/gtest.h>
#include <map>

namespace {

// Kinds that lack a command on purpose, with the reason.
const std::map<int, const char *> kWithoutDesign = {
    {kTypeIdRecycleBin, "its objects are brought back or purged, never designed"},
};

bool Named(const char *text)
{
    return text && *text;
}

} // namespace

TEST(ObjectKindRows, EveryRowHasItsPicturesColumnsCommandsTagsAndTexts)
{
    ASSERT_FALSE(OracleObjectKindRows().empty());
    QSet<QString> listKeys, preferenceKeys;
    QSet<int> typeIds, viewTags;
    ObjectListingState listings;
    for (const OracleObjectKind &kind : OracleObjectKindRows()) {
        SCOPED_TRACE(kind.typeId);
        EXPECT_FALSE(typeIds.contains(kind.typeId)) << "one row per kind";
        typeIds.insert(kind.typeId);
        EXPECT_EQ(OracleObjectKindRowOf(kind.typeId), &kind);

        // The list and its sort words.
        ASSERT_TRUE(Named(kind.list.key) && Named(kind.list.word) && Named(kind.list.button));
        EXPECT_FALSE(listKeys.contains(kind.list.key)) << "two kinds of one listing name";
        listKeys.insert(kind.list.key);
        // Where the kind's objects come from is written beside the listing.
        EXPECT_TRUE(listings.hasOwnListing(kind.typeId)) << "no holder of the kind's objects";
        EXPECT_EQ(listings.listing(kind.typeId).listName, kind.list.key);

        // The pictures exist among our own.
        EXPECT_FALSE(OwnIcon(ToolbarIconName(kind.typeId)).isNull()) << "toolbar picture";
        EXPECT_FALSE(OwnIcon(EntityIconNameWithType(kind.typeId, QStringLiteral("JAVA SOURCE"))).isNull())
            << "list picture";
        EXPECT_TRUE(Named(kind.icons.entity) || kind.typeId == kTypeIdJava)
            << "only a Java object's picture goes by its Java kind";

        // A column set, its Customize Columns page with a title text, and a default count it has.
        const QList<QVariantMap> columns = DefaultDetailColumnsForType(kind.typeId);
        EXPECT_FALSE(columns.isEmpty()) << "column set";
        ASSERT_TRUE(Named(kind.columns.titleKey) && Named(kind.columns.preferenceKey));
        const QString title = QString::fromLatin1(kind.columns.titleKey);
        EXPECT_NE(Localized(title).toStdString(), title.toStdString()) << "no text for the page title";
        EXPECT_EQ(ObjectListDetailColumns::detailViewKeyOfType(kind.typeId), kind.columns.preferenceKey);
        EXPECT_FALSE(preferenceKeys.contains(kind.columns.preferenceKey));
        preferenceKeys.insert(kind.columns.preferenceKey);
        EXPECT_TRUE(kind.columns.defaultCount == -1 ||
                    (kind.columns.defaultCount > 0 && kind.columns.defaultCount <= columns.size()))
            << "shows " << kind.columns.defaultCount << " of " << columns.size() << " columns";

        // The bottom bar's commands.
        EXPECT_TRUE(Named(kind.selectors.add)) << "New";
        EXPECT_TRUE(Named(kind.selectors.remove)) << "Drop";
        EXPECT_TRUE(Named(kind.selectors.refresh)) << "Refresh";
        EXPECT_EQ(Named(kind.selectors.edit), !kWithoutDesign.count(kind.typeId)) << "Design";

        // The View menu: an item of its own, tagged once, but for users and roles.
        if (kind.viewMenuClass == ViewMenuClass::Security) {
            EXPECT_EQ(kind.viewMenuTag, 0);
        } else {
            EXPECT_NE(kind.viewMenuTag, 0) << "View-menu tag";
            EXPECT_FALSE(viewTags.contains(kind.viewMenuTag)) << "two kinds on one View-menu item";
            viewTags.insert(kind.viewMenuTag);
        }

        // A kind the one New and Design routine serves has a designer to open.
        EXPECT_TRUE(Named(kind.designer) || !OracleObjectKindOfType(kind.typeId))
            << "the routine's Design opens the row's designer";
    }
}

TEST(ObjectKindRows, EveryDesignerARowNamesIsRegistered)
{
    InstallHooks();
    for (const OracleObjectKind &kind : OracleObjectKindRows()) {
        if (!kind.designer)
            continue;
        EXPECT_TRUE(DesignerRegistry::shared().holds(QString::fromLatin1(kind.designer)))
            << kind.typeId << " names " << kind.designer;
    }
}
