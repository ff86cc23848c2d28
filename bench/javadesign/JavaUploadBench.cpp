// Uploads a 50 MB class file as the Java designer does (temporary table, BLOB insert, CREATE JAVA
// CLASS, drop, on a private connection) and registers a 10 MB XML schema document bound as a CLOB,
// on the stand-in server; prints the seconds of each and the growth of the process's peak memory
// against the size of the file.

#include "access/BindSQL.h"
#include "access/SQLConnection.h"
#include "bench/support/BenchSize.h"
#include "designers/objects/JavaDesignRules.h"
#include "designers/objects/JavaUpload.h"
#include "designers/objects/XMLSchemaDesignRules.h"
#include "platform/Task.h"
#include "support/TestHome.h"
#include "tabledesign/BenchStandin.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <filesystem>

namespace {

// A class file of about size bytes: its name, then a long UTF-8 constant as padding.
QByteArray bigClassFile(qsizetype size)
{
    const QByteArray name = "bench/Big";
    QByteArray b = QByteArray::fromHex("cafebabe000000340003");
    b += char(1);
    b += char(name.size() >> 8);
    b += char(name.size() & 0xff);
    b += name;
    b += QByteArray::fromHex("070001") + QByteArray::fromHex("002100020000");
    b += QByteArray(size - b.size(), 'x');
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    QCoreApplication app(argc, argv);
    const std::string data = korvane::test::TestHomePath() + "/java-upload-bench";
    std::filesystem::create_directories(data);
    korvane::test::StandinServerProcess process(data, {"--user", "bench:bench"});
    const std::shared_ptr<TAdmServer_oracle> server = LogInToBenchServer(process);
    if (!server)
        return 1;
    auto *connection = dynamic_cast<SQLConnection *>(server->sqlConnection().get());

    const qsizetype kClassBytes = korvane::bench::BenchSize<qsizetype>(50 << 20, 1 << 20);
    QByteArray bytes = bigClassFile(kClassBytes);
    JavaDesignState state;
    state.kind = JavaKind::Class;
    state.filePath = QStringLiteral("Big.class");
    const long before = PeakKilobytes();
    QElapsedTimer clock;
    clock.start();
    // The upload is job code: the bench runs it as a job of its own would, with a ticket of its run.
    TaskGeneration generation;
    const TaskTicket job = TaskTicket::open(nullptr, generation);
    const JavaUploadOutcome upload =
        RunJavaUpload(job, connection, JavaCreateSQLs(state, "BENCH", QString(), connection),
                      JavaUploadTableExistsQuery("BENCH", connection), bytes);
    const double uploadSeconds = clock.elapsed() / 1000.0;
    const long afterUpload = PeakKilobytes();
    if (!upload.javaCreated) {
        fprintf(stderr, "upload failed: %s\n", qPrintable(upload.errors.join("\n")));
        return 1;
    }
    bytes.clear();

    const qsizetype kDocumentBytes = korvane::bench::BenchSize<qsizetype>(10 << 20, 1 << 20);
    XMLSchemaDesignState schema;
    schema.document = XMLSchemaStartingDocument();
    schema.document.insert(schema.document.indexOf("</xsd:schema>"),
                           QStringLiteral("<!--") + QString(kDocumentBytes, 'x') + QStringLiteral("-->\n"));
    BindSQL block(XMLSchemaRegisterBlock(schema, "http://bench/big.xsd", "BENCH", connection),
                  {schema.document}, {112}, {false});
    clock.restart();
    connection->queryBindSQL(&block);
    const double registerSeconds = clock.elapsed() / 1000.0;
    if (!connection->getLastErrorMessage().isEmpty()) {
        fprintf(stderr, "registration failed: %s\n", qPrintable(connection->getLastErrorMessage()));
        return 1;
    }
    const long afterRegister = PeakKilobytes();
    printf("upload of a %lld MB class file: %.2f s, peak memory +%ld MB (%.1f copies of the file)\n",
           static_cast<long long>(kClassBytes >> 20), uploadSeconds, (afterUpload - before) / 1024,
           double(afterUpload - before) * 1024 / double(kClassBytes));
    printf("registration of a %lld MB document: %.2f s, peak memory %ld MB in all\n",
           static_cast<long long>(kDocumentBytes >> 20), registerSeconds, afterRegister / 1024);
    return 0;
}
