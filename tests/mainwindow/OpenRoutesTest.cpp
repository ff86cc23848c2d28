// How opening chooses: the large-object mode a sender picks and where an object of each type id
// goes when it is opened by its type.

#include "mainwindow/MainWindowCommands.h"

#include <QAction>
#include <gtest/gtest.h>

TEST(OpenRoutes, OnlyMenuItemsChooseTheLargeObjectModeAndTag202LeavesThemOut)
{
    struct Row
    {
        int tag;
        bool leftOut;
    };
    for (const Row &row : {Row{202, true}, Row{201, false}, Row{0, false}, Row{239, false}}) {
        SCOPED_TRACE(row.tag);
        QAction item;
        item.setData(row.tag);
        ASSERT_TRUE(BlobTableChoiceOfSender(&item).has_value());
        EXPECT_EQ(*BlobTableChoiceOfSender(&item), row.leftOut);
    }
    // A button tagged 202 or no sender at all keeps the executor's default.
    QObject button;
    button.setProperty("tag", 202);
    EXPECT_FALSE(BlobTableChoiceOfSender(&button).has_value());
    EXPECT_FALSE(BlobTableChoiceOfSender(nullptr).has_value());
}

TEST(OpenRoutes, EachTypeIdOpensWhereItsKindBelongs)
{
    struct Row
    {
        int typeId;
        OpenRoute route;
    };
    const Row rows[] = {
        {1, OpenRoute::TableData},
        {4, OpenRoute::TableData},
        {2, OpenRoute::ImportWizard},
        {129, OpenRoute::ImportWizard},
        {153, OpenRoute::ImportWizard},
        {3, OpenRoute::ExportWizard},
        {134, OpenRoute::ExportWizard},
        {5, OpenRoute::RoutineEditor},
        {6, OpenRoute::RoutineEditor},
        {7, OpenRoute::Nothing},
        {8, OpenRoute::SavedQuery},
        {19, OpenRoute::TablespaceProperties},
        {20, OpenRoute::OpenAction},
        {35, OpenRoute::OpenAction},
        {18, OpenRoute::OpenActionIfDesignable},
        {36, OpenRoute::OpenActionIfDesignable},
        {133, OpenRoute::OpenActionIfDesignable},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typeId);
        EXPECT_EQ(OpenRouteForTypeId(row.typeId), row.route);
    }
}
