// The model level dialog on real (offscreen) widgets.

#include "mainwindow/ModelLevelSelectScreen.h"

#include "ScreenshotIfAsked.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

// Checks the dialog's server type, version and edition choices, its level boxes and its modal
// result, reading the widgets directly. ModelVersionItems gives each server type a list of title
// and tag pairs, oldest first for Oracle. The dialog shows the last pair of the chosen type, and a
// change in the type box refills the version box. The level boxes exclude one another, and the
// type and version boxes are enabled only for the physical level. Modal runs need their click
// queued before exec() blocks.
TEST(ModelLevelSelectScreen, TheVersionListsEndWithTheNewestVersion)
{
    const struct
    {
        int type;
        qsizetype count;
        QString last;
        int lastTag;
    } cases[] = {{1, 8, "5.7", 50700},
                 {2, 15, "10", 100000},
                 {3, 9, "12c release 2", 120200},
                 {4, 1, "SQLite3", 30000},
                 {5, 7, "SQL Server 2016", 130000},
                 {6, 8, "10.2", 100200}};
    for (const auto &c : cases) {
        const auto items = ModelVersionItems(c.type);
        // Must stop the test on a mismatch, since last() on an empty list is undefined.
        ASSERT_EQ(items.size(), c.count) << c.type;
        EXPECT_EQ(items.last().first, c.last) << c.type;
        EXPECT_EQ(items.last().second, c.lastTag) << c.type;
    }
    // One past the highest type in the table: an unknown type gives an empty list, not another
    // type's versions.
    EXPECT_TRUE(ModelVersionItems(7).isEmpty());
    EXPECT_EQ(ModelVersionItems(3).first(), (QPair<QString, int>{"8i", 81000}));
}

TEST(ModelLevelSelectScreen, LoadedItFixesTheOracleTypeAndShowsItsNewestVersion)
{
    std::unique_ptr<ModelLevelSelectScreen> screen(
        ModelLevelSelectScreen::ModelLevelSelectScreenForCloud(true));
    EXPECT_TRUE(screen->isCloud());
    // Zero before any button is pressed, the same code as a cancelled run.
    EXPECT_EQ(screen->returnCode(), 0);
    EXPECT_FALSE(screen->m_dbTypePop->isEnabled());
    // The box counts from 0 and the server types from 1, so index 2 is type 3.
    EXPECT_EQ(screen->m_dbTypePop->currentIndex(), 2);
    EXPECT_EQ(screen->selectedServerType(), 3);
    EXPECT_EQ(screen->m_dbVersionPop->currentText(), "12c release 2");
    EXPECT_EQ(screen->selectedServerVersion(), 120200);
    EXPECT_TRUE(screen->m_serverEditionPop->isHidden());
    EXPECT_TRUE(screen->m_serverEditionLabel->isHidden());
    screen->show();
    SaveScreenshotIfAsked(screen.get(), "model-level-dialog");

    // Set from code, which works although the box is disabled for the user. Index 4 is type 5,
    // whose last tag is 130000.
    screen->m_dbTypePop->setCurrentIndex(4);
    EXPECT_FALSE(screen->m_serverEditionPop->isHidden()) << "SQL Server has editions";
    EXPECT_EQ(screen->selectedServerVersion(), 130000);
    screen->m_dbTypePop->setCurrentIndex(0);
    EXPECT_TRUE(screen->m_serverEditionPop->isHidden());
    EXPECT_EQ(screen->m_dbVersionPop->currentText(), "5.7");
}

TEST(ModelLevelSelectScreen, OneLevelStaysCheckedAndOnlyPhysicalChoosesTheServer)
{
    ModelLevelSelectScreen screen;
    ASSERT_TRUE(screen.m_physicalChk->isChecked());
    // A click on a checked QCheckBox unchecks it, so the dialog has to check it again for one
    // level to remain.
    screen.m_physicalChk->click();
    EXPECT_TRUE(screen.m_physicalChk->isChecked()) << "clicking the checked level keeps it";
    EXPECT_EQ(screen.selectedModelLevel(), 2);

    screen.m_logicalChk->click();
    EXPECT_TRUE(screen.m_logicalChk->isChecked());
    EXPECT_FALSE(screen.m_physicalChk->isChecked());
    EXPECT_FALSE(screen.m_dbTypePop->isEnabled());
    EXPECT_FALSE(screen.m_dbVersionPop->isEnabled());
    EXPECT_EQ(screen.selectedModelLevel(), 2) << "answers 2 whatever is checked";

    // Called directly instead of clicking, so the slot itself must move the check mark.
    screen.conceptualModelSelected();
    EXPECT_TRUE(screen.m_conceptualChk->isChecked());
    EXPECT_FALSE(screen.m_logicalChk->isChecked());
    EXPECT_EQ(screen.selectedModelLevel(), 2);

    screen.physicalModelSelected();
    EXPECT_FALSE(screen.m_conceptualChk->isChecked());
    EXPECT_TRUE(screen.m_dbTypePop->isEnabled());
    EXPECT_TRUE(screen.m_dbVersionPop->isEnabled());
}

TEST(ModelLevelSelectScreen, TheModalRunAnswersOneForOkAndZeroOtherwise)
{
    const struct
    {
        const char *button;
        int code;
    } cases[] = {{"ok", 1}, {"cancel", 0}};
    for (const auto &c : cases) {
        ModelLevelSelectScreen screen;
        // Queued before exec(), which blocks; the zero timer fires once the dialog's own event
        // loop runs.
        QTimer::singleShot(0, &screen, [&] { screen.findChild<QPushButton *>(c.button)->click(); });
        EXPECT_EQ(screen.exec(), c.code) << c.button;
        EXPECT_EQ(screen.returnCode(), c.code) << c.button;
    }
    // A fresh dialog, so the zero cannot be left over from the cancel case.
    ModelLevelSelectScreen closed;
    QTimer::singleShot(0, &closed, [&] { closed.close(); });
    EXPECT_EQ(closed.exec(), 0) << "the close button";
}
