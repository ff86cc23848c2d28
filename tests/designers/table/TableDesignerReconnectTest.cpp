// The table designer's Save after the server went away and came back: the session is opened again for
// the Save off the GUI thread (its after-connect statements included), the Save's outcome shown once.
#include "TableDesignerSaving.h"
#include "support/DesignerJobs.h"
#include "support/GuiThreadWatched.h"
#include "support/PostedCalls.h"

#include <QMessageBox>

namespace {

// The modal boxes shown until done holds of them, each closed as it comes, and those the model's queued
// calls bring after.
QStringList boxesUntil(const std::function<bool(const QStringList &)> &done)
{
    QStringList boxes;
    const auto closeBox = [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxes << box->objectName() + ": " + box->informativeText();
            box->done(0);
        }
    };
    RunEventsUntil(
        [&] {
            closeBox();
            return done(boxes);
        },
        20000);
    for (int pass = 0; pass < 3; ++pass) {
        RunPostedCalls(1);
        closeBox();
    }
    return boxes;
}

TEST_F(TableDesignerSave, TheSaveClickedAfterTheServerCameBackOpensTheSessionOffTheGuiThread)
{
    const GuiThreadWatched watched;
    TableDesign_oracle *designer = deptWithDnameLength("24");
    ASSERT_TRUE(designer);
    const int port = server->port();
    server->kill();
    // Twice while the server is away: the session found gone, then the connection closed.
    for (int away = 0; away < 2; ++away) {
        QTest::mouseClick(designer->saveBtn(), Qt::LeftButton);
        WaitForDesignerJobs();
        const QStringList boxes = boxesUntil([](const QStringList &shown) { return !shown.isEmpty(); });
        ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
        EXPECT_TRUE(boxes.first().contains("ORA-12541")) << boxes.first().toStdString();
    }
    ASSERT_TRUE(designer->isModified());
    ASSERT_FALSE(designer->sqlConnection()->isConnected());

    ASSERT_TRUE(server->start(port));
    QTest::mouseClick(designer->saveBtn(), Qt::LeftButton);
    WaitForDesignerJobs();
    const QStringList boxes =
        boxesUntil([&](const QStringList &) { return !designer->isModified() && !designer->isProcessing(); });
    EXPECT_EQ(boxes, QStringList()) << "a Save that succeeds shows no box";
    EXPECT_FALSE(designer->isModified());
    EXPECT_TRUE(designer->sqlConnection()->isConnected());

    auto reader = TAdmServer::GetInstanceByServerType(3);
    reader->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
    ASSERT_TRUE(reader->Activate());
    std::unique_ptr<SQLResult> length = reader->sqlConnection()->queryString(
        "SELECT DATA_LENGTH FROM ALL_TAB_COLUMNS WHERE TABLE_NAME = 'DEPT' AND COLUMN_NAME = 'DNAME'");
    ASSERT_TRUE(length) << reader->sqlConnection()->getLastErrorMessage().toStdString();
    EXPECT_EQ(length->fetchRowAsArray().toList().value(0).toInt(), 24);
    length->fetchIsOver();
    reader->Close();
}

} // namespace
