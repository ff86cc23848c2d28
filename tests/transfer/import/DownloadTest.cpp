// Import sources given as addresses: downloaded from a small HTTP server of the test (which also
// fails, never answers and suggests names) and from an FTP server, before the job builds its objects.

#include "transfer/TAdmImportProfile.h"
#include "transfer/import/DownloadManager.h"
#include "transfer/import/HttpPeer.h"
#include "transfer/import/ImportObject.h"
#include "transfer/import/ImportReaderFiles.h"
#include "transfer/import/ImportWizardInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>
#include <map>

namespace {

// Downloads are compared with these bytes as a whole, so a changed line end or a cut file shows
// up.
const QByteArray kRows = "ID,NAME\n1,one\n2,two\n";

// A file that can't be opened gives a marker text, not an empty array, so it can't be mistaken for
// a file that was saved empty.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A source entry is a path, an address or a bookmark, and a finished download turns an address
// into a bookmark. Any other kind gives an empty path here, which contentOf then reports as
// missing.
QString bookmarkPath(const ImportSourceEntry &entry)
{
    const auto *bookmark = std::get_if<SecurityScopedBookmark>(&entry);
    return bookmark ? bookmark->url().toLocalFile() : QString();
}

TEST(ImportDownloads, AddressesAreDownloadedAndLocalPathsStay)
{
    HttpPeer peer;
    peer.route("/rows.csv", {"200 OK", "", kRows});
    ImportReaderFiles files;
    const QString local = files.write("local.csv", "ID,NAME\n9,nine\n");
    TAdmImportProfile job;
    // The scheme is typed in capitals to show that it is still taken as an address. QUrl stores
    // schemes in lower case, which is why the original path checked below equals the plain
    // address.
    const QString capitals = peer.url("/rows.csv").replace("http://", "HTTP://");
    ASSERT_TRUE(job.importFromPathArray({local, *getURL(capitals)}))
        << job.getLoadErrorMessage().toStdString();
    // The corrected list keeps the order of the input: the local path stays a string at index 0,
    // and the download takes the place of its address at index 1.
    ASSERT_EQ(job.correctPaths().size(), 2);
    EXPECT_EQ(std::get<QString>(job.correctPaths()[0]).toStdString(), local.toStdString());
    const QString downloaded = bookmarkPath(job.correctPaths()[1]);
    EXPECT_EQ(QFileInfo(downloaded).fileName().toStdString(), "rows.csv");
    EXPECT_TRUE(QFileInfo(downloaded).absolutePath().startsWith(QDir::tempPath() + "/korvane-import-"));
    EXPECT_EQ(contentOf(downloaded), kRows);
    ASSERT_EQ(job.importObjects().size(), 2);
    EXPECT_EQ(job.importObjects()[1]->getSourceOriginalPath().toStdString(),
              peer.url("/rows.csv").toStdString());
    // The table is named after the downloaded file without its suffix, so the name a download is
    // saved under also decides its target table.
    EXPECT_EQ(job.importObjects()[1]->getTargetTableName().toStdString(), "rows");
}

TEST(ImportDownloads, TheFirstFailureCancelsTheOthersAndNoObjectIsBuilt)
{
    HttpPeer peer;
    // The empty status makes this the address that gets no answer, so its download can only end by
    // a timeout or by being cancelled.
    peer.route("/slow.csv", {"", "", ""});
    TAdmImportProfile job;
    QElapsedTimer clock;
    clock.start();
    // No route is set for /gone.csv, and the peer answers it with 404. That failure arrives while
    // the slow download is still waiting.
    EXPECT_FALSE(job.importFromPathArray({*getURL(peer.url("/slow.csv")), *getURL(peer.url("/gone.csv"))}));
    // timeout's own bound: left alone, the slow download would end only at its 30 s timeout.
    EXPECT_LT(clock.elapsed(), 20000) << "the slow download was cancelled, not waited for";
    // The message names the address that failed first, not the one cancelled because of it.
    EXPECT_EQ(job.getLoadErrorMessage().toStdString(),
              "Download failed! Error - The requested URL returned error: 404 " +
                  peer.url("/gone.csv").toStdString());
    // Both lists stay empty, so a failed import leaves no half-built job behind.
    EXPECT_TRUE(job.importObjects().isEmpty());
    EXPECT_TRUE(job.correctPaths().isEmpty());
}

TEST(ImportDownloads, AServerThatNeverAnswersTimesOut)
{
    HttpPeer peer;
    peer.route("/slow.csv", {"", "", ""});
    QList<ImportSourceEntry> paths = {*getURL(peer.url("/slow.csv"))};
    // The manager works on the caller's list through this pointer and replaces entries in place,
    // so the list must outlive it.
    DownloadManager downloads(&paths);
    EXPECT_EQ(downloads.timeoutSeconds(), 30);
    // Set before download() is called, so that the waiting request already runs under the short
    // limit.
    downloads.setTimeoutSeconds(1);
    // The second argument is the entry's index in the list. It tells which entry the finished file
    // replaces, and it also names the subfolder the file is saved in.
    downloads.addURL(std::get<QUrl>(paths[0]), 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(downloads.download());
    // timeout's own bound: the setting of one second ends it, not the default of 30.
    EXPECT_LT(clock.elapsed(), 20000);
    // Only the start and the end of the message are compared; the reason in between is left open.
    const QString message = downloads.getFailMessage();
    EXPECT_TRUE(message.startsWith("Download failed! Error - ")) << message.toStdString();
    EXPECT_TRUE(message.endsWith(" " + peer.url("/slow.csv"))) << message.toStdString();
    // A failed download leaves its entry alone: only success turns the address into a bookmark.
    EXPECT_TRUE(std::holds_alternative<QUrl>(paths[0])) << "the entry stays an address";
}

TEST(ImportDownloads, SuggestedNamesAreSavedInsideTheJobsFolder)
{
    HttpPeer peer;
    struct Case
    {
        const char *path;
        QByteArray headers;
        const char *saved;
    };
    // Only the last part of a suggested name is used: ../../escape.csv becomes escape.csv and
    // /tmp/abs.csv becomes abs.csv. A name of two dots leaves nothing usable and becomes download.
    // A .txt behind .csv is dropped, whether the name comes from the address or from the header.
    const Case cases[] = {
        {"/hostile", "Content-Disposition: attachment; filename=\"../../escape.csv\"\r\n", "escape.csv"},
        {"/absolute", "Content-Disposition: attachment; filename=\"/tmp/abs.csv\"\r\n", "abs.csv"},
        {"/dots", "Content-Disposition: attachment; filename=\"..\"\r\n", "download"},
        {"/export.csv.txt", "", "export.csv"},
        {"/served", "Content-Disposition: attachment; filename=\"sales.csv.txt\"\r\n", "sales.csv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        peer.route(c.path, {"200 OK", c.headers, kRows});
        QList<ImportSourceEntry> paths = {*getURL(peer.url(c.path))};
        DownloadManager downloads(&paths);
        downloads.addURL(std::get<QUrl>(paths[0]), 0);
        ASSERT_TRUE(downloads.download()) << downloads.getFailMessage().toStdString();
        const QString saved = bookmarkPath(paths[0]);
        // The 0 in the path is the index given to addURL, so each source has a folder to itself.
        EXPECT_EQ(saved.toStdString(), (downloads.downloadToDirectory() + "/0/" + c.saved).toStdString());
        EXPECT_EQ(contentOf(saved), kRows);
        // Hidden files are listed too, so that a leftover with a leading dot would also be found.
        // The top folder may hold only the numbered subfolders.
        EXPECT_EQ(QDir(downloads.downloadToDirectory()).entryList(QDir::Files | QDir::Hidden).size(), 0)
            << "nothing else written there";
        EXPECT_EQ(QDir(downloads.downloadToDirectory() + "/0").entryList(QDir::Files | QDir::Hidden).size(),
                  1);
    }
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + "/../escape.csv"));
}

// pyftpdlib serves a folder anonymously, read-only.
TEST(ImportDownloads, FtpAddressesAreDownloaded)
{
    ImportReaderFiles files;
    QDir().mkpath(files.path("ftp"));
    {
        // The inner block closes the file, so its bytes are written out before the server is asked
        // for them.
        QFile file(files.path("ftp") + "/rows.csv");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kRows);
    }
    // Listening on port 0 lets the system pick a free port. The probe is closed again so that the
    // FTP server can bind the same number.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    QProcess ftp;
    ftp.start("/usr/bin/python3",
              {"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(port), "-d", files.path("ftp")});
    ASSERT_TRUE(ftp.waitForStarted(5000));
    QElapsedTimer clock;
    clock.start();
    bool listening = false;
    // A started process is not yet a listening server, so the test tries to connect for up to 10
    // seconds, with a new socket for each attempt and a short pause between them.
    while (!listening && clock.elapsed() < 10000) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        listening = socket.waitForConnected(200);
        if (!listening)
            QThread::msleep(50);
    }
    // If the server never came up, its own error output is shown, for example when the Python
    // module is not installed.
    ASSERT_TRUE(listening) << ftp.readAllStandardError().toStdString();
    QList<ImportSourceEntry> paths = {*getURL(QStringLiteral("FTP://127.0.0.1:%1/rows.csv").arg(port))};
    DownloadManager downloads(&paths);
    downloads.addURL(std::get<QUrl>(paths[0]), 0);
    EXPECT_TRUE(downloads.download()) << downloads.getFailMessage().toStdString();
    EXPECT_EQ(contentOf(bookmarkPath(paths[0])), kRows);
    // The server is stopped and waited for while the folder it serves still exists: files is
    // declared first and so destroyed last.
    ftp.terminate();
    ftp.waitForFinished(5000);
}

// A window that answers the download question and records it.
class AskingWizard : public ImportWizardInterface
{
public:
    bool beforeImport() override { return true; }
    FILE *getLogFilePointer() override { return stdout; }
    QStringList fileExtensionOfType(int) const override { return {"csv"}; }
    void afterImport(const QString &) override {}
    bool isPause() const override { return true; }
    void displayStopSheet(const QString &, const QString &, const QString &, const QString &,
                          std::function<void(int)>) override
    {
    }
    void showAlert(const QString &text) override { alerts.append(text); }
    void showTitledAlert(const QString &title, const QString &text) override
    {
        alerts.append(title + ": " + text);
    }
    // Receives the addresses of a loaded job in one call. Each is recorded in order, with a mark
    // if it is unencrypted, so a test can compare both the question and its warning.
    bool confirmDownloads(const QList<QUrl> &addresses) override
    {
        for (const QUrl &address : addresses)
            asked.append(address.toString() + (IsUnencryptedAddress(address) ? " (unencrypted)" : ""));
        return answer;
    }
    void setDownloading(bool) override {}
    void setProgressMaximum(double) override {}
    void displayInfo(const ImportProgress &) override {}
    // Declines unless a test sets it, so no download is agreed to by accident.
    bool answer = false;
    QStringList asked, alerts;
};

TEST(ImportDownloads, ALoadedProfilesAddressesAreConfirmedBeforeAnyDownload)
{
    HttpPeer peer;
    peer.route("/rows.csv", {"200 OK", "", kRows});
    ImportReaderFiles files;
    const QString local = files.write("local.csv", kRows.toStdString());
    TAdmImportProfile saved;
    saved.delimiter = ',';
    // The job is first built from the local file alone, so that setting it up needs no download.
    ASSERT_TRUE(saved.importFromPathArray({local}));
    ASSERT_TRUE(saved.setupCommonParameters());
    saved.setupFieldMappings();
    // The addresses are put in only now, right before saving. The profile file then names them
    // although this job has not fetched them.
    saved.setPaths({local, *getURL(peer.url("/rows.csv")), *getURL("https://example.invalid/x.csv")});
    saved.saveProfile(files.path("remote.kopi"));
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "accepted" : "declined");
        AskingWizard wizard;
        wizard.answer = answer;
        TAdmImportProfile loaded;
        // Without a schema the wizard's entry finds no connection (that is the main window's list); the
        // wizard stays attached and the two load steps run here by hand.
        EXPECT_FALSE(loaded.loadProfileToImportWizard(&wizard, nullptr, nullptr, files.path("remote.kopi")));
        EXPECT_EQ(loaded.getLoadErrorMessage().toStdString(), "fail to find connection `'\n");
        // The document has to be read first, then the general part, which fills in the paths.
        // loadProfileRemain comes last, because it asks the question and starts the downloads.
        ASSERT_TRUE(loaded.constructXMLDoc(files.path("remote.kopi")) && loaded.loadProfileGeneral());
        const int result = loaded.loadProfileRemain();
        // One question lists both addresses and leaves out the local path. Since the wizard adds
        // to this list on each call, the exact match also shows that it was asked only once.
        EXPECT_EQ(wizard.asked,
                  (QStringList{peer.url("/rows.csv") + " (unencrypted)", "https://example.invalid/x.csv"}));
        if (!answer) {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(std::holds_alternative<QUrl>(loaded.paths()[1])) << "the job keeps its addresses";
            EXPECT_TRUE(loaded.correctPaths().isEmpty()) << "nothing downloaded";
        } else {
            // The .invalid domain is reserved and does not resolve, so the accepted run ends with
            // -1 as well. What tells it apart from the declined run is the alert with the download
            // error.
            EXPECT_EQ(result, -1) << "the https address does not resolve";
            EXPECT_EQ(wizard.alerts.size(), 1);
            EXPECT_TRUE(wizard.alerts.value(0).startsWith("Download failed! Error - "))
                << wizard.alerts.value(0).toStdString();
        }
    }
}

// An address with a password: the download uses it, the profile file names the address without it,
// and a job loaded from the file finds it in the secret store again.
// Two addresses that end in one file name are two sources: each imports its own rows.
TEST(ImportDownloads, AddressesEndingInOneFileNameKeepTheirOwnFiles)
{
    HttpPeer peer;
    peer.route("/a/rows.csv", {"200 OK", "", "ID,NAME\n1,from a\n"});
    peer.route("/b/rows.csv", {"200 OK", "", "ID,NAME\n2,from b\n"});
    TAdmImportProfile job;
    ASSERT_TRUE(job.importFromPathArray({*getURL(peer.url("/a/rows.csv")), *getURL(peer.url("/b/rows.csv"))}))
        << job.getLoadErrorMessage().toStdString();
    ASSERT_EQ(job.correctPaths().size(), 2);
    const QString first = bookmarkPath(job.correctPaths()[0]), second = bookmarkPath(job.correctPaths()[1]);
    // Both files are called rows.csv, so their paths can differ only by folder. In a shared folder
    // the second download would meet the first one's file.
    EXPECT_NE(first, second);
    EXPECT_EQ(contentOf(first), "ID,NAME\n1,from a\n");
    EXPECT_EQ(contentOf(second), "ID,NAME\n2,from b\n");
    EXPECT_EQ(QFileInfo(second).fileName().toStdString(), "rows.csv") << "the name the table is named after";
}

// An address is fetched as typed: an escape stays one escape, a space is escaped; a failure names the
// address without its password.
TEST(ImportDownloads, AnAddressIsFetchedAsTypedAndAFailureHidesItsPassword)
{
    HttpPeer peer;
    // The route is the request as it goes over the wire. Both typed forms must arrive as this one:
    // escaping the percent sign again would ask for /x%2520y.csv, which has no route.
    peer.route("/x%20y.csv", {"200 OK", "", kRows});
    for (const char *typed : {"/x%20y.csv", "/x y.csv"}) {
        SCOPED_TRACE(typed);
        TAdmImportProfile job;
        ASSERT_TRUE(job.importFromPathArray({*getURL(peer.url(typed))}))
            << job.getLoadErrorMessage().toStdString();
        EXPECT_EQ(contentOf(bookmarkPath(job.correctPaths().value(0))), kRows);
    }
    QUrl address(peer.url("/gone.csv"));
    address.setUserName("reader");
    address.setPassword("s3cret");
    TAdmImportProfile failed;
    // toString() keeps the password, so the job is given the full address and has to leave the
    // password out of the message itself.
    EXPECT_FALSE(failed.importFromPathArray({*getURL(address.toString())}));
    // The 404 shows that the request reached the server, so the missing password in the message is
    // not due to an address refused earlier.
    EXPECT_TRUE(failed.getLoadErrorMessage().contains("404")) << failed.getLoadErrorMessage().toStdString();
    EXPECT_FALSE(failed.getLoadErrorMessage().contains("s3cret"))
        << failed.getLoadErrorMessage().toStdString();
    // Only the password is removed; the user name stays, so the failing source can still be
    // recognised.
    EXPECT_TRUE(failed.getLoadErrorMessage().contains("reader@127.0.0.1"));
}

TEST(ImportDownloads, AnAddressPasswordGoesToTheSecretStoreNotTheProfile)
{
    HttpPeer peer;
    peer.route("/rows.csv", {"200 OK", "", kRows});
    peer.requireCredentials("/rows.csv", "reader:s3cret");
    QUrl address(peer.url("/rows.csv"));
    address.setUserName("reader");
    ImportReaderFiles files;
    {
        TAdmImportProfile refused;
        // This run comes first and must fail. It proves that the server really asks for the
        // password, so the later success depends on it being sent.
        EXPECT_FALSE(refused.importFromPathArray({address})) << "without the password the server refuses";
    }
    address.setPassword("s3cret");
    TAdmImportProfile saved;
    saved.delimiter = ',';
    ASSERT_TRUE(saved.importFromPathArray({address})) << saved.getLoadErrorMessage().toStdString();
    ASSERT_TRUE(saved.setupCommonParameters());
    saved.setupFieldMappings();
    const QString path = files.path("secret.kopi");
    ASSERT_TRUE(saved.saveProfile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains("s3cret")) << text.toStdString();
    // The saved address keeps the user name, so after loading it still tells whose password to
    // look up.
    EXPECT_TRUE(text.contains("reader@127.0.0.1")) << text.toStdString();

    TAdmImportProfile loaded;
    ASSERT_TRUE(loaded.constructXMLDoc(path) && loaded.loadProfileGeneral());
    ASSERT_EQ(loaded.paths().size(), 1);
    // The file was just shown not to contain the password, so the loaded address must have
    // received it from the secret store.
    EXPECT_EQ(std::get<QUrl>(loaded.paths()[0]).password(), "s3cret");
    // The sources are downloaded with it (the mapping's column types need a schema, which this job lacks).
    EXPECT_NE(loaded.loadProfileRemain(), -1) << loaded.getLoadErrorMessage().toStdString();
    ASSERT_EQ(loaded.correctPaths().size(), 1);
    // Checked with ASSERT because std::get throws if the entry is of another kind.
    ASSERT_TRUE(std::holds_alternative<SecurityScopedBookmark>(loaded.correctPaths()[0]));
    EXPECT_EQ(contentOf(std::get<SecurityScopedBookmark>(loaded.correctPaths()[0]).url().toLocalFile()),
              kRows);
}

} // namespace
