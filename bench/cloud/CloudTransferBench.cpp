// The cloud transport on large files: the MD5 digest and gzip compression and decompression of a file of
// 1 GiB through the host's system table, and the streamed upload and the download of a file of 256 MiB
// through the url table to the local sync service. Each step runs in a child process of its own, so that
// its time and peak memory (getrusage) are its own: the peak stays near the buffers (1 MiB blocks), far
// below the file's size. Prints MB per second and the peak memory.
//   bench_cloud_transfer [digest MiB] [transfer MiB]

#include "bench/support/ChildRun.h"
#include "cloud/QCXSystemCallbacks.h"
#include "cloud/QCXUrlCallbacks.h"
#include "support/SyncServiceProcess.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file of text rows, as saved queries and models are, of the given size.
bool MakeFile(const fs::path &path, uint64_t bytes)
{
    std::ofstream out(path, std::ios::binary);
    std::string block;
    for (uint64_t row = 0; out && bytes > 0; ++row) {
        block += "INSERT INTO T VALUES (" + std::to_string(row) + ", 'name " +
                 std::to_string(row * 7919 % 100003) + "', " + std::to_string(row % 97) + ");\n";
        if (block.size() >= (size_t(1) << 20) || block.size() >= bytes) {
            const size_t n = size_t(std::min<uint64_t>(block.size(), bytes));
            out.write(block.data(), std::streamsize(n));
            bytes -= n;
            block.clear();
        }
    }
    return bool(out);
}

// One request record with its texts, as the library makes it.
struct Record
{
    struct_qcx_url_response response{0, qcx_string_new()};
    struct_qcx_url_param param{};
    struct_qcx_http_param field{qcx_string_new(), qcx_string_new()};
    struct_qcx_post_file_param file{qcx_string_new(), qcx_string_new()};
    explicit Record(const std::string &url, const char *method)
    {
        param.url = qcx_string_new();
        param.method = qcx_string_new();
        qcx_string_set(param.url, url.c_str());
        qcx_string_set(param.method, method);
        param.response = &response;
    }
    ~Record()
    {
        for (struct_qcx_string *s : {param.url, param.method, response.body, field.name, field.value,
                                     file.field_name, file.file_path})
            qcx_string_free(s);
    }
};

// The steps, run in the child.
int Child(const std::vector<std::string> &args)
{
    const std::string &step = args[1];
    if (step == "md5") {
        struct_qcx_string *digest = qcx_string_new();
        const int result = korvane_sync_get_file_md5(args[2].c_str(), digest);
        qcx_string_free(digest);
        return result;
    }
    if (step == "gzip")
        return korvane_sync_gzip_file(args[2].c_str(), args[3].c_str()) == 0 ? 0 : 1;
    if (step == "ungzip")
        return korvane_sync_ungzip_file(args[2].c_str(), args[3].c_str()) == 0 ? 0 : 1;
    if (step == "upload") {
        Record record(args[3] + "/v1/files/upload", "POST");
        qcx_string_set(record.file.field_name, "file");
        qcx_string_set(record.file.file_path, args[2].c_str());
        qcx_string_set(record.field.name, "ticket");
        qcx_string_set(record.field.value, args[4].c_str());
        record.param.post_files = &record.file;
        record.param.post_file_count = 1;
        record.param.post_params = &record.field;
        record.param.post_param_count = 1;
        korvane_sync_create_multipart_form_data_post_request(&record.param);
        korvane_sync_start_request(&record.param);
        korvane_sync_free_request(&record.param);
        return record.response.http_status_code == 200 ? 0 : 1;
    }
    if (step == "download") {
        Record record(args[3], "GET");
        korvane_sync_create_download_request(&record.param, args[2].c_str());
        korvane_sync_start_request(&record.param);
        korvane_sync_free_request(&record.param);
        return record.response.http_status_code == 200 ? 0 : 1;
    }
    return 2;
}

bool Measure(const char *what, const std::vector<std::string> &args, uint64_t bytes)
{
    const korvane::bench::ChildMeasure m = korvane::bench::RunInChild(args, false);
    std::printf("%-28s %8.1f MiB  %7.2f s  %8.1f MB/s  cpu %6.2f s  peak %7.1f MiB%s\n", what,
                double(bytes) / (1 << 20), m.seconds, m.seconds > 0 ? double(bytes) / 1e6 / m.seconds : 0.0,
                m.cpuSeconds, double(m.peakKb) / 1024, m.ok ? "" : "  FAILED");
    std::fflush(stdout);
    return m.ok;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv, argv + argc);
    if (args.size() > 1 && !std::isdigit(static_cast<unsigned char>(args[1][0]))) {
        QCoreApplication app(argc, argv);
        return Child(args);
    }
    korvane::test::IsolateHome();
    const uint64_t digestBytes = uint64_t(args.size() > 1 ? std::atoll(args[1].c_str()) : 1024) << 20;
    const uint64_t transferBytes = uint64_t(args.size() > 2 ? std::atoll(args[2].c_str()) : 256) << 20;
    const fs::path dir = fs::path(korvane::test::TestHomePath()) / "bench-cloud";
    fs::create_directories(dir);
    const std::string big = (dir / "big.sql").string(), packed = (dir / "big.sql.gz").string(),
                      unpacked = (dir / "unpacked.sql").string(), upload = (dir / "upload.sql").string(),
                      back = (dir / "back.sql").string();
    if (!MakeFile(big, digestBytes) || !MakeFile(upload, transferBytes)) {
        std::fprintf(stderr, "cannot write the files in %s\n", dir.c_str());
        return 1;
    }
    bool ok = Measure("MD5 of a file", {args[0], "md5", big}, digestBytes);
    ok = Measure("gzip of a file", {args[0], "gzip", big, packed}, digestBytes) && ok;
    ok = Measure("gunzip of that file", {args[0], "ungzip", packed, unpacked}, digestBytes) && ok;
    ok = ok && fs::file_size(unpacked) == digestBytes;
    fs::remove(packed);
    fs::remove(unpacked);

    korvane::test::SyncServiceProcess service("bench",
                                              {"--max-body-bytes", std::to_string(transferBytes * 2)});
    if (!service.start())
        return 1;
    const std::string ticket = service.ticketFor("bench");
    ok = Measure("upload to the service", {args[0], "upload", upload, service.address(), ticket},
                 transferBytes) &&
         ok;
    const auto [status, answer] =
        service.post("/v1/files/link", nlohmann::json{{"ticket", ticket}, {"name", "upload.sql"}}.dump());
    const std::string path = nlohmann::json::parse(answer, nullptr, false).value("path", "");
    ok = status == 200 &&
         Measure("download from the service", {args[0], "download", back, service.address() + path},
                 transferBytes) &&
         ok;
    ok = ok && fs::file_size(back) == transferBytes;
    fs::remove_all(dir);
    std::printf("%s\n", ok ? "all steps done" : "a step failed");
    return ok ? 0 : 1;
}
