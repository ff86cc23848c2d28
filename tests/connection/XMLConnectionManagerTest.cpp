/*
 * Takes connections through an export to XML and an import back, and compares the text written,
 * the list that load returns and the settings stored on the way. Import tests write small files of
 * their own, and those that run a table call SetUp again before each case. Where a name is already
 * taken, ConflictAnswers supplies prepared answers and counts the questions. A large part of the
 * checks is about what must not pass: passwords, external entities and save paths outside the
 * application folder.
 */
#include "connection/XMLConnectionManager.h"
#include "ExchangeFileFixture.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

namespace {

// Each generateXML call adds one connection to the writer, and nothing reaches the disk before
// save. A failed save is recorded with EXPECT and the path is returned all the same, since ASSERT
// cannot be used in a function that returns a value.
QString exportToFile(const TAdmServerList &servers, const QString &path)
{
    XMLConnectionManager writer;
    for (const TAdmServerPtr &s : servers)
        writer.generateXML(*s);
    writer.setPath(path);
    EXPECT_TRUE(writer.save());
    return path;
}

// Needs a server whose connection and address both exist. The reference stays with that connection
// and must not outlive it.
const DBSocketAddress &addressOf(const TAdmServerPtr &s)
{
    return *s->sqlConnection()->address();
}

// One Oracle connection element with the attributes given; the rest as an export writes them.
QByteArray oneConnectionFile(const QByteArray &rootAttributes, const QByteArray &connectionAttributes)
{
    // Both arguments are pasted in as they stand. The root attributes bring their own leading
    // blank, as in " Ver=\"1.3\"", while the others follow a blank that is already there. They
    // must not repeat Host, Port or another attribute given here, since XML refuses an element
    // with the same attribute twice.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Connections" + rootAttributes +
           ">\n  <Connection ConnectionName=\"one\" ConnType=\"ORACLE\" Host=\"h\" Port=\"1521\" " +
           connectionAttributes + "/>\n</Connections>\n";
}

} // namespace

TEST_F(ExchangeFileTest, ExportOfTheFixtureSetEqualsTheGoldenFile)
{
    QTemporaryDir dir;
    const QString path = exportToFile(fixtureSet(), dir.filePath("set.kcx"));
    const QByteArray written = readAll(path);
    const QByteArray golden = readAll(dataFile("fixture-set.kcx"));
    // Stops here when the golden file could not be read, which would otherwise look like a
    // difference in the export.
    ASSERT_FALSE(golden.isEmpty());
    // As std::string, GoogleTest prints a difference line by line when these texts of several
    // lines are not equal.
    EXPECT_EQ(written.toStdString(), golden.toStdString());
    // Every connection carries all its attributes, and no password has a value.
    EXPECT_EQ(written.count("<Connection "), 6);
    // The leading blank picks attributes named exactly Password. An element can have just one, so
    // beside the six connections two other elements carry it.
    EXPECT_EQ(written.count(" Password=\"\""), 6 + 2);
    // Without the blank, attributes whose names merely end in Password count too, which gives 26.
    // One that held a value would not match, and the count would fall short.
    EXPECT_EQ(written.count("Password=\"\""), 6 * 4 + 2);
}

// A disk that fills up part-way through an export over an earlier file: the earlier file stays whole.
TEST_F(ExchangeFileTest, AnExportThatCannotBeWrittenWholeKeepsTheOldFile)
{
    QTemporaryDir dir;
    // The earlier export has to be complete first: it is the file to be kept and the text compared
    // at the end.
    const QString path = exportToFile(fixtureSet(), dir.filePath("set.kcx"));
    const QByteArray before = readAll(path);
    XMLConnectionManager writer;
    for (const TAdmServerPtr &s : fixtureSet())
        writer.generateXML(*s);
    writer.setPath(path);
    // Writes past 512 bytes fail with EFBIG instead of raising SIGXFSZ.
    struct rlimit old
    {
    };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Just the soft limit goes down. A process without privileges cannot raise a lowered hard
    // limit again, so the old state could not be restored.
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is checked after limit and handler are back. Both hold for the whole process, so
    // a failure message sent to a file could run into the limit as well.
    const bool saved = writer.save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(readAll(path), before);
    // The names are compared as a whole list, so a partly written file left under another name
    // would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"set.kcx"}) << "no temporary left";
}

TEST_F(ExchangeFileTest, ReadingBackGivesTheSameConnectionsWithoutPasswords)
{
    TAdmServerList originals = fixtureSet();
    // Passwords the user saved must not travel.
    originals[0]->sqlConnection()->address()->setPassword("tiger");
    // sshParam is optional, so entry 2 of the fixture set has to be one with an SSH part.
    originals[2]->options.sshParam->password = "jumpsecret";
    originals[4]->options.httpParam.password = "websecret";
    // Set to show that the flag does not travel: useSSL is expected to be false on each imported
    // connection.
    originals[0]->options.useSSL = true;
    QTemporaryDir dir;
    const QString path = exportToFile(originals, dir.filePath("set.kcx"));
    const QByteArray file = readAll(path);
    // The raw bytes are searched, so a secret is found in whatever attribute it might land.
    for (const char *secret : {"tiger", "jumpsecret", "websecret"})
        EXPECT_FALSE(file.contains(secret)) << secret;

    XMLConnectionManager reader;
    const TAdmServerList imported = reader.load(path);
    // The loop uses one index for both lists, so the sizes must agree, and load has to keep the
    // order of the file.
    ASSERT_EQ(imported.size(), originals.size());
    // Nothing but load has run on the reader's side, so an imported connection found in here was
    // stored by load itself.
    const QVariantMap settings = stored();
    for (int i = 0; i < imported.size(); ++i) {
        const TAdmServerPtr &o = originals[i], &n = imported[i];
        SCOPED_TRACE(o->name().toStdString());
        const DBSocketAddress &a = addressOf(o), &b = addressOf(n);
        EXPECT_EQ(n->name(), o->name());
        // An empty host does not come back empty but as localhost; other hosts are unchanged.
        EXPECT_EQ(b.host(), a.host().isEmpty() ? "localhost" : a.host());
        EXPECT_EQ(b.port(), a.port());
        EXPECT_EQ(b.login(), a.login());
        EXPECT_EQ(b.mode(), a.mode());
        EXPECT_EQ(b.serviceName(), a.serviceName());
        EXPECT_EQ(b.instanceType(), a.instanceType());
        EXPECT_EQ(b.authRole(), a.authRole());
        EXPECT_EQ(b.useOSAuth(), a.useOSAuth());
        EXPECT_EQ(b.password(), "");
        // The wish to save a password travels, although the password itself does not.
        EXPECT_EQ(n->savepassword, o->savepassword);
        EXPECT_EQ(n->autoconnect, o->autoconnect);
        EXPECT_EQ(n->sqlConnection()->timeoutValue(), o->sqlConnection()->timeoutValue());
        EXPECT_EQ(n->sqlConnection()->encoding(), o->sqlConnection()->encoding());
        EXPECT_FALSE(n->options.useSSL);
        EXPECT_EQ(n->usetunnel, o->usetunnel);
        // The block below dereferences both sides after testing the original alone, so a
        // difference must end the test here.
        ASSERT_EQ(n->options.sshParam.has_value(), o->options.sshParam.has_value());
        if (o->options.sshParam) {
            const SSHParam &p = *o->options.sshParam, &q = *n->options.sshParam;
            // Compares field by field. The password is left out because the two sides differ in it
            // by design; it is checked on its own below. A field added to one tie must stand at
            // the same place in the other.
            EXPECT_EQ(
                std::tie(q.host, q.port, q.login, q.authmethod, q.savepwd, q.pkeypath, q.usecompression),
                std::tie(p.host, p.port, p.login, p.authmethod, p.savepwd, p.pkeypath, p.usecompression));
            EXPECT_EQ(q.password, "");
        }
        EXPECT_EQ(n->options.useHTTPTunnel, o->options.useHTTPTunnel);
        // httpParam is a plain member and exists without a tunnel too, so the flag decides here,
        // not a has_value().
        if (o->options.useHTTPTunnel) {
            const HTTPParam &p = o->options.httpParam, &q = n->options.httpParam;
            EXPECT_EQ(std::tie(q.url, q.useauth, q.login, q.savepwd, q.encodeBase64),
                      std::tie(p.url, p.useauth, p.login, p.savepwd, p.encodeBase64));
            EXPECT_EQ(q.password, "");
        }
        EXPECT_EQ(n->useadvsetting, o->useadvsetting);
        EXPECT_EQ(n->advdatabasenames, o->advdatabasenames);
        // Stored at once, with the save flag but no password blob of any kind.
        const QVariantMap entry = settings.value(o->name()).toMap();
        // An entry that is missing altogether would contain no password blob either, and the
        // checks below would pass for the wrong reason.
        ASSERT_FALSE(entry.isEmpty());
        EXPECT_EQ(entry.value("savepassword").toInt(), o->savepassword ? 1 : 0);
        for (const char *blob : {"key", "sshpass"})
            EXPECT_FALSE(entry.contains(blob)) << blob;
        // A list has no key to look for, so its length is bounded instead: four items at most.
        EXPECT_LE(entry.value("http_param").toList().size(), 4);
        for (const QVariant &account : entry.value("advdatabaseaccounts").toMap())
            EXPECT_FALSE(account.toMap().contains("passkey"));
    }
    // The loop rules out passkey alone. Here the whole account is compared, so any further key
    // would fail as well.
    EXPECT_EQ(settings.value("advanced").toMap().value("advdatabaseaccounts").toMap().value("HR").toMap(),
              (QVariantMap{{"username", "hr"}, {"dbname", "HR"}}));
}

TEST_F(ExchangeFileTest, VersionGatesTheLaterAttributes)
{
    // The SSH part is expected in each version, but compression and Base64 count from 1.2 on: 1.1
    // leaves both false, 1.2 sets both. The text "newest" is no number and reads as 0.0, so it
    // leaves them false too.
    const QByteArray later =
        "ProjectUUID=\"P-1\" SSH=\"true\" SSH_Compress=\"true\" HTTP=\"true\" HTTP_EQ=\"true\"";
    const struct
    {
        const char *root;
        double version;
        bool compress, base64;
    } cases[] = {
        {"", 1.0, false, false},
        {" Ver=\"1.1\"", 1.1, false, false},
        {" Ver=\"1.2\"", 1.2, true, true},
        {" Ver=\"1.3\"", 1.3, true, true},
        {" Ver=\"newest\"", 0.0, false, false},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.root);
        // GoogleTest runs SetUp once for the test, not for each round of this loop, so it is
        // called by hand.
        SetUp();
        // A cloud connection of the project the file names, with the same name, is no clash in any
        // version: the connection lands in My Connections, where the name is free.
        TAdmServerPtr existing =
            connection({{"connectionname", "one"}, {"qcxSync", true}, {"qcxProjectUUID", "P-1"}});
        TAdmServer::servers() << existing;
        const QString path = dir.filePath("v.kcx");
        writeFile(path, oneConnectionFile(c.root, later));
        // Has to exist before load runs. A question asked against expectation would be answered
        // with skip, and would then show both in asked and as a missing connection.
        ConflictAnswers answers({{"skip"}});
        XMLConnectionManager reader;
        const TAdmServerList imported = reader.load(path);
        EXPECT_EQ(answers.asked, 0);
        ASSERT_EQ(imported.size(), 1);
        ASSERT_TRUE(imported[0]->options.sshParam);
        EXPECT_EQ(imported[0]->options.sshParam->usecompression, c.compress);
        EXPECT_EQ(imported[0]->options.httpParam.encodeBase64, c.base64);
        // The extra entry is stored just when Base64 applies, so its mere presence follows the
        // version.
        EXPECT_EQ(stored().value("one").toMap().contains("http_param_adv"), c.base64);
    }
    // The second argument tells whether the attribute is there: a missing version counts as 1.0,
    // one that cannot be read as 0.0.
    EXPECT_EQ(XMLConnectionManager::versionOfText("", false), 1.0);
    EXPECT_EQ(XMLConnectionManager::versionOfText("1.3", true), 1.3);
    EXPECT_EQ(XMLConnectionManager::versionOfText("x", true), 0.0);
}

TEST_F(ExchangeFileTest, AttributeRulesOfTheReader)
{
    const struct
    {
        // Added to a plain Oracle element. Values are matched by letter case: PASSWORD gives
        // method 0, while password gives 1, the same as no attribute at all.
        const char *attributes;
        std::function<void(const TAdmServerPtr &)> check;
    } cases[] = {
        {"SSH=\"true\" SSH_AuthenMethod=\"PASSWORD\"",
         [](const TAdmServerPtr &s) { EXPECT_EQ(s->options.sshParam->authmethod, 0u); }},
        {"SSH=\"true\" SSH_AuthenMethod=\"password\"",
         [](const TAdmServerPtr &s) { EXPECT_EQ(s->options.sshParam->authmethod, 1u); }},
        {"SSH=\"true\"", [](const TAdmServerPtr &s) { EXPECT_EQ(s->options.sshParam->authmethod, 1u); }},
        {"SSH=\"TRUE\" SSH_Host=\"x\"",
         [](const TAdmServerPtr &s) {
             // "TRUE" does not count as true, so no SSH part is made and the SSH_Host beside it
             // has no effect.
             EXPECT_FALSE(s->usetunnel);
             EXPECT_FALSE(s->options.sshParam);
         }},
        {"OraConnType=\"TNS\" TNS=\"SALES\" Database=\"db\"",
         [](const TAdmServerPtr &s) {
             // With TNS the service name comes from the TNS attribute, and Database="db" is passed
             // over.
             EXPECT_EQ(addressOf(s).mode(), 1);
             EXPECT_EQ(addressOf(s).serviceName(), "SALES");
             EXPECT_EQ(stored().value("one").toMap().value("netservicename"), "SALES");
         }},
        {"OraConnType=\"BASIC\" TNS=\"SALES\" Database=\"ORCL\" OraServiceNameType=\"SID\"",
         [](const TAdmServerPtr &s) {
             // The reverse case: with BASIC the name comes from Database, and the TNS text is not
             // even stored.
             EXPECT_EQ(addressOf(s).mode(), 0);
             EXPECT_EQ(addressOf(s).serviceName(), "ORCL");
             EXPECT_EQ(addressOf(s).instanceType(), "SID");
             EXPECT_FALSE(stored().value("one").toMap().contains("netservicename"));
         }},
        {"OraRole=\"SYSOPER\" Keepalive=\"false\" KeepaliveInterval=\"90\"",
         [](const TAdmServerPtr &s) {
             EXPECT_EQ(addressOf(s).authRole(), 2);
             // The interval of 90 has no effect while Keepalive is false; the next case shows it
             // in use.
             EXPECT_EQ(s->sqlConnection()->timeoutValue(), 0);
         }},
        {"OraRole=\"sysdba\" Keepalive=\"true\" KeepaliveInterval=\"90\" Encoding=\"65001\"",
         [](const TAdmServerPtr &s) {
             // Lower-case sysdba is not recognised as a role, so the value is 0.
             EXPECT_EQ(addressOf(s).authRole(), 0);
             EXPECT_EQ(s->sqlConnection()->timeoutValue(), 90);
             // The file holds a code page number and the connection an enum, so the enum is turned
             // back into a number for the comparison.
             EXPECT_EQ(TAdmServer::convertEncodingEnumToWindowsCodepage(s->sqlConnection()->encoding()),
                       65001u);
         }},
        {"NamedPipe=\"true\" NamedPipeSocket=\"/var/run/db.sock\" SavePassword=\"true\" Password=\"clear\"",
         [](const TAdmServerPtr &s) {
             EXPECT_EQ(addressOf(s).socketFile(), "/var/run/db.sock");
             EXPECT_TRUE(s->savepassword);
             // The password given in the file is dropped even though SavePassword is true and
             // kept.
             EXPECT_EQ(addressOf(s).password(), "");
             EXPECT_FALSE(stored().value("one").toMap().contains("key"));
         }},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.attributes);
        SetUp();
        const QString path = dir.filePath("a.kcx");
        // Version 1.3 lies above the version gates, so no attribute is left out because of its
        // age.
        writeFile(path, oneConnectionFile(" Ver=\"1.3\"", c.attributes));
        XMLConnectionManager reader;
        const TAdmServerList imported = reader.load(path);
        ASSERT_EQ(imported.size(), 1);
        c.check(imported[0]);
    }
}

TEST_F(ExchangeFileTest, UnusableFilesAndElementsAreSkippedSilently)
{
    // The smallest element that is accepted: a name and a supported type. It stands in nearly
    // every text to show whether the reader got to it.
    const QByteArray good = "<Connection ConnectionName=\"good\" ConnType=\"ORACLE\"/>";
    const struct
    {
        const char *what;
        QByteArray text;
        QStringList names;
    } cases[] = {
        {"other types and missing names",
         "<Connections Ver=\"1.3\"><Connection ConnectionName=\"my\" ConnType=\"MYSQL\"/>"
         "<Connection ConnectionName=\"x\" ConnType=\"DB2\"/><Connection ConnType=\"ORACLE\"/>"
         "<Connection ConnectionName=\"n\"/><Other ConnectionName=\"o\" ConnType=\"ORACLE\"/>" +
             good + "</Connections>",
         {"good"}},
        {"wrong root", "<Servers>" + good + "</Servers>", {}},
        {"malformed", "<Connections>" + good, {}},
        {"empty file", "", {}},
        {"nested connections are not read", "<Connections><Group>" + good + "</Group></Connections>", {}},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const QString path = dir.filePath("s.kcx");
        writeFile(path, c.text);
        XMLConnectionManager reader;
        QStringList names;
        for (const TAdmServerPtr &s : reader.load(path))
            names << s->name();
        EXPECT_EQ(names, c.names);
        // The same list as above, so a skipped element leaves no trace in the settings either.
        EXPECT_EQ(stored().keys(), c.names);
    }
    XMLConnectionManager reader;
    // A missing file gives an empty list, just as an unusable one does; the result does not tell
    // them apart.
    EXPECT_TRUE(reader.load(dir.filePath("missing.kcx")).isEmpty());
}

TEST_F(ExchangeFileTest, ExternalEntitiesAreNeverExpanded)
{
    QTemporaryDir dir;
    // The entity must point to a file that can be read. Otherwise a failed expansion would look
    // like one that was never tried.
    writeFile(dir.filePath("secret.txt"), "TOPSECRET");
    const QByteArray text = "<?xml version=\"1.0\"?>\n<!DOCTYPE Connections [<!ENTITY leak SYSTEM \"file://" +
                            QFile::encodeName(dir.filePath("secret.txt")) +
                            "\">]>\n<Connections Ver=\"1.3\"><Connection ConnectionName=\"a&leak;\" "
                            "ConnType=\"ORACLE\" Host=\"&leak;\"/></Connections>";
    writeFile(dir.filePath("e.kcx"), text);
    XMLConnectionManager reader;
    // Refusing the file and importing it without the entity's text are both accepted, so the loop
    // may have no rounds.
    for (const TAdmServerPtr &s : reader.load(dir.filePath("e.kcx"))) {
        EXPECT_FALSE(s->name().contains("TOPSECRET"));
        EXPECT_FALSE(addressOf(s).host().contains("TOPSECRET"));
    }
    // Searches the settings file as raw text, which also covers the case that load returned
    // nothing.
    EXPECT_FALSE(readAll(PlistManager::defaultManager().settingsFilePath()).contains("TOPSECRET"));
}

TEST_F(ExchangeFileTest, SavePathIsKeptOnlyInsideTheApplicationFolder)
{
    const QString folder = KorvaneApplicationSupportFolder();
    QDir(folder).mkpath("inside");
    QTemporaryDir outsideDir;
    // A link inside the folder that leads out of it: the text of "/escape/x" begins with the
    // application folder, but the place it names does not lie there. Comparing the beginnings of
    // paths is therefore not enough.
    QFile::link(outsideDir.path(), folder + "/escape");
    const struct
    {
        QString path;
        // Empty when the path is refused, which includes the application folder itself.
        // "/inside/../../elsewhere" begins inside, but its two steps up end in the folder's
        // parent. A folder that does not exist yet is accepted.
        QString kept;
    } cases[] = {
        {folder + "/inside", folder + "/inside"},
        {folder + "/new/folder", folder + "/new/folder"},
        {folder + "/inside/../../elsewhere", ""},
        {"/etc", ""},
        {folder, ""},
        {folder + "/escape/x", ""},
        {"relative/path", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XMLConnectionManager::confinedSavePath(c.path), c.kept) << c.path.toStdString();

    QTemporaryDir dir;
    // A refused path does not cost the connection: it is imported, with an empty save path in
    // memory and in the settings.
    writeFile(dir.filePath("p.kcx"), oneConnectionFile("", "SettingsSavePath=\"/etc/cron.d\""));
    XMLConnectionManager reader;
    const TAdmServerList imported = reader.load(dir.filePath("p.kcx"));
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(imported[0]->savepath(), "");
    EXPECT_EQ(stored().value("one").toMap().value("savepath").toString(), "");
}

TEST_F(ExchangeFileTest, ConflictsAreAskedAndAnswered)
{
    const QByteArray file = "<Connections Ver=\"1.3\">"
                            "<Connection ConnectionName=\"A\" ConnType=\"ORACLE\" Host=\"new-a\"/>"
                            "<Connection ConnectionName=\"b\" ConnType=\"ORACLE\" Host=\"new-b\"/>"
                            "<Connection ConnectionName=\"fresh\" ConnType=\"ORACLE\" Host=\"new-f\"/>"
                            "</Connections>";
    const struct
    {
        const char *what;
        // The second field of an answer applies it to all later conflicts, so {"skip", true} is
        // asked once and covers b as well.
        QList<ConflictAnswers::Answer> answers;
        int asked;
        // Cancel does not undo what came before: A is already replaced and stays. It ends the
        // import, though, so "fresh" is left out without having a conflict.
        QStringList imported;
    } cases[] = {
        {"replace both", {{"replace"}, {"replace"}}, 2, {"A", "b", "fresh"}},
        {"skip the first", {{"skip"}, {"replace"}}, 2, {"b", "fresh"}},
        {"skip for all", {{"skip", true}}, 1, {"fresh"}},
        {"replace for all", {{"replace", true}}, 1, {"A", "b", "fresh"}},
        {"cancel stops", {{"replace"}, {"cancel"}}, 2, {"A"}},
    };
    QTemporaryDir dir;
    writeFile(dir.filePath("c.kcx"), file);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Stored as the dialog would have stored them: "a" differs from the file's "A" only in case.
        for (const char *name : {"a", "b"}) {
            TAdmServerPtr s = connection({{"connectionname", name}, {"host", "old"}});
            TAdmServer::servers() << s;
            // The settings need the old entries too, since the checks at the end read from there
            // which host survived.
            TAdmServer::saveOneServerToPlist(s.get());
        }
        ConflictAnswers answers(c.answers);
        XMLConnectionManager reader;
        QStringList names;
        for (const TAdmServerPtr &s : reader.load(dir.filePath("c.kcx")))
            names << s->name();
        EXPECT_EQ(answers.asked, c.asked);
        EXPECT_EQ(names, c.imported);
        ASSERT_FALSE(answers.texts.isEmpty());
        // Elements are handled in file order, so the first question is about A, written as in the
        // file and not as the stored "a".
        EXPECT_TRUE(answers.texts[0].contains("\"A\""));
        const QVariantMap settings = stored();
        for (const QString &name : c.imported)
            EXPECT_TRUE(settings.value(name).toMap().value("host").toString().startsWith("new"))
                << name.toStdString();
        // A replaced connection leaves no entry under the other letter case.
        EXPECT_EQ(settings.contains("a"), !c.imported.contains("A"));
        // Where b is skipped, or cancel is the answer to its question, the host "old" must still
        // be stored.
        EXPECT_EQ(settings.value("b").toMap().value("host"), c.imported.contains("b") ? "new-b" : "old");
    }
}
