// Reads a large CSV file, the same rows as XML, and a JSON file record by record through the import
// readers, each in a child process so that its time and peak memory are its own, and prints them
// beside a memchr scan of the CSV for line ends, `xmllint --stream --noout` of the XML and python3's
// json.load of the JSON. Sizes in MB: bench_import_readers [csv-mb [json-mb]] (200 and 50).

#include "transfer/import/RecordsFileReader_CSV.h"
#include "transfer/import/RecordsFileReader_JSON.h"
#include "transfer/import/RecordsFileReader_XML.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Result of one child run. records holds whatever the work returned: a record count for the
// readers, a line count for the scan, the status of std::system for the external tools, or -1 when
// the child sent no complete answer.
struct Run
{
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of the child (and of what it waited for)
    // ru_maxrss, in kilobytes on Linux; with wait4 it is the largest single process among the
    // child and the descendants it waited for, not their sum.
    long peakKb = 0;
    long records = 0;
};

// Runs the work in a child; its answer (a record count) comes back through a pipe.
Run inChild(const std::function<long()> &work)
{
    int fds[2];
    // Without a pipe no child is started, and the caller gets a Run of zeros.
    if (pipe(fds) != 0)
        return {};
    // Started before the fork and read after wait4, so the wall time also holds the creation and
    // the end of the process.
    QElapsedTimer timer;
    timer.start();
    // The child works on a copy of the parent's memory: the work can read what its lambda captured
    // by reference, but nothing it changes reaches the parent. That is why the count goes through
    // the pipe.
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const long records = work();
        if (write(fds[1], &records, sizeof records) != sizeof records)
            _exit(1);
        // _exit skips the exit handlers and the flush of stdio buffers inherited by the fork; a
        // normal exit could print the parent's still buffered output a second time.
        _exit(0);
    }
    // The parent must drop its copy of the write end, or the read below would never see end of
    // file when a child dies without answering.
    close(fds[1]);
    Run run;
    // Blocks until the work is done, since the child writes once at its end.
    if (read(fds[0], &run.records, sizeof run.records) != sizeof run.records)
        run.records = -1;
    close(fds[0]);
    int status = 0;
    rusage usage{};
    // Reaps this child and takes the usage of it alone; RUSAGE_CHILDREN would mix in the children
    // of earlier runs.
    wait4(pid, &status, 0, &usage);
    run.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    run.peakKb = usage.ru_maxrss;
    const auto toSeconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    run.cpuSeconds = toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
    return run;
}

// Text of one field, computed from the row number alone, so the three formats carry the same
// values. Row 123456 gives amount 23456.56 and created 2020-01-5 10:16:00: 123456 % 28 is 4, plus
// 1 for the day, and 123456 % 50 is 6, plus 10 for the minute. The day is not padded with a zero.
std::string row(long i, int field)
{
    switch (field) {
    case 0:
        return std::to_string(i);
    case 1:
        return "name " + std::to_string(i);
    case 2:
        return std::to_string(i % 100000) + "." + std::to_string(i % 100);
    case 3:
        return "2020-01-" + std::to_string(1 + i % 28) + " 10:" + std::to_string(10 + i % 50) + ":00";
    default:
        // The comma and the quotes make this the field that needs quoting in CSV and escaping in
        // XML and JSON.
        return "a note, with \"quotes\" for row " + std::to_string(i);
    }
}
// Same order as the cases of row() and as the CSV header line; writeFiles uses one index for both.
const char *const kNames[] = {"id", "name", "amount", "created", "note"};

// Writes the three files in one pass. The CSV target decides how many rows there are, the XML gets
// each of them, and the JSON stops at its own target. rows is an output: the number of rows in the
// CSV and the XML.
void writeFiles(const std::string &csv, const std::string &xml, const std::string &json, long csvBytes,
                long jsonBytes, long &rows)
{
    FILE *c = std::fopen(csv.c_str(), "wb");
    FILE *x = std::fopen(xml.c_str(), "wb");
    FILE *j = std::fopen(json.c_str(), "wb");
    std::fputs("id,name,amount,created,note\n", c);
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RECORDS>\n", x);
    std::fputs("{\"RECORDS\":[\n", j);
    long written = 0, jsonWritten = 0;
    // Counts row bytes without the header and stops after the row that reaches the target, so the
    // file ends slightly above it. A target of 0 leaves just the header.
    for (rows = 0; written < csvBytes; ++rows) {
        // The comma goes before each object but the first, so none is left hanging before the
        // closing bracket wherever the JSON stops.
        std::string line, record = "<RECORD>", object = rows == 0 || jsonWritten >= jsonBytes ? "{" : ",{";
        for (int f = 0; f < 5; ++f) {
            const std::string value = row(rows, f);
            // The note is the last column: it is quoted, its inner quotes are doubled, and no
            // comma follows it. The other four values hold neither commas nor quotes and go out
            // bare.
            if (f == 4) {
                std::string quoted = "\"";
                for (char ch : value)
                    quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                line += quoted + "\"";
            } else {
                line += value + ",";
            }
            std::string escaped;
            for (char ch : value)
                escaped += ch == '"' ? std::string("&quot;") : std::string(1, ch);
            record += std::string("<") + kNames[f] + ">" + escaped + "</" + kNames[f] + ">";
            std::string jsonValue;
            for (char ch : value)
                jsonValue += ch == '"' ? std::string("\\\"") : std::string(1, ch);
            object += std::string(f ? "," : "") + "\"" + kNames[f] + "\":\"" + jsonValue + "\"";
        }
        line += "\n";
        record += "</RECORD>\n";
        object += "}\n";
        std::fputs(line.c_str(), c);
        std::fputs(record.c_str(), x);
        written += static_cast<long>(line.size());
        // Past its target the JSON gets no more objects, so it holds the first rows of the CSV and
        // not a sample of them.
        if (jsonWritten < jsonBytes) {
            std::fputs(object.c_str(), j);
            jsonWritten += static_cast<long>(object.size());
        }
    }
    std::fputs("</RECORDS>\n", x);
    std::fputs("]}\n", j);
    std::fclose(c);
    std::fclose(x);
    std::fclose(j);
}

// Size taken from the offset at the end of the file; 0 if it cannot be opened.
long fileBytes(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    std::fseek(f, 0, SEEK_END);
    const long n = std::ftell(f);
    std::fclose(f);
    return n;
}

// Drives any of the three readers through the same sequence: analyse the file, open the stream,
// read records until readRecord reports false, close. The analysis is part of the measured time.
template <class Reader> long readAll(Reader &reader)
{
    reader.analysisFileContent();
    reader.openStream();
    long records = 0;
    // volatile makes the compiler keep each read of a column length, so the loop over the fields
    // is not optimised away.
    volatile uint32_t sink = 0;
    while (reader.readRecord()) {
        for (uint32_t i = 0; i < reader.totalFieldsCount(); ++i)
            sink = sink + reader.columnLength(i);
        ++records;
    }
    reader.closeStream();
    return records;
}

// bytes is the size of the input, and the rate is in decimal megabytes of wall time: 200,000,000
// bytes in 2.5 s print as 80.0 MB/s.
void print(const char *what, const Run &run, long bytes)
{
    std::printf("%-34s %8.2f s (CPU %.2f s) %9.1f MB/s %9ld KB peak %10ld records\n", what, run.seconds,
                run.cpuSeconds, static_cast<double>(bytes) / 1e6 / run.seconds, run.peakKb, run.records);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const long csvMb = argc > 1 ? std::atol(argv[1]) : 200;
    const long jsonMb = argc > 2 ? std::atol(argv[2]) : 50;
    // Removes the files when main returns. The children leave through _exit, so their copies of
    // this object never delete the directory under the parent.
    QTemporaryDir dir;
    const std::string csv = dir.filePath("rows.csv").toStdString();
    const std::string xml = dir.filePath("rows.xml").toStdString();
    const std::string json = dir.filePath("rows.json").toStdString();
    long rows = 0;
    writeFiles(csv, xml, json, csvMb * 1000000, jsonMb * 1000000, rows);
    std::printf("%ld rows; CSV %ld bytes, XML %ld bytes, JSON %ld bytes\n", rows, fileBytes(csv),
                fileBytes(xml), fileBytes(json));

    const Run scan = inChild([&] {
        FILE *f = std::fopen(csv.c_str(), "rb");
        std::vector<char> buffer(1 << 16);
        long lines = 0;
        size_t n = 0;
        // Each 64 KiB block is searched from just past the previous line end; memchr returns null
        // when the block has no more, also for the empty rest after a line end in its last byte.
        // The header line counts too, so the total is one above the number of rows.
        while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
            for (const char *p = buffer.data(), *end = p + n;
                 (p = static_cast<const char *>(std::memchr(p, '\n', end - p))); ++p)
                ++lines;
        std::fclose(f);
        return lines;
    });
    const Run csvRun = inChild([&] {
        RecordsFileReader_CSV reader;
        reader.setSourceFileName(QString::fromStdString(csv));
        return readAll(reader);
    });
    print("memchr scan of the CSV", scan, fileBytes(csv));
    print("CSV reader", csvRun, fileBytes(csv));
    // CPU time as well: on a loaded machine the wall times of two short runs vary by a third.
    std::printf("CSV reader / scan: %.1fx, by CPU time %.1fx (aim: within 10x)\n\n",
                csvRun.seconds / scan.seconds, csvRun.cpuSeconds / scan.cpuSeconds);

    // The record count here is the status from std::system, 0 on success. The shell waits for
    // xmllint and the child waits for the shell, so the CPU time includes the parser's.
    const Run xmllint = inChild([&] {
        const std::string command = "xmllint --stream --noout '" + xml + "'";
        return static_cast<long>(std::system(command.c_str()));
    });
    const Run xmlRun = inChild([&] {
        RecordsFileReader_XML reader;
        reader.setSourceFileName(QString::fromStdString(xml));
        return readAll(reader);
    });
    print("xmllint --stream --noout (status)", xmllint, fileBytes(xml));
    print("XML reader", xmlRun, fileBytes(xml));
    std::printf("XML reader / xmllint: %.1fx (aim: within 2x)\n\n", xmlRun.seconds / xmllint.seconds);

    // python3's peak is the child's own: it is the process that parses.
    const Run python = inChild([&] {
        const std::string command =
            "python3 -c 'import json,sys; json.load(open(sys.argv[1]))' '" + json + "'";
        return static_cast<long>(std::system(command.c_str()));
    });
    const Run jsonRun = inChild([&] {
        RecordsFileReader_JSON reader;
        reader.setSourceFileName(QString::fromStdString(json));
        return readAll(reader);
    });
    print("python3 json.load (status)", python, fileBytes(json));
    print("JSON reader", jsonRun, fileBytes(json));
    // Compares peak memory, not time, so the load of the machine matters little here.
    std::printf("JSON reader peak / python3 peak: %.2f (aim: not above 1)\n",
                static_cast<double>(jsonRun.peakKb) / static_cast<double>(python.peakKb));
    return 0;
}
