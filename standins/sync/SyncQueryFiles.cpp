/*
 * Keeps saved queries and model files in memory as containers of living files and tombstones, and
 * mirrors each name in a container to one JSON file on disk. A call takes the lock, asks the
 * access callback, finds the container by its key and runs the operation. The private upload and
 * rename alter only the container in memory; call saves and records an activity once they answer
 * 200. Version numbers tie it together: uploaders name the one they last saw, and tombstones carry
 * it past a removal. The record callback runs with the lock held, so it must not call back into
 * this store.
 */
#include "standins/sync/SyncQueryFiles.h"

#include "standins/sync/SyncModelFiles.h"
#include "standins/sync/SyncStore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <openssl/evp.h>
#include <random>

namespace syncservice {

namespace {

using nlohmann::json;

std::pair<int, json> FileRefused(int status, const char *key)
{
    return {status, json{{"error", key}}};
}

std::string FileText(const json &body, const char *key)
{
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The container's key: the texts cannot hold the separator, which is a control character.
std::string ContainerKey(const json &body)
{
    return FileText(body, "proj_id") + '\x1f' + FileText(body, "conn_id") + '\x1f' +
           FileText(body, "catalog_name") + '\x1f' + FileText(body, "schema_name");
}

std::string Md5Hex(const std::string &bytes)
{
    // Sized for the largest digest OpenSSL can give; MD5 fills 16 bytes, and length makes sure
    // only those are turned into text.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        return std::string();
    return HexText(digest, length);
}

// The names an account has; an account without them is known by its address alone.
json AuthorJson(const FileAuthor &author)
{
    json info{{"email", author.name}};
    if (!author.firstName.empty())
        info["first_name"] = author.firstName;
    if (!author.lastName.empty())
        info["last_name"] = author.lastName;
    return info;
}

// A file's id: given at its first upload, kept through changes and renames.
std::string NewFileId()
{
    static std::mt19937_64 random{std::random_device{}()};
    static std::mutex lock;
    // The generator is shared by all stores of the process, so a store's own lock would not
    // protect it.
    std::lock_guard hold(lock);
    // "f-", 16 hex digits and the terminator need 19 characters.
    char text[24];
    std::snprintf(text, sizeof text, "f-%016llx", static_cast<unsigned long long>(random()));
    return text;
}

std::string FileIdOf(const json &container, const std::string &name)
{
    // Gives "" for a name without a living file as well as for a file stored without an id; call
    // then leaves the id out of the activity.
    const json &files = container["files"];
    return files.contains(name) ? files[name].value("file_id", std::string()) : std::string();
}

// A file as listed: everything but its bytes.
json ListedFile(const std::string &name, const json &file)
{
    // Works on a copy, so the stored file keeps its content. Only a download hands the content
    // out.
    json listed = file;
    listed.erase("content");
    listed["file_name"] = name;
    return listed;
}

bool SameIgnoringCase(const std::string &a, const std::string &b)
{
    // The size test comes first because std::equal reads as many characters of b as a has. The
    // casts are needed because tolower is undefined for negative values, which bytes above 0x7f
    // are where char is signed.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
           });
}

// The version a file of that name takes next: past both the living file and its tombstone, so that a
// name removed and made again never repeats a version a client has seen.
int64_t NextVersion(const json &container, const std::string &name)
{
    // A name never used gets 1, a living file at 3 gets 4, and a name whose tombstone says 5 gets
    // 6.
    int64_t version = 0;
    if (container["files"].contains(name))
        version = container["files"][name].value("version", int64_t{0});
    if (container["deleted"].contains(name))
        version = std::max(version, container["deleted"][name].get<int64_t>());
    return version + 1;
}

// The file as an activity names it: its id is the one the client asks the file's activities by.
ActivityObject QueryObject(const json &body, const std::string &name, const std::string &oldName)
{
    const std::string connection = FileText(body, "conn_id"), catalog = FileText(body, "catalog_name"),
                      schema = FileText(body, "schema_name");
    // The id is built from the place and the name, as in "c1/shop/public/a.sql", so a renamed file
    // has another one. The file id that call adds to the parameters is what stays the same.
    return {
        "query",
        connection + '/' + catalog + '/' + schema + '/' + name,
        name,
        oldName,
        {{"conn_id", connection}, {"catalog_name", catalog}, {"schema_name", schema}, {"file_name", name}}};
}

// What the other members' clients hear of a change in the container.
json FileMessage(const json &body)
{
    // Names the container and not the file that changed. File type 0 marks saved queries.
    return {{"kind", "file"},
            {"proj_id", FileText(body, "proj_id")},
            {"conn_id", FileText(body, "conn_id")},
            {"file_type", 0},
            {"catalog", FileText(body, "catalog_name")},
            {"schema", FileText(body, "schema_name")}};
}

} // namespace

QueryFileStore::QueryFileStore(std::string folder, Access access, Record record)
    : m_folder(std::move(folder)), m_access(std::move(access)), m_record(std::move(record)),
      m_containers(json::object())
{
    // The error code overloads keep a missing or unreadable folder from throwing; the iterator is
    // then at its end and the store starts empty.
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    for (const auto &entry : std::filesystem::recursive_directory_iterator(m_folder, error)) {
        if (!entry.is_regular_file(error) || entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        const json stored = json::parse(in, nullptr, false);
        // Text that does not parse gives a discarded value, which is no object, so a damaged file
        // is skipped and the others still load.
        if (!stored.is_object() || !stored.contains("container") || !stored.contains("name"))
            continue;
        // The key comes from inside the file, because its path holds only hashes that cannot be
        // turned back. The first file of a container finds null here, and the next lines give it
        // both maps.
        json &container = m_containers[stored["container"].get<std::string>()];
        if (!container.contains("files"))
            container = {{"files", json::object()}, {"deleted", json::object()}};
        const std::string name = stored["name"];
        if (stored.contains("file"))
            container["files"][name] = stored["file"];
        if (stored.contains("deleted"))
            container["deleted"][name] = stored["deleted"];
    }
}

bool QueryFileStore::acceptableName(const std::string &name)
{
    // The length is counted in bytes, so a name in UTF-8 with letters of several bytes reaches the
    // limit with fewer than 255 letters.
    if (name.empty() || name.size() > 255 || name == "." || name == "..")
        return false;
    // Without the cast, bytes from 0x80 up would be negative where char is signed, count as
    // control characters and bar every name with letters beyond ASCII.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return (unsigned char)c < 0x20 || c == 0x7f || c == '/' || c == '\\'; });
}

void QueryFileStore::save(const std::string &containerKey, const std::string &name)
{
    // Hashing gives both parts of the path a fixed length and plain characters, and keeps names
    // that differ only in letter case apart on file systems that ignore case.
    const std::filesystem::path folder = std::filesystem::path(m_folder) / Sha256Hex(containerKey);
    const std::filesystem::path file = folder / (Sha256Hex(name) + ".json");
    const json &container = m_containers[containerKey];
    json entry{{"container", containerKey}, {"name", name}};
    // Upload, rename and delete each leave a name either living or as a tombstone, so normally
    // just one of the two entries is written.
    if (container["files"].contains(name))
        entry["file"] = container["files"][name];
    if (container["deleted"].contains(name))
        entry["deleted"] = container["deleted"][name];
    std::error_code error;
    // A name with neither entry has its file removed, so that the next start does not load a stale
    // one.
    if (!entry.contains("file") && !entry.contains("deleted")) {
        std::filesystem::remove(file, error);
        return;
    }
    std::filesystem::create_directories(folder, error);
    ReplaceFile(file.string(), entry.dump());
}

std::pair<int64_t, int64_t> QueryFileStore::filesIn(const std::set<std::string> &projects)
{
    std::lock_guard lock(m_lock);
    // A default-made pair starts with both counts at 0; first is for saved queries, second for
    // model files.
    std::pair<int64_t, int64_t> count;
    const std::string models = "\x1fmodels";
    for (const auto &[key, container] : m_containers.items()) {
        // The project's id is the part of the key before the first separator, in both kinds of
        // key. Tombstones are not counted.
        if (!projects.count(key.substr(0, key.find('\x1f'))) || !container.contains("files"))
            continue;
        const bool model =
            key.size() > models.size() && key.compare(key.size() - models.size(), models.size(), models) == 0;
        (model ? count.second : count.first) += int64_t(container["files"].size());
    }
    return count;
}

void QueryFileStore::reset()
{
    std::lock_guard lock(m_lock);
    m_containers = json::object();
    // The refusals set through refuseFile go too; the callbacks stay as they were given.
    m_refusedFiles.clear();
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
    std::filesystem::create_directories(m_folder, error);
}

std::pair<int, json> QueryFileStore::call(const std::string &path, const FileAuthor &member, const json &body)
{
    std::lock_guard lock(m_lock);
    // Model files belong to the project alone; saved queries to one of its connections.
    const bool model = IsModelFileCall(path);
    // The last part of the path: "/v1/models/upload" gives "upload". Without a slash rfind gives
    // npos, adding 1 wraps it to 0, and the whole path is taken.
    const std::string operation = path.substr(path.rfind('/') + 1);
    const std::string connection = model ? std::string() : FileText(body, "conn_id");
    if (!model && connection.empty())
        return FileRefused(404, "noconnection");
    // The callback answers 0 when access is allowed; any other number becomes the status of the
    // refusal.
    if (const int refusal = m_access(FileText(body, "proj_id"), member.uuid, connection))
        return FileRefused(refusal, refusal == 403 ? "forbidden" : "noconnection");
    // The link names the file by its id, so a client finds the file's name of today.
    const auto fileObject = [&](const std::string &name, const std::string &oldName,
                                const std::string &fileId) {
        ActivityObject object = model ? ModelObject(body, name, oldName) : QueryObject(body, name, oldName);
        // The body carries no such id, so it is added here; the parameter's key depends on the
        // kind of file.
        if (!fileId.empty())
            object.param[model ? "model_id" : "query_id"] = fileId;
        return object;
    };
    const json message = model ? ModelMessage(body) : FileMessage(body);
    const std::string key = model ? FileText(body, "proj_id") + "\x1fmodels" : ContainerKey(body);
    // The lookup creates a null entry for a container not seen before, which the next lines fill.
    // Even a list does this, but nothing reaches the disk until a file changes.
    json &container = m_containers[key];
    if (!container.is_object() || !container.contains("files"))
        container = {{"files", json::object()}, {"deleted", json::object()}};
    const std::string name = FileText(body, "file_name");
    // Answered before the name is checked, because a list carries no file name.
    if (operation == "list") {
        json files = json::array(), deleted = json::array();
        for (const auto &[fileName, file] : container["files"].items())
            files.push_back(ListedFile(fileName, file));
        for (const auto &[fileName, version] : container["deleted"].items())
            deleted.push_back({{"file_name", fileName}, {"version", version}});
        return {200, json{{"files", files}, {"deleted", deleted}}};
    }
    if (!acceptableName(name))
        return FileRefused(400, "badname");
    // Refusals go by file name alone, whatever the project or connection, and hold for saved
    // queries only; listing and downloading still work.
    if (const auto refused = m_refusedFiles.find(name);
        !model && refused != m_refusedFiles.end() && operation != "download")
        return {refused->second.first, json{{"error", refused->second.second}}};
    if (model && operation == "upload" && !AcceptableModelType(FileText(body, "subtype")))
        return FileRefused(400, "badsubtype");
    const std::string project = FileText(body, "proj_id");
    if (operation == "upload") {
        // Has to be known before the upload, since afterwards the name exists in either case.
        const bool added = !container["files"].contains(name);
        const auto answer = upload(container, member, body);
        // A refused upload has left the container untouched, so there is nothing to save or
        // record.
        if (answer.first == 200) {
            save(key, name);
            m_record(project, member, added ? ActivityKind::Added : ActivityKind::Changed,
                     fileObject(name, "", FileIdOf(container, name)), message);
        }
        return answer;
    }
    if (operation == "download") {
        if (!container["files"].contains(name))
            return FileRefused(404, "nofile");
        // The stored file whole, content included, with the name added to the copy because it is
        // stored only as the key.
        json answer = container["files"][name];
        answer["file_name"] = name;
        return {200, answer};
    }
    if (operation == "rename") {
        const auto answer = rename(container, member, body);
        const std::string newName = FileText(body, "new_name");
        // The same name again changes nothing.
        if (answer.first == 200 && newName != name) {
            // Two names changed: the old one is now a tombstone and the new one holds the file,
            // and each has its own file on disk.
            save(key, name);
            save(key, newName);
            m_record(project, member, ActivityKind::Renamed,
                     fileObject(newName, name, FileIdOf(container, newName)), message);
        }
        return answer;
    }
    if (operation == "delete") {
        if (!container["files"].contains(name))
            return FileRefused(404, "nofile");
        // Taken before the erase, after which the id could no longer be found for the activity.
        const std::string fileId = FileIdOf(container, name);
        // The tombstone keeps the last version, so a file made later under this name starts above
        // it.
        container["deleted"][name] = container["files"][name]["version"];
        container["files"].erase(name);
        save(key, name);
        m_record(project, member, ActivityKind::Removed, fileObject(name, "", fileId), message);
        return {200, json::object()};
    }
    return FileRefused(404, "notfound");
}

void QueryFileStore::refuseFile(const std::string &name, int status, const std::string &error)
{
    std::lock_guard lock(m_lock);
    // Status 0 lifts the refusal; any other status becomes the answer, together with the error
    // text.
    if (status == 0)
        m_refusedFiles.erase(name);
    else
        m_refusedFiles[name] = {status, error};
}

// A new file ("base_version" 0) or a change of the version the uploader last saw; another change in
// between is a conflict. The digest the uploader names must be the one of the bytes that came.
std::pair<int, json> QueryFileStore::upload(json &container, const FileAuthor &member, const json &body)
{
    const std::string name = FileText(body, "file_name");
    std::string bytes;
    // The content arrives as hex digits; the decoded bytes serve only for the digest and the size
    // below.
    if (!BytesOfHex(FileText(body, "content"), bytes))
        return FileRefused(400, "badrequest");
    const std::string md5 = Md5Hex(bytes);
    if (md5 != FileText(body, "md5"))
        return FileRefused(400, "badmd5");
    json &files = container["files"];
    const int64_t base = body.value("base_version", int64_t{0});
    // A removed name counts as 0 despite its tombstone. If it was deleted at version 4, an upload
    // with base 0 is accepted and gets version 5, while a base of 4 is a conflict.
    const int64_t current = files.contains(name) ? files[name].value("version", int64_t{0}) : 0;
    if (base != current)
        return {409, json{{"error", "conflict"}, {"version", current}}};
    const int64_t now = std::time(nullptr);
    // An existing file is copied, so its creator, creation time, id and, unless the body sends
    // another, its subtype are kept.
    json file = files.contains(name) ? files[name]
                                     : json{{"created_user_info", AuthorJson(member)},
                                            {"created_timestamp", now},
                                            {"file_id", NewFileId()}};
    file["content"] = FileText(body, "content");
    file["md5"] = md5;
    // Counts the decoded bytes, not the digits: a content of "616263" has size 3.
    file["file_size"] = int64_t(bytes.size());
    file["modified_user_info"] = AuthorJson(member);
    file["modified_timestamp"] = now;
    if (body.contains("subtype"))
        file["subtype"] = FileText(body, "subtype");
    // Must come before the tombstone is erased below, as the version is derived from it.
    file["version"] = NextVersion(container, name);
    files[name] = file;
    container["deleted"].erase(name);
    return {200, ListedFile(name, file)};
}

// The file under its new name: a name another file has is refused; one that differs only in letter
// case is the same file.
std::pair<int, json> QueryFileStore::rename(json &container, const FileAuthor &member, const json &body)
{
    const std::string name = FileText(body, "file_name"), newName = FileText(body, "new_name");
    if (!acceptableName(newName))
        return FileRefused(400, "badname");
    json &files = container["files"];
    if (!files.contains(name))
        return FileRefused(404, "nofile");
    // Returned early, before any tombstone is written or the version raised; call likewise saves
    // and records nothing for it.
    if (name == newName)
        return {200, json{{"version", files[name]["version"]}}};
    // Leaving out the file itself lets "a.sql" become "A.sql", while another file called "b.sql"
    // blocks the new name "B.sql".
    for (const auto &[other, file] : files.items())
        if (other != name && (other == newName || SameIgnoringCase(other, newName)))
            return FileRefused(409, "nametaken");
    json file = files[name];
    // The old name keeps a tombstone at the version the file had, so lists report it as removed.
    container["deleted"][name] = file["version"];
    files.erase(name);
    // Goes past both the new name's history and the file's own version. A file at 3 moving to a
    // name with a tombstone at 6 gets 7, the larger of 7 and 4; without that tombstone it gets 4.
    file["version"] = std::max(NextVersion(container, newName), file["version"].get<int64_t>() + 1);
    file["modified_user_info"] = AuthorJson(member);
    file["modified_timestamp"] = int64_t(std::time(nullptr));
    files[newName] = file;
    // Erased only now, because the version above was derived from it; the name is living again.
    container["deleted"].erase(newName);
    return {200, ListedFile(newName, file)};
}

} // namespace syncservice
