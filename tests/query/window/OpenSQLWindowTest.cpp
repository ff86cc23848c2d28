// The open-SQL-file dialog on the stand-in: the local connections, the schemas listed over a private
// connection, and OK only for a listed schema.

#include "tests/query/window/QueryWindowFixture.h"

#include "query/window/OpenSQLWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class OpenSQLDialog : public QueryWindowOnStandin
{
};

TEST_F(OpenSQLDialog, ListsTheSchemasOfAPrivateConnection)
{
    server = open(kBanner112);
    ASSERT_TRUE(server);
    TAdmServer::servers() << server;
    OpenSQLWindow dialog;
    dialog.PrepareShow();
    ASSERT_EQ(dialog.popConnection->count(), 1);
    EXPECT_EQ(dialog.popConnection->itemText(0), "demo");
    EXPECT_EQ(dialog.popConnection->currentIndex(), -1);
    EXPECT_FALSE(dialog.OKButton->isEnabled());
    EXPECT_TRUE(dialog.comboSchema->isHidden());

    // The connection keeps no password: it is asked for, and typed into the private copy only.
    int asked = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&asked] {
        QWidget *w = QApplication::activeModalWidget();
        auto *field = w ? w->findChild<QLineEdit *>("getpasswordfield") : nullptr;
        if (!field)
            return;
        ++asked;
        field->setText("tiger");
        w->findChild<QPushButton *>("GetInfoOKButton")->click();
    });
    answer.start(10);
    server->sqlConnection()->address()->setPassword("");
    dialog.popConnection->setCurrentIndex(0);
    dialog.ConnectionChange();
    EXPECT_EQ(asked, server->ShouldAskPasswordBeforeConnect() ? 1 : 0);
    EXPECT_EQ(server->sqlConnection()->address()->password(), "");
    ASSERT_TRUE(dialog.privateServer());
    EXPECT_EQ(dialog.currentConnection(), server);
    // The connection of the tree stays as it was.
    EXPECT_FALSE(server->sqlConnection()->isConnected());
    EXPECT_NE(dialog.privateServer(), server.get());
    EXPECT_TRUE(dialog.privateServer()->sqlConnection()->isConnected());
    QStringList listed;
    for (int i = 0; i < dialog.comboDatabase->count(); ++i)
        listed << dialog.comboDatabase->itemText(i);
    EXPECT_TRUE(listed.contains("SCOTT")) << listed.join(',').toStdString();
    EXPECT_TRUE(listed.contains("HR"));
    EXPECT_FALSE(dialog.OKButton->isEnabled());

    struct Case
    {
        QString typed;
        bool ok;
    };
    for (const Case &c : {Case{"SC", false}, Case{"SCOTT", true}, Case{"NOBODY", false}, Case{"HR", true}}) {
        dialog.comboDatabase->setEditText(c.typed);
        EXPECT_EQ(dialog.OKButton->isEnabled(), c.ok) << c.typed.toStdString();
    }
    EXPECT_EQ(dialog.selectedDatabase(), "HR");

    // The same connection again: the list is read anew over the same private connection.
    TAdmServer *same = dialog.privateServer();
    dialog.ConnectionChange();
    EXPECT_EQ(dialog.privateServer(), same);
    EXPECT_EQ(dialog.comboDatabase->count(), listed.size());
    EXPECT_FALSE(dialog.OKButton->isEnabled());
    TAdmServer::servers().removeAll(server);
}

} // namespace
