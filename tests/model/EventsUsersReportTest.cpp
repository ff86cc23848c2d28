// Events (CREATE/ALTER text by server version, comparison, information pane), users and synonyms,
// and the HTML table structure report.
#include "ModelFixtures.h"
#include "access/SQLConnection.h"
#include "access/SQLEscapeMethods.h"
#include "model/SchemaOutputChannel.h"
#include "model/StructureReportFile.h"
#include "model/TAdmEvent.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TAdmUser.h"
#include "support/access/ScriptedSocket.h"

#include "ModelMoreFixtures.h"
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Builds the baseline event that the tests below vary. In the expected texts, type 1 with interval
// 1 and DAY reads as EVERY 1 DAY, and status 0 reads as ENABLE. The start, execution time and
// comment are not set here, so a row that sets one of them differs from the baseline in just that
// point. The expected strings spell these values out, so a change here has to be carried into
// them.
TAdmEventPtr eventOn(const TAdmSchemaPtr &schema, int version)
{
    auto event = NewModelObject<TAdmEvent>(nullptr);
    auto connection = connectionOfType(1, version);
    // What the MySQL driver would give the connection: quoting of text values.
    connection->_setSqlEscapeMethods(std::make_shared<SQLEscapeMethods>());
    event->setConnection(connection);
    event->setHolder(schema);
    event->setName("purge");
    event->setDefiner("root@localhost");
    event->type = 1;
    event->intervalValue = "1";
    event->intervalField = "DAY";
    event->status = 0;
    event->definition = "DELETE FROM log";
    return event;
}

TEST(Events, DefinerFormAndComparison)
{
    auto schema = TAdmSchema::GetInstanceByContext(connectionOfType(1, 50500));
    schema->setName("app");
    auto loaded = eventOn(schema, 50500);
    EXPECT_EQ(loaded->formatdefiner(), "`root`@`localhost`");
    // The formatted definer is held apart from the raw one: a text without @ is stored as
    // definer(), while formatdefiner() stays at the last value that could be split into user and
    // host.
    loaded->setDefiner("nohost");
    EXPECT_EQ(loaded->formatdefiner(), "`root`@`localhost`") << "a definer without @ keeps the old form";
    EXPECT_EQ(loaded->definer(), "nohost");
    // Brings the raw and the formatted definer back into agreement before copies are taken of this
    // event.
    loaded->setDefiner("root@localhost");

    // The rows show how compare() grades a difference: -1 for none, 13 for a changed comment,
    // status or completion option, and 29 once the schedule is touched. The last row changes
    // status and type together and still expects 29, so the schedule outranks the options.
    struct Row
    {
        std::function<void(TAdmEvent &)> edit;
        int expected;
    } rows[] = {
        {[](TAdmEvent &) {}, -1},
        {[](TAdmEvent &e) { e.starts = "'2027-06-01 00:00:00'"; }, 29},
        {[](TAdmEvent &e) { e.intervalField = "HOUR"; }, 29},
        {[](TAdmEvent &e) { e.comment = "c"; }, 13},
        {[](TAdmEvent &e) { e.status = 1; }, 13},
        {[](TAdmEvent &e) { e.onCompletionPreserve = true; }, 13},
        {[](TAdmEvent &e) {
             e.status = 1;
             e.type = 0;
         },
         29},
    };
    // The loaded start carries no quotes, while the edited copies get it in quotes. The first row
    // therefore compares 2026-01-01 00:00:00 with '2026-01-01 00:00:00' and must give -1.
    loaded->starts = "2026-01-01 00:00:00";
    for (const Row &r : rows) {
        // A fresh copy for each row keeps the edits from adding up, since a status left over from
        // one row would change the grade of the next.
        auto edited = loaded->copyEvent();
        edited->starts = "'" + loaded->starts + "'"; // typed with quotes: still the same
        // Runs after the start has been quoted, so the row with a start of its own replaces the
        // quoted value instead of being overwritten by it.
        r.edit(*edited);
        EXPECT_EQ(edited->compare(loaded.get()), r.expected);
    }
    auto copy = loaded->copyEvent();
    EXPECT_EQ(copy->formatdefiner(), loaded->formatdefiner());
    EXPECT_EQ(copy->definition, loaded->definition);
}

TEST(Events, CreateAndAlterTextByVersion)
{
    auto schema = TAdmSchema::GetInstanceByContext(connectionOfType(1, 50500));
    schema->setName("app");
    struct Row
    {
        int version;
        bool versionComments;
        std::function<void(TAdmEvent &)> edit; // null: a new event (no loaded one)
        // Against a loaded event, keeping "purge" gives an ALTER that holds just the changed
        // clauses, or an empty text if nothing changed. "purge2" gives a whole CREATE under the
        // new name. An empty comment is written as COMMENT '' for a new event but left out of the
        // CREATE made for a new name.
        QString newName;                       // null: the event's own name
        QString expected;
    } rows[] = {
        {50099, true, nullptr, QString(), ""},
        {50105, false, nullptr, QString(), ""},
        {50500, false, nullptr, QString(),
         "CREATE DEFINER = `root`@`localhost` EVENT app.purge\nON SCHEDULE EVERY 1 DAY\nON COMPLETION "
         "NOT "
         "PRESERVE\nENABLE\nCOMMENT ''\nDO\nDELETE FROM log"},
        {50500, false, [](TAdmEvent &) {}, "purge", ""},
        {50500, false, [](TAdmEvent &) {}, "purge2",
         "CREATE DEFINER = `root`@`localhost` EVENT app.purge2\nON SCHEDULE EVERY 1 DAY\nON COMPLETION "
         "NOT "
         "PRESERVE\nENABLE\nDO\nDELETE FROM log"},
        {50500, false, [](TAdmEvent &e) { e.comment = "nightly cleanup"; }, "purge",
         "ALTER EVENT app.purge\nCOMMENT 'nightly cleanup'"},
        {50500, false, [](TAdmEvent &e) { e.status = 1; }, "purge", "ALTER EVENT app.purge\nDISABLE"},
        {50500, false, [](TAdmEvent &e) { e.starts = "'2027-01-01'"; }, "purge",
         "ALTER EVENT app.purge\nON SCHEDULE EVERY 1 DAY\nSTARTS '2027-01-01'"},
        {50500, false, [](TAdmEvent &e) { e.status = 3; }, "purge", "ALTER EVENT app.purge\n"},
        {50110, true, [](TAdmEvent &e) { e.status = 2; }, "purge2",
         "CREATE /*!50117 DEFINER = `root`@`localhost` */ EVENT app.purge2\nON SCHEDULE EVERY 1 DAY\nON "
         "COMPLETION NOT PRESERVE\n/*!50118 DISABLE ON SLAVE */ \nDO\nDELETE FROM log"},
        {50102, true,
         [](TAdmEvent &e) {
             // Type 0 turns the schedule from EVERY to AT. The copy still has its interval of 1
             // DAY, but the expected text takes executeAt and leaves the interval out.
             e.type = 0;
             e.executeAt = "'2027-01-01'";
         },
         "other",
         "/*!50106 CREATE */ /*!50117 DEFINER = `root`@`localhost` */ /*!50106 EVENT app.other\nON "
         "SCHEDULE AT "
         "'2027-01-01'\nON COMPLETION NOT PRESERVE\nENABLE\nDO\nDELETE FROM log */"},
    };
    for (const Row &r : rows) {
        auto loaded = eventOn(schema, r.version);
        auto edited = loaded->copyEvent();
        // Null here means there is no loaded event, which leads to a CREATE. That is different
        // from a row whose edit does nothing: such a row compares with the loaded event and, under
        // the same name, expects an empty text.
        const TAdmEvent *against = nullptr;
        // A std::function made from nullptr tests as false, which is how a row marks its event as
        // new.
        if (r.edit) {
            r.edit(*edited);
            against = loaded.get();
        }
        EXPECT_EQ(edited->GetAddChangeSQL(against, r.newName, true, r.versionComments).toStdString(),
                  r.expected.toStdString())
            << r.version;
    }
    // The table's new-event row at 50500 expects a definer and the prefix "app.". This call
    // differs from it in the third flag and in passing the last one as false, and the text then
    // starts with neither of them.
    auto bare = eventOn(schema, 50500);
    EXPECT_TRUE(
        bare->GetAddChangeSQL(nullptr, QString(), false, false, false).startsWith("CREATE EVENT purge\n"));
}

TEST(Events, InformationPanePairsLabelsByVersion)
{
    // The label list grows with the server version, from 16 at 50111 to 17 at 50112 and 22 at
    // 50121, where the body also moves from position 3 to 4. Up to 50111 the body's value is the
    // definition; from 50112 on it is the separate body field.
    struct Row
    {
        int version;
        int count;
        int bodyAt; // position of the "eventbody" label's value
        QString bodyValue;
    } rows[] = {{50111, 16, 3, "DELETE FROM log"}, {50112, 17, 3, "BODY TEXT"}, {50121, 22, 4, "BODY TEXT"}};
    for (const Row &r : rows) {
        auto schema = TAdmSchema::GetInstanceByContext(connectionOfType(1, r.version));
        schema->setName("app");
        auto event = eventOn(schema, r.version);
        // Differs from the definition on purpose, because equal texts could not tell which of the
        // two fields the pane shows.
        event->body = "BODY TEXT";
        const QStringList labels = event->getObjectLabels();
        const QVariantList values = event->getObjectValues();
        EXPECT_EQ(labels.size(), r.count) << r.version;
        // Labels and values are parallel lists: the value at a position belongs to the label at
        // that position. Different sizes must end the test before values are looked up by label
        // position.
        ASSERT_EQ(values.size(), labels.size());
        EXPECT_EQ(labels[r.bodyAt], "eventbody");
        EXPECT_EQ(values[r.bodyAt].toString(), r.bodyValue) << r.version;
        // The stored numbers of the baseline event, status 0 and type 1, appear in the pane as
        // words.
        EXPECT_EQ(values[labels.indexOf("status")].toString(), "ENABLED");
        EXPECT_EQ(values[labels.indexOf("type")].toString(), "RECURRING");
    }
}

TEST(UsersAndSynonyms, DropCopyAndDefaults)
{
    auto scripted = std::make_shared<korvane::test::ScriptedServer>();
    auto server = TAdmServer::GetInstanceByServerType(3);
    auto connection = std::make_shared<korvane::test::ScriptedConnection>(scripted, 3);
    // Dropping a user sends a statement, so the connection has to be open before the server and
    // the user are built on it.
    ASSERT_TRUE(connection->connect());
    server->setSQLConnection(connection);
    server->setActive(true);

    auto user = TAdmUser::GetInstanceByContext(connection, true);
    user->setServer(server);
    // The space in the name shows that the identifier is quoted: the statement expected below is
    // DROP user "scott tiger".
    user->setName("scott tiger");
    user->setPassword("typed so far");
    user->setUid(7);
    EXPECT_TRUE(user->drop());
    EXPECT_FALSE(user->rename("x"));
    QStringList sent;
    // Statements that begin with "ping" are left out, so the list and the failure message show
    // just the others.
    for (const QString &s : scripted->statements()) {
        if (!s.startsWith("ping"))
            sent << s;
    }
    EXPECT_TRUE(sent.contains("DROP user \"scott tiger\"")) << sent.join(" | ").toStdString();
    // Counted over the full list, pings included, since a refused rename must not talk to the
    // server at all.
    const qsizetype count = scripted->statements().size();
    EXPECT_FALSE(user->rename("y"));
    EXPECT_EQ(scripted->statements().size(), count) << "a rename sends nothing";
    // The copy keeps values not yet saved, such as a half-typed password, and refers to the same
    // server object instead of a second one.
    auto copy = user->copyUser();
    EXPECT_EQ(copy->password(), "typed so far");
    EXPECT_EQ(copy->uid(), 7);
    EXPECT_EQ(copy->serverObject(), server.get());

    // Scripts the server's refusal for this exact statement: the last two members are the error
    // number and its message. The drop of "locked" must pass that failure on as false.
    scripted->script("DROP user \"locked\"",
                     {{}, {}, {}, 1940, "ORA-01940: cannot drop a user that is connected"});
    auto busy = TAdmUser::GetInstanceByContext(connection, true);
    busy->setServer(server);
    busy->setName("locked");
    // Declared ahead of the refused drop, so that an alert raised by it is caught here.
    korvane::test::AlertCatcher alerts;
    EXPECT_FALSE(busy->drop());

    // Made without a connection of its own, a synonym still answers with a connection object of
    // type 3 that is not open. Code that asks for it gets no null pointer, but dropping fails and
    // the DDL is empty.
    auto synonym = NewModelObject<TAdmSynonym>(nullptr); // the generic answers
    ASSERT_TRUE(synonym->connection());
    EXPECT_EQ(synonym->connection()->serverType(), 3);
    EXPECT_FALSE(synonym->connection()->isConnected());
    EXPECT_FALSE(synonym->drop());
    EXPECT_EQ(synonym->getObjectDDL(), "");
    TAdmObjGroup group;
    EXPECT_EQ(group.name, "");
    EXPECT_FALSE(group.active);
    EXPECT_TRUE(group.objList.isEmpty());
}

// A table whose copy answers the given columns.
struct ReportTable : TAdmTable
{
    QList<TAdmFieldDefPtr> fields;
    // Counts the copies the report asks for, so the test can tell that each listed table was
    // copied, even when one table is listed twice.
    int clones = 0;
    // Keeps the connection handed to the last copy. The shared pointer holds it alive after the
    // channel is closed, so its settings can still be examined then.
    std::shared_ptr<SQLConnectionBase> clonedWith;
    std::shared_ptr<TAdmTable>
    cloneTableWithConnection(const std::shared_ptr<SQLConnectionBase> &connection) const override
    {
        // Just the columns are passed on. The copy gets no name, so a table name found in the
        // report was taken from the original table.
        auto copy = std::make_shared<ReportTable>();
        copy->fields = fields;
        // The overridden method is const, yet the count belongs to the original. The cast is well
        // defined because the tests create these tables as non-const objects.
        const_cast<ReportTable *>(this)->clones++;
        const_cast<ReportTable *>(this)->clonedWith = connection;
        return copy;
    }
    QList<TAdmFieldDefPtr> GetFieldDefs() const override { return fields; }
};

TEST(StructureReport, ReadsThroughACopyWithTheConnectionsSettings)
{
    // The program's own connection class: nothing here connects.
    auto connection = std::make_shared<SQLConnection>(3, QStringLiteral("behind.tunnel"),
                                                      QStringLiteral("scott"), QStringLiteral("tiger"), 1521);
    // These settings are made before the channel exists and are looked for again on the connection
    // that the table copy receives.
    connection->version = 112040;
    connection->setUsesSSL(true);
    connection->setUsesSSHTunnel(true);
    connection->setTimeoutValue(77);
    auto table = std::make_shared<ReportTable>();
    table->init();
    table->setName("EMP");

    // Neither a path nor a buffer is given, so the report is kept nowhere. The table is still
    // copied, and that is all this test needs.
    SchemaOutputChannel channel(QString(), nullptr, connection);
    channel.writeTableSpec(table.get());
    channel.closeChannel();
    // The cast gives null for another connection class, so the assertion also proves that the
    // report's connection is of the program's own class, whose settings are read next.
    auto used = std::dynamic_pointer_cast<SQLConnection>(table->clonedWith);
    ASSERT_TRUE(used);
    EXPECT_NE(used, connection) << "a connection of its own";
    EXPECT_TRUE(used->usesSSL());
    EXPECT_TRUE(used->usesSSHTunnel()) << "a tunnelled connection is reported through the tunnel";
    EXPECT_EQ(used->timeoutValue(), 77);
    EXPECT_EQ(used->version, 112040);
    EXPECT_EQ(used->isCaseSensitive(), connection->isCaseSensitive());
    ASSERT_TRUE(used->address());
    EXPECT_EQ(used->address()->host(), "behind.tunnel");
    // The host is equal but the address is a different object, so a change to one connection's
    // address does not reach the other.
    EXPECT_NE(used->address(), connection->address());
}

// A schema whose saved files live in a folder of the test's choosing.
class FolderSchema : public TAdmSchema
{
public:
    QString folder;
    QString savepath() const override { return folder; }
};

TEST(StructureReport, FileDeclaresTheConnectionsCharsetAndIsOpened)
{
    // Declared before the connection and the schema, and so destroyed after them, which keeps the
    // scripted connections in place while a report is written.
    korvane::test::ScriptedConnections scripted;
    auto connection = connectionOfType(3);
    auto schema = std::make_shared<FolderSchema>();
    schema->init();
    schema->bindWithContext(connection);
    schema->setSQLConnection(connection);
    schema->setName("HR");
    schema->folder = QDir::homePath() + "/report-folder/HR";
    QStringList opened;
    // Notes the path and reports success, so that no viewer is started and the test can compare
    // what would have been opened.
    const ReportFileOpener open = [&](const QString &path) {
        opened << path;
        return true;
    };
    QString path;
    // An inactive schema is refused before anything is opened, which the empty list confirms.
    EXPECT_FALSE(ViewTargetTablesStructureAndReturnFilePath(schema.get(), {}, &path, open)) << "not open";
    EXPECT_TRUE(opened.isEmpty());

    schema->setActive(true);
    // The charset depends on the encoding and the version together: encoding 4 declares UTF-8 at
    // version 50000 but nothing at 190000. The declaring rows come first, so a declaration left
    // over in the reused file would show up in the later rows, which expect none.
    struct Row
    {
        uint64_t encoding;
        int32_t version;
        QString charset; // empty: nothing declared
    } rows[] = {{5, 190000, "ISO-8859-1"}, {4, 50000, "UTF-8"}, {4, 190000, ""}, {11, 0, ""}};
    for (const Row &r : rows) {
        // The rows share one connection, and the schema was bound to it above, so changing it here
        // is enough for the next report to see the new values.
        connection->setEncoding(r.encoding);
        connection->version = r.version;
        const bool declared = !r.charset.isEmpty();
        opened.clear();
        ASSERT_TRUE(ViewTargetTablesStructureAndReturnFilePath(schema.get(), {}, &path, open)) << r.encoding;
        EXPECT_EQ(path, schema->folder + "/tmp-Schema.html");
        EXPECT_EQ(opened, QStringList{path});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        // For a row without a charset this text ends in an empty value. Such a report must not
        // begin with it, which is why the comparison below expects false.
        const QString meta =
            "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + r.charset + "\">";
        EXPECT_EQ(html.startsWith("<html>\n" + meta), declared) << r.encoding;
        EXPECT_EQ(html.count("charset="), declared ? 1 : 0)
            << "an existing file is replaced, not appended to";
        EXPECT_TRUE(html.contains("<h3>Schema: HR</h3>"));
    }
}

TEST(StructureReport, HtmlOfATableEscapesWhatItWrites)
{
    // The report's own connections are made on a scripted server.
    korvane::test::ScriptedConnections scripted;
    auto connection = connectionOfType(3);
    connection->setEncoding(4);
    auto schema = TAdmSchema::GetInstanceByContext(connection);
    // Schema, table and column names all contain markup characters, so each place where the report
    // writes a name is tried.
    schema->setName("HR<script>");
    auto table = std::make_shared<ReportTable>();
    table->init();
    table->setName("EMP&<b>");
    table->setHolder(schema);
    auto column = [&](const QString &name, const QString &type, bool allowNull, const QString &defaultValue,
                      int keyOrder) {
        auto f = TAdmFieldDef::GetInstanceByContext(connection);
        f->setName(name);
        f->setType(type);
        f->setAllowNull(allowNull);
        // A null default means that the column has none, and it is then not set at all. This
        // differs from a default that is an empty text.
        if (!defaultValue.isNull())
            f->setDefaultValue(defaultValue, true);
        f->setPrimaryKeyOrder(keyOrder);
        return f;
    };
    // ID has key order 2 and no default, so it must show the key mark P and an empty default cell.
    // The second column has key order 0 and is not part of the key.
    table->fields = {column("ID", "NUMBER", false, QString(), 2),
                     column("<img src=x>", "VARCHAR2", true, "'a<b'", 0)};

    QByteArray data;
    const QString path = QDir::homePath() + "/reports/r.html";
    SchemaOutputChannel channel(path, &data, connection);
    // The same table is passed twice, which is the smallest list with a gap between tables: two
    // copies are made and one separator is written.
    channel.writeSchemaSpec(schema.get(), {table, table});
    // Closed before the results are read, so that both the buffer and the file hold the finished
    // report.
    channel.closeChannel();

    const QString html = QString::fromUtf8(data);
    EXPECT_TRUE(html.startsWith("<html>\n<head><style>          body {font-family:Helvetica}"));
    EXPECT_TRUE(html.endsWith("</div>\n</body>\n</html>\n"));
    EXPECT_TRUE(html.contains("<h3>Schema: HR&lt;script&gt;</h3>\n"));
    // The style text is matched to the character, including the run of 42 spaces, so a change to
    // the layout of that style string has to be repeated here.
    EXPECT_TRUE(html.contains("padding: 8px;" + QString(42, ' ') + "\">EMP&amp;&lt;b&gt;</h4>"));
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_FALSE(html.contains("<img"));
    EXPECT_TRUE(html.contains("\t<td width=35%>&lt;img src=x&gt;</td>\n"));
    // Two spellings of the single quote are accepted, escaped or plain. The < between the letters
    // must be escaped in both.
    EXPECT_TRUE(html.contains("\t<td width=20%>&#39;a&lt;b&#39;</td>\n") ||
                html.contains("\t<td width=20%>'a&lt;b'</td>\n"));
    EXPECT_TRUE(html.contains("\t<td width=%>P</td>\n\t<td width=35%>ID</td>\n")) << "key column marked";
    EXPECT_TRUE(html.contains("\t<td width=15%>No</td>\n\t<td width=20%></td>\n"))
        << "no default: empty cell";
    EXPECT_TRUE(html.contains(
        "\t<th style=\"border-bottom:2pt solid #000000;text-align:left\" width=30%>Type</th>\n"));
    EXPECT_EQ(html.count("<br><br><br><br><br>\n"), 1) << "only between two tables";
    EXPECT_EQ(table->clones, 2);
    EXPECT_GE(scripted.server->connects.load(), 1) << "the report reads through a connection of its own";
    EXPECT_FALSE(connection->isConnected()) << "the caller's connection is left alone";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), data) << "the file and the buffer get the same report";

    // With no tables the report still has its heading, but neither a table nor a separator.
    QByteArray emptyData;
    SchemaOutputChannel empty(QString(), &emptyData, connection);
    auto bare = TAdmSchema::GetInstanceByContext(connection);
    bare->setName("EMPTY");
    empty.writeSchemaSpec(bare.get(), {});
    empty.closeChannel();
    EXPECT_TRUE(QString::fromUtf8(emptyData).contains("<h3>Schema: EMPTY</h3>\n"));
    EXPECT_FALSE(emptyData.contains("<br><br>"));
    EXPECT_FALSE(emptyData.contains("<table"));

    // Writing without any destination must simply pass.
    SchemaOutputChannel nowhere(QString(), nullptr, connection);
    nowhere.writeTableSpec(table.get());
    nowhere.closeChannel();
    // Asking twice for a known format gives the same dictionary, and an unknown format gives null,
    // so a caller has to check before using it.
    EXPECT_EQ(SchemaOutputChannel::GetFormatDictionaryForFormat("html"),
              SchemaOutputChannel::GetFormatDictionaryForFormat("html"));
    EXPECT_EQ(SchemaOutputChannel::GetFormatDictionaryForFormat("rtf"), nullptr);
    EXPECT_EQ(SchemaOutputChannel::GetNameOfColumn("20x"), "");
}

} // namespace

namespace {

TEST(Events, DuplicateRunsTheServerTextUnderTheTargetSchema)
{
    auto scripted = std::make_shared<korvane::test::ScriptedServer>();
    auto connection = std::make_shared<korvane::test::ScriptedConnection>(scripted, 1);
    ASSERT_TRUE(connection->connect());
    connection->version = 50500;
    // Both schemas sit on one connection, because duplicateTo() sends its statement there and
    // refuses a target on a different one.
    auto schemaNamed = [&](const QString &name) {
        auto schema = TAdmSchema::GetInstanceByContext(connection);
        schema->setName(name);
        schema->setActive(true);
        return schema;
    };
    auto app = schemaNamed("app"), backup = schemaNamed("backup");
    auto event = eventOn(app, 50500);
    // eventOn() gives the event a connection of its own, which is replaced here so that its
    // statements reach the scripted server.
    event->setConnection(connection);
    const QString create =
        "CREATE DEFINER=`root`@`localhost` EVENT `purge` ON SCHEDULE EVERY 1 DAY DO DELETE FROM log";
    korvane::test::ScriptedReply reply;
    reply.columns = {"Create Event"};
    reply.rows = {{create.toUtf8()}};
    // The reply is tied to this exact text, so it also checks how the event asks for its
    // definition: under the schema's name and in lower case.
    scripted->script("show create event app.purge", reply);
    EXPECT_EQ(event->getObjectDDL(), create);
    // The text is the server's own, with one change: the quoted name `purge` becomes backup.purge.
    // The definer, schedule and body are sent on as they came.
    EXPECT_TRUE(event->duplicateTo(backup.get()));
    EXPECT_TRUE(scripted->statements().contains(
        "CREATE DEFINER=`root`@`localhost` EVENT backup.purge ON SCHEDULE EVERY 1 DAY DO DELETE FROM log"))
        << scripted->statements().join(" | ").toStdString();

    auto elsewhere = TAdmSchema::GetInstanceByContext(connectionOfType(1, 50500));
    elsewhere->setName("other");
    // The target is named and active like the others, which leaves the other connection as the
    // reason for the refusal.
    elsewhere->setActive(true);
    EXPECT_FALSE(event->duplicateTo(elsewhere.get())) << "another connection";

    korvane::test::AlertCatcher alerts;
    korvane::test::ScriptedReply unknown;
    unknown.errorNo = 1539;
    unknown.errorMessage = "Unknown event 'purge'";
    // Scripting the same statement again replaces the earlier reply, so the definition can no
    // longer be read. The duplicate then fails and tells the user once.
    scripted->script("show create event app.purge", unknown);
    EXPECT_FALSE(event->duplicateTo(backup.get()));
    EXPECT_EQ(alerts.texts().size(), 1);
}

} // namespace
