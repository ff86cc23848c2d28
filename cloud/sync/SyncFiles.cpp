// Saved files of a container (connection, database, schema) kept in step with the service through the
// host's file and user-action tables (PROTOCOL.md, "Saved queries").

#include "cloud/sync/SyncExchange.h"
#include "cloud/sync/SyncFileRecord.h"
#include "cloud/sync/SyncModelFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <thread>

namespace {

using korvanesync::FileTable;
using nlohmann::json;

// What one file was at the service when this client last had it in step.
struct SyncedFile
{
    int64_t version = 0;
    std::string md5;
};

// A local file as the host listed it.
struct LocalFile
{
    // The host's own pointer to the file, passed on when the user is asked about a conflict. It is
    // null for files that were prepared by path or named by SyncNamedModelFiles.
    void *handle = nullptr;
    std::string name, path;
};

// Joins the parts with a control character so that neighbouring names cannot run together: catalog
// "ab" with schema "c" and catalog "a" with schema "bc" give different keys. Lookups must pass the
// same parts as the sync did, with "" for a part that is not there.
std::string FileKey(int32_t kind, const std::string &project, const std::string &connection,
                    const std::string &catalog, const std::string &schema)
{
    return std::to_string(kind) + '\x1f' + project + '\x1f' + connection + '\x1f' + catalog + '\x1f' + schema;
}

std::string OrEmpty(const char *text)
{
    // A std::string cannot be built from a null pointer, and the host may leave out a connection,
    // catalog or schema.
    return text ? text : "";
}

// Reads a missing key and a value of another type alike as "", so callers test for empty instead
// of catching exceptions. The object must be a JSON object.
std::string FileJsonText(const json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

// The library's state of saved files, per container key.
struct FileSyncState
{
    // Of the signed-in user whose file it was read from ("" nobody): kept across runs, so that a file
    // removed elsewhere meanwhile is removed here at the next sync instead of sent again.
    std::string user;
    // Set when an entry of synced changes and cleared when SaveSyncedList takes the text to write,
    // or when another user's list is read in. Changes to infos do not set it, as they are not
    // written to disk.
    bool unsaved = false;
    // Container key, then file name, then the state last in step. An entry is the common base a
    // sync compares both sides with; without one, a file found on one side only counts as new and
    // is copied to the other side instead of being removed.
    std::map<std::string, std::map<std::string, SyncedFile>> synced;
    // The service's listing of each file at the last sync or change: its authors, times and size.
    std::map<std::string, std::map<std::string, json>> infos;
    // The local files the last prepare call of each thread handed over.
    std::map<std::thread::id, std::vector<LocalFile>> prepared;
    // Orders the writes of the state file.
    std::mutex saving;
};

namespace {

// The file of a user's synced list in the host's temporary folder; "" for a user that is no uuid.
std::string SyncedListPath(const std::string &user)
{
    // The user becomes part of a file name, so only hexadecimal digits and dashes pass, at most 64
    // of them. That keeps '/' and '.' out. An empty result means that the list is neither read nor
    // written.
    const auto folderOf = korvanesync::SystemTable().get_file_temp_directory;
    if (user.empty() || user.size() > 64 ||
        user.find_first_not_of("0123456789abcdefABCDEF-") != std::string::npos || !folderOf)
        return std::string();
    struct_qcx_string *out = qcx_string_new();
    folderOf(out);
    const std::string folder = qcx_string_valid(out) ? qcx_string_get(out) : std::string();
    qcx_string_free(out);
    if (folder.empty())
        return std::string();
    return (folder.back() == '/' ? folder : folder + '/') + "synced-files-" + user + ".json";
}

void ReadSyncedList(FileSyncState &state)
{
    // An empty path or a missing file fails to open and leaves synced empty. The next sync then
    // works without a base: equal files are noted again, and files on one side only are copied.
    std::ifstream in(SyncedListPath(state.user), std::ios::binary);
    if (!in)
        return;
    const json kept = json::parse(in, nullptr, false);
    if (!kept.is_object() || !kept.value("containers", json()).is_object())
        return;
    for (const auto &[key, files] : kept["containers"].items()) {
        if (!files.is_object())
            continue;
        // Entries are checked one by one, so a damaged one is skipped while the others in the file
        // still count.
        for (const auto &[name, file] : files.items())
            if (file.is_object() && file.value("version", json()).is_number_integer() &&
                file.value("md5", json()).is_string())
                state.synced[key][name] = {file["version"].get<int64_t>(), file["md5"].get<std::string>()};
    }
}

FileSyncState &Files(struct_qcx_data *data)
{
    // Called with data->state->lock held.
    if (!data->state->files)
        data->state->files = std::make_shared<FileSyncState>();
    FileSyncState &state = *data->state->files;
    const std::string user = data->user_info ? qcx_string_get(data->user_info->user_uuid) : std::string();
    if (state.user != user) {
        // Another account's files are not this one's.
        state.user = user;
        // The maps now mirror the new user's own file, so there is nothing to write until an entry
        // changes.
        state.unsaved = false;
        state.synced.clear();
        state.infos.clear();
        ReadSyncedList(state);
    }
    return state;
}

// Writes the synced list when it changed since it was read or last written: to a new file first,
// then in place by a rename, so that a crash leaves the old list or the new one.
void SaveSyncedList(struct_qcx_data *data)
{
    // The shared pointer keeps the state, and with it the saving mutex, alive once
    // data->state->lock is released. The saving mutex is taken before that lock and not while
    // holding it, which gives the two one fixed order.
    std::shared_ptr<FileSyncState> files;
    {
        std::lock_guard lock(data->state->lock);
        Files(data);
        files = data->state->files;
    }
    std::lock_guard saving(files->saving);
    std::string path, text;
    {
        std::lock_guard lock(data->state->lock);
        // Looked up again under the lock, because the user or the list may have changed while this
        // thread waited for another one to finish saving.
        FileSyncState &state = Files(data);
        if (!state.unsaved)
            return;
        path = SyncedListPath(state.user);
        if (path.empty())
            return;
        json containers = json::object();
        for (const auto &[key, container] : state.synced) {
            json listed = json::object();
            for (const auto &[name, file] : container)
                listed[name] = {{"version", file.version}, {"md5", file.md5}};
            // Looking up a container with [] creates an empty one in the map; those are left out
            // of the file.
            if (!listed.empty())
                containers[key] = std::move(listed);
        }
        text = json{{"containers", containers}}.dump();
        // Cleared before the file is written, not after: a change noted during the write sets it
        // again and is picked up by the next save. A failed write sets it back below.
        state.unsaved = false;
    }
    const std::string folder = path.substr(0, path.rfind('/'));
    if (korvanesync::SystemTable().create_directory)
        korvanesync::SystemTable().create_directory(folder.c_str());
    const std::string incoming = path + ".new";
    bool written = false;
    {
        // The block closes the stream before the rename, and the flush shows whether the buffered
        // text was really written.
        std::ofstream out(incoming, std::ios::binary | std::ios::trunc);
        out << text;
        written = bool(out.flush());
    }
    if (!written || std::rename(incoming.c_str(), path.c_str()) != 0) {
        std::remove(incoming.c_str());
        std::lock_guard lock(data->state->lock);
        Files(data).unsaved = true; // tried again after the next change
    }
}

using korvanesync::FileRecord;

// The container one file sync works on: its names as the service knows them and the host's folder.
struct Container
{
    // Kind 1 is a project's model files; other kinds are treated as saved queries of a schema. The
    // key and the service's body use the names only, while serverType and connectionName go to the
    // host alone.
    int32_t kind = 0;
    std::string project, connection, connectionName, catalog, schema;
    int32_t serverType = 0;
    std::string key() const { return FileKey(kind, project, connection, catalog, schema); }
    json body() const
    {
        // Model files are named to the service by project alone, even when a connection was handed
        // in with the container.
        if (kind == 1)
            return {{"proj_id", project}};
        return {{"proj_id", project},
                {"conn_id", connection},
                {"catalog_name", catalog},
                {"schema_name", schema}};
    }
};

// The service's call for the container's kind: "/v1/queries/" or "/v1/models/" and the operation.
std::string FilesCall(const Container &c, const char *operation)
{
    return std::string(c.kind == 1 ? "/v1/models/" : "/v1/queries/") + operation;
}

// The container's body naming one of its files; a model file with its model type.
json FileBody(const Container &c, const std::string &name)
{
    json body = c.body();
    body["file_name"] = name;
    // The model type is worked out from the file name, so a model's name must carry its extension
    // here.
    if (c.kind == 1)
        body["subtype"] = korvanesync::ModelTypeOfFileName(name);
    return body;
}

// Runs a host callback that fills a text and returns a copy of it. The text object is made and
// freed here, and one the host leaves invalid reads as "", so callers need only test for empty.
std::string HostText(const std::function<void(struct_qcx_string *)> &fill)
{
    struct_qcx_string *out = qcx_string_new();
    fill(out);
    std::string text = qcx_string_valid(out) ? qcx_string_get(out) : std::string();
    qcx_string_free(out);
    return text;
}

// The local path of the container's file of that name, "" when the host forms none.
std::string LocalPathOf(struct_qcx_data *data, const Container &c, const std::string &name)
{
    const qcx_callback_client_file &f = FileTable();
    if (!f.get_obj_file_directory || !f.get_obj_file_name)
        return std::string();
    // With the model folder "/m" and project "p1" the path is "/m/p1/" and the name. The project
    // becomes a folder name, so one that is empty, holds a slash or starts with a dot is turned
    // down; the dot rule also covers "..".
    if (c.kind == 1) {
        // The project's subfolder of the host's model folder; the name is the file name itself.
        const std::string models = HostText([&](struct_qcx_string *out) {
            f.get_obj_file_directory(data, 1, nullptr, nullptr, 0, nullptr, nullptr, out);
        });
        if (models.empty() || !korvanesync::AcceptableModelFileName(name) || c.project.empty() ||
            c.project.find_first_of("/\\") != std::string::npos || c.project.front() == '.')
            return std::string();
        return (models.back() == '/' ? models : models + '/') + c.project + '/' + name;
    }
    const std::string folder = HostText([&](struct_qcx_string *out) {
        f.get_obj_file_directory(data, c.kind, nullptr, c.connection.c_str(), c.serverType, c.catalog.c_str(),
                                 c.schema.c_str(), out);
    });
    // For other kinds the host forms both parts, so the file name may differ from the name the
    // service knows. That is why the service's name is carried along separately from the path.
    const std::string file =
        HostText([&](struct_qcx_string *out) { f.get_obj_file_name(data, c.kind, 0, name.c_str(), out); });
    if (folder.empty() || file.empty())
        return std::string();
    return folder.back() == '/' ? folder + file : folder + '/' + file;
}

bool HasNonAscii(const std::string &text)
{
    // The cast matters where char is signed: the UTF-8 bytes of "é" are 0xC3 0xA9, which as signed
    // values are negative and would never reach 0x80.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The file at path as the disk spells its name. Names go to the service in one normal form; a name
// outside ASCII may be stored on disk in another, which the host's file name (of the same normal
// form) of each entry with that extension finds.
std::string OnDisk(struct_qcx_data *data, const std::string &path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const auto nameOf = FileTable().get_obj_file_name;
    const size_t slash = path.rfind('/');
    // The folder is walked only when it can help. An ASCII name has one spelling, and a path that
    // exists is right already, so both return at once, as does a path without a folder or a host
    // without the naming function.
    if (path.empty() || slash == std::string::npos || !nameOf || !HasNonAscii(path.substr(slash + 1)) ||
        fs::exists(path, error))
        return path;
    const fs::path wanted(path);
    // Only the stem goes through the host, and both sides go through with the same arguments, so
    // equal results mean the same name. "é" as one character and as "e" with a combining accent
    // are meant to meet here. The extension is compared separately below.
    const auto formOf = [&](const fs::path &file) {
        return HostText(
            [&](struct_qcx_string *out) { nameOf(data, 0, 0, file.stem().string().c_str(), out); });
    };
    const std::string wantedForm = formOf(wanted);
    if (wantedForm.empty())
        return path;
    // The error code form does not throw: a missing or unreadable folder ends the loop, and the
    // path is returned as it came. Callers get a usable path this way also for a file that does
    // not exist yet.
    for (fs::directory_iterator entry(wanted.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path &found = entry->path();
        if (found.extension() == wanted.extension() && HasNonAscii(found.filename().string()) &&
            formOf(found) == wantedForm)
            return found.string();
    }
    return path;
}

std::string FileMd5(const std::string &path)
{
    const auto md5 = korvanesync::SystemTable().get_file_md5;
    if (!md5 || path.empty())
        return std::string();
    struct_qcx_string *out = qcx_string_new();
    // The host reports failure by a nonzero result. A failure, a missing callback and an empty
    // path all give "", and UploadFile refuses to send a file without a digest.
    const int32_t failed = md5(path.c_str(), out);
    std::string text = failed ? std::string() : qcx_string_get(out);
    qcx_string_free(out);
    return text;
}

bool ReadBytes(const std::string &path, std::string &bytes)
{
    // Binary mode keeps line ends as they are on platforms that translate them in text mode;
    // otherwise the bytes sent would not match the digest.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bool(in || in.eof());
}

void NoteSynced(struct_qcx_data *data, const Container &c, const std::string &name, int64_t version,
                const std::string &md5, const json *info)
{
    std::lock_guard lock(data->state->lock);
    FileSyncState &state = Files(data);
    SyncedFile &kept = state.synced[c.key()][name];
    // A new entry starts with version 0 and an empty digest. If exactly those values are noted,
    // the first two tests see no change; the third makes sure that the entry is saved all the
    // same.
    if (kept.version != version || kept.md5 != md5 || kept.md5.empty()) {
        kept = {version, md5};
        state.unsaved = true;
    }
    // Without a listing the earlier one stays, so cached answers keep working.
    if (info)
        state.infos[c.key()][name] = *info;
}

void ForgetSynced(struct_qcx_data *data, const Container &c, const std::string &name)
{
    std::lock_guard lock(data->state->lock);
    FileSyncState &state = Files(data);
    // The list needs saving only if there was an entry to remove; a name that was not recorded
    // changes nothing on disk.
    if (state.synced[c.key()].erase(name))
        state.unsaved = true;
    state.infos[c.key()].erase(name);
}

std::optional<SyncedFile> SyncedOf(struct_qcx_data *data, const Container &c, const std::string &name)
{
    std::lock_guard lock(data->state->lock);
    const auto &container = Files(data).synced[c.key()];
    const auto found = container.find(name);
    // Returns a copy, so the caller can use it after the lock is released and while the map
    // changes. No entry means that this client has not had the file in step with the service.
    return found == container.end() ? std::nullopt : std::optional<SyncedFile>(found->second);
}

// The record the host's changing callbacks get for one file of the container.
void FillRecord(FileRecord &record, const Container &c, const std::string &name, const std::string &path)
{
    // Sets every text but unused_text, so one record can be filled again for another name, as the
    // rename does when it has to go back.
    record.value.kind = c.kind;
    record.value.server_type = c.serverType;
    qcx_string_set(record.value.name, name.c_str());
    qcx_string_set(record.value.connection_uuid, c.connection.c_str());
    qcx_string_set(record.value.connection_name, c.connectionName.c_str());
    qcx_string_set(record.value.catalog_name, c.catalog.c_str());
    qcx_string_set(record.value.schema_name, c.schema.c_str());
    qcx_string_set(record.value.local_path, path.c_str());
    qcx_string_set(record.value.project_uuid, c.project.c_str());
}

// Sends the local file as the change of base (0: new). The version the service holds goes to current
// when another change came in between.
int UploadFile(struct_qcx_data *data, const Container &c, const std::string &name, const std::string &path,
               int64_t base, int64_t *current = nullptr)
{
    // The digest is read apart from the bytes sent: a file changing meanwhile fails the service's check.
    const std::string md5 = FileMd5(path);
    std::string bytes;
    if (md5.empty() || !ReadBytes(path, bytes))
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    json body = FileBody(c, name);
    body["content"] =
        korvanesync::HexOfBytes(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    body["md5"] = md5;
    // The service compares this with the version it holds. For example, a change based on version
    // 3 is a conflict once another member has made version 4.
    body["base_version"] = base;
    std::string answer;
    const int result = korvanesync::Call(data, FilesCall(c, "upload"), std::move(body), true, &answer);
    const json reply = json::parse(answer, nullptr, false);
    // "conflict" is not among the error keys FinishRefused knows, so it arrives as a plain failure
    // and is recognised by the body. In other failures current keeps the caller's value, which is
    // how the caller tells the two apart.
    if (result != QCX_OK) {
        if (current && reply.is_object() && FileJsonText(reply, "error") == "conflict")
            *current = reply.value("version", int64_t{0});
        return result;
    }
    if (!reply.is_object() || !reply.contains("version"))
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    // The answer is the file as listed: who made and changed it, when, its size.
    NoteSynced(data, c, name, reply.value("version", int64_t{0}), md5, &reply);
    return QCX_OK;
}

// The service's copy into place at path: written under the host's temporary folder, then moved there
// by the host (add: no local copy yet). The service's listing of it is kept.
int DownloadFile(struct_qcx_data *data, const Container &c, const std::string &name, const std::string &path,
                 bool add)
{
    const qcx_callback_client_file &f = FileTable();
    // Checked before anything is fetched, so that a download is not made which could not be put in
    // place.
    if (!f.get_obj_file_temp_path || !f.add_obj_file || !f.update_obj_file)
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_HOST_CALLBACK_MISSING);
    json body = FileBody(c, name);
    std::string answer;
    if (const int result = korvanesync::Call(data, FilesCall(c, "download"), std::move(body), true, &answer);
        result != QCX_OK)
        return result;
    json reply = json::parse(answer, nullptr, false);
    std::string bytes;
    // The limit is 1 << 30 bytes, or 1073741824, which allows twice as many hexadecimal digits. An
    // empty text passes and gives an empty file.
    if (!reply.is_object() ||
        !korvanesync::BytesOfHexText(FileJsonText(reply, "content"), bytes, size_t(1) << 30))
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    // Two random numbers in the name make it unlikely that downloads running side by side write to
    // the same temporary file.
    std::random_device random;
    const std::string tempName = "download-" + std::to_string(random()) + std::to_string(random());
    const std::string temp = HostText(
        [&](struct_qcx_string *out) { f.get_obj_file_temp_path(data, nullptr, tempName.c_str(), out); });
    if (temp.empty())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    {
        // The stream is closed at the end of this block, before the host is asked to move the
        // file.
        const std::string folder = temp.substr(0, temp.rfind('/'));
        if (korvanesync::SystemTable().create_directory)
            korvanesync::SystemTable().create_directory(folder.c_str());
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out)
            return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    }
    FileRecord record;
    FillRecord(record, c, name, path);
    const int32_t placed =
        (add ? f.add_obj_file : f.update_obj_file)(data, &record.value, temp.c_str(), path.c_str());
    if (placed != QCX_OK) {
        // The host did not take the file over, so the temporary copy is removed here; the synced
        // entry stays as it was and the next sync sees the same difference again.
        std::remove(temp.c_str());
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    }
    // The reply is kept in memory as the file's listing, and with the content left in, it would
    // hold the whole file as hexadecimal text.
    reply.erase("content");
    NoteSynced(data, c, name, reply.value("version", int64_t{0}), FileJsonText(reply, "md5"), &reply);
    return QCX_OK;
}

// Both copies changed: the user keeps the service's (1) or this one (2); none leaves both as they are.
int32_t AskKeepWhichFile(struct_qcx_data *data, const Container &c, const std::string &name, void *handle)
{
    const auto ask = korvanesync::UserActionTable().ask_user_action_for_obj;
    // Without a way to ask, nothing is chosen for the user: ResolveFileConflict then finishes with
    // QCX_ERR_CANCELLED and leaves both copies alone.
    if (!ask)
        return QCX_ACTION_GIVE_UP;
    std::string message = HostText([&](struct_qcx_string *out) {
        if (korvanesync::SystemTable().get_localized_format_string)
            korvanesync::SystemTable().get_localized_format_string(
                c.kind == 1 ? "modelchangedbothmsg" : "querychangedbothmsg", out);
    });
    // A host without a text for this question still gets one: the message key itself stands in.
    if (message.empty())
        message = c.kind == 1 ? "modelchangedbothmsg" : "querychangedbothmsg";
    if (const size_t at = message.find("%@"); at != std::string::npos)
        message.replace(at, 2, name);
    // The record and its texts live in this function, so they must last until the question has
    // been asked and its answer read; they are freed after that.
    struct_qcx_obj_record objRecord{
        handle, korvanesync::NewString(c.connection.c_str()), korvanesync::NewString(c.project.c_str()),
        korvanesync::NewString(c.schema.c_str()), korvanesync::NewString(name.c_str())};
    struct_qcx_obj obj{5, &objRecord};
    const int32_t actions[] = {QCX_ACTION_KEEP_SERVER, QCX_ACTION_KEEP_LOCAL};
    struct_qcx_ask *question = qcx_ask_new(1, message.c_str(), &obj, actions, 2);
    ask(data, &obj, question);
    const int32_t chosen = qcx_ask_user_action_get(question, qcx_ask_user_action_answer(question));
    qcx_ask_free(question);
    for (struct_qcx_string *text :
         {objRecord.uuid, objRecord.project_uuid, objRecord.parent_name, objRecord.name})
        korvanesync::FreeString(text);
    // A negative value means that no action was chosen, which counts as giving up.
    return chosen < 0 ? QCX_ACTION_GIVE_UP : chosen;
}

// Both changed: the chosen side wins on both.
int ResolveFileConflict(struct_qcx_data *data, const Container &c, const std::string &name,
                        const std::string &path, void *handle, int64_t serverVersion, bool &changedHere)
{
    switch (AskKeepWhichFile(data, c, name, handle)) {
    case QCX_ACTION_KEEP_SERVER: {
        const int result = DownloadFile(data, c, name, path, false);
        changedHere = changedHere || result == QCX_OK;
        return result;
    }
    case QCX_ACTION_KEEP_LOCAL:
        // The server's version is sent as the base, not the one last in step. With a base of 3
        // here and version 5 there, sending 3 would be the same conflict again, while 5 says that
        // the user knows of that version and replaces it. A further change in between fails the
        // upload without a second question.
        return UploadFile(data, c, name, path, serverVersion);
    default:
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_CANCELLED);
    }
}

bool FileTablesThere()
{
    // Tested as a whole before any work, so that a sync does not stop halfway at a missing
    // function. Callbacks outside this list, such as update_obj_file_dirty, are tested where they
    // are used.
    const qcx_callback_client_file &f = FileTable();
    return f.get_obj_files_json && f.get_obj_file_by_ptr && f.get_obj_file_directory && f.get_obj_file_name &&
           f.get_obj_file_temp_path && f.add_obj_file && f.update_obj_file && f.remove_obj_file &&
           f.rename_obj_file && korvanesync::SystemTable().get_file_md5;
}

std::optional<std::vector<LocalFile>> TakePrepared(struct_qcx_data *data)
{
    std::lock_guard lock(data->state->lock);
    auto &prepared = Files(data).prepared;
    const auto found = prepared.find(std::this_thread::get_id());
    // No list and an empty list are different answers: an empty one says that there are no local
    // files, while none says that nobody looked. Taking the list removes it, so each sync needs
    // its own prepare call on the same thread.
    if (found == prepared.end())
        return std::nullopt;
    std::vector<LocalFile> files = std::move(found->second);
    prepared.erase(found);
    return files;
}

// only: the names to bring in step, none for every name.
int SyncContainer(struct_qcx_data *data, const Container &c, bool &changedHere,
                  const std::set<std::string> *only = nullptr)
{
    if (!FileTablesThere())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_HOST_CALLBACK_MISSING);
    // Without the host's list of local files a missing one would read as removed here.
    const std::optional<std::vector<LocalFile>> prepared = TakePrepared(data);
    if (!prepared)
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    std::string answer;
    if (const int result = korvanesync::Call(data, FilesCall(c, "list"), c.body(), true, &answer);
        result != QCX_OK)
        return result;
    const json reply = json::parse(answer, nullptr, false);
    // An answer without a proper list must stop here. Read as an empty list, it would mean that
    // all files were removed at the service, and the unchanged local copies would be removed too.
    if (!reply.is_object() || !reply.value("files", json()).is_array())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    std::map<std::string, json> remote;
    for (const json &file : reply["files"])
        if (file.is_object() && !FileJsonText(file, "file_name").empty() &&
            (c.kind != 1 || korvanesync::AcceptableModelFileName(FileJsonText(file, "file_name"))))
            remote[FileJsonText(file, "file_name")] = file;
    // Holds pointers into prepared, which stays unchanged until this function returns. If a name
    // was listed twice, the later entry counts.
    std::map<std::string, const LocalFile *> local;
    for (const LocalFile &file : *prepared)
        local[file.name] = &file;
    std::map<std::string, SyncedFile> synced;
    {
        std::lock_guard lock(data->state->lock);
        // A copy of the state before this run: the loop changes the shared map through NoteSynced
        // and ForgetSynced and transfers files without the lock, while its comparisons stay with
        // the old base.
        synced = Files(data).synced[c.key()];
        auto &infos = Files(data).infos[c.key()];
        // The listing is replaced as a whole, so files removed at the service no longer turn up in
        // the cached answers.
        infos.clear();
        for (const auto &[name, file] : remote)
            infos[name] = file;
    }
    // The union of all three sources. Names that are only in synced matter too: they are gone on
    // both sides, and their entries have to be dropped.
    std::set<std::string> names;
    for (const auto &[name, file] : remote)
        names.insert(name);
    for (const auto &[name, file] : local)
        names.insert(name);
    for (const auto &[name, file] : synced)
        names.insert(name);
    const qcx_callback_client_file &f = FileTable();
    int failed = QCX_OK;
    // Keeps the first failure and lets the loop go on, so one file that cannot be brought in step
    // does not hold up the others.
    const auto note = [&](int result) {
        if (result != QCX_OK && failed == QCX_OK)
            failed = result;
    };
    for (const std::string &name : names) {
        if (only && !only->count(name))
            continue;
        const auto there = remote.find(name);
        const auto here = local.find(name);
        const auto base = synced.find(name);
        const bool isThere = there != remote.end(), isHere = here != local.end(),
                   known = base != synced.end();
        // A listed file keeps the path the host gave; for one that is only at the service the path
        // is formed here and may be empty when the host forms none.
        const std::string path = OnDisk(data, isHere ? here->second->path : LocalPathOf(data, c, name));
        void *handle = isHere ? here->second->handle : nullptr;
        const std::string md5 = isHere ? FileMd5(path) : std::string();
        const int64_t version = isThere ? there->second.value("version", int64_t{0}) : 0;
        // Each side is compared with the base. Say it is version 3 with digest A: version 4 there
        // and A here is downloaded, version 3 there and digest B here is sent, version 4 there and
        // B here asks the user. Without a base both sides count as changed.
        const bool changedThere = isThere && (!known || base->second.version != version);
        const bool changedLocally = isHere && (!known || base->second.md5 != md5);
        if (isHere && isThere) {
            // Equal digests need no transfer, whatever the versions say. This is also how files
            // that were on both sides before the first sync get their base without a question.
            if (md5 == FileJsonText(there->second, "md5"))
                NoteSynced(data, c, name, version, md5, &there->second);
            else if (changedThere && changedLocally)
                note(ResolveFileConflict(data, c, name, path, handle, version, changedHere));
            else if (changedThere) {
                note(DownloadFile(data, c, name, path, false));
                changedHere = true;
            } else if (changedLocally)
                note(UploadFile(data, c, name, path, version));
        } else if (isThere) {
            // Known and unchanged at the service but missing here means that it was removed here.
            // If the service has a newer version, that change outweighs the removal and the file
            // is fetched again, like one never seen before.
            if (known && !changedThere) {
                // Removed here (offline): removed there.
                const int result = korvanesync::Call(data, FilesCall(c, "delete"), FileBody(c, name), true);
                note(result);
                if (result == QCX_OK)
                    ForgetSynced(data, c, name);
            } else if (!path.empty()) {
                note(DownloadFile(data, c, name, path, true));
                changedHere = true;
            }
        } else if (isHere) {
            // The mirror case: the file goes only if its bytes are still those last in step. A
            // file edited here since then, or a new one, is sent instead with base 0, so local
            // work is not lost to a removal elsewhere.
            if (known && !changedLocally) {
                // Removed there.
                FileRecord record;
                FillRecord(record, c, name, path);
                if (f.remove_obj_file(data, &record.value, path.c_str()) == QCX_OK) {
                    ForgetSynced(data, c, name);
                    changedHere = true;
                } else {
                    note(korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED));
                }
            } else {
                note(UploadFile(data, c, name, path, 0));
            }
        } else {
            // Gone on both sides, so only the record of it is left to drop.
            ForgetSynced(data, c, name);
        }
    }
    // The host is told once the loop is through, also when some of the files failed.
    if (korvanesync::UserActionTable().client_finish_up_file)
        korvanesync::UserActionTable().client_finish_up_file(data);
    return failed == QCX_OK ? korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE) : failed;
}

Container ContainerOf(int32_t kind, const char *project, const char *connection, int32_t serverType,
                      const char *serverName, const char *catalog, const char *schema)
{
    Container c;
    c.kind = kind;
    c.project = OrEmpty(project);
    c.connection = OrEmpty(connection);
    c.serverType = serverType;
    c.connectionName = OrEmpty(serverName);
    c.catalog = OrEmpty(catalog);
    c.schema = OrEmpty(schema);
    return c;
}

// The container of one local file, as the host describes it; false without a file table.
bool ContainerOfFile(struct_qcx_data *data, int32_t kind, void *file, Container &c, std::string &name,
                     std::string &path)
{
    if (!file || !FileTablesThere())
        return false;
    FileRecord record;
    // The host fills the record from its own pointer, and the container is built from what it
    // says, so these calls need no project or connection from the caller.
    FileTable().get_obj_file_by_ptr(data, nullptr, file, &record.value);
    c = ContainerOf(kind, qcx_string_get(record.value.project_uuid),
                    qcx_string_get(record.value.connection_uuid), record.value.server_type,
                    qcx_string_get(record.value.connection_name), qcx_string_get(record.value.catalog_name),
                    qcx_string_get(record.value.schema_name));
    name = record.text(&struct_qcx_file_record::name);
    path = record.text(&struct_qcx_file_record::local_path);
    if (kind == 1) {
        // A model file is known at the service by its file name with the extension.
        name = path.substr(path.rfind('/') + 1);
        return korvanesync::AcceptableModelFileName(name) && !c.project.empty();
    }
    // The service needs a file name, a project and a connection to find a query; catalog and
    // schema may be empty.
    return !name.empty() && !c.project.empty() && !c.connection.empty();
}

// The frame of the one-file calls: the arguments, the network and the host's description checked.
template <class Work> int WithFile(struct_qcx_data *data, int32_t kind, void *file, int32_t online, Work work)
{
    if (!data)
        return QCX_FAILED;
    if (!FileTablesThere())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_HOST_CALLBACK_MISSING);
    // Offline calls end here without touching either copy. The next sync finds the difference by
    // comparing with the synced list.
    if (!online)
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_NETWORK);
    Container c;
    std::string name, path;
    if (!ContainerOfFile(data, kind, file, c, name, path))
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    // Held through the whole work, so that a one-file call and qcx_sync_file do not change the
    // same files at the same time.
    std::lock_guard lock(data->state->fileLock);
    const int result = work(c, name, OnDisk(data, path));
    // Runs after failures as well, because the work may have noted a change before it failed. It
    // writes nothing when no entry changed.
    SaveSyncedList(data);
    return result;
}

} // namespace

int qcx_prepare_new_files_meta(struct_qcx_data *data, int32_t kind, const char *project_uuid, void *server,
                               int32_t, void *catalog, void *schema)
{
    if (!data || !project_uuid)
        return QCX_FAILED;
    const auto listFiles = FileTable().get_obj_files_json;
    if (!listFiles)
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_HOST_CALLBACK_MISSING);
    // The innermost level given is the one whose files are listed: the schema, else the catalog,
    // else the server.
    void *holder = schema ? schema : catalog ? catalog : server;
    struct_qcx_json *out = qcx_json_new();
    listFiles(data, kind, project_uuid, server, catalog, holder, out);
    // Parsing builds values of its own, so the host's object can be freed right after.
    const json listed = json::parse(qcx_json_get_string(out), nullptr, false);
    qcx_json_free(out);
    if (!listed.is_object() || !listed.value("files", json()).is_array())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    std::vector<LocalFile> files;
    for (const json &entry : listed["files"]) {
        // The host passes its file pointer as an unsigned number, which is turned back into a
        // pointer below. An entry without one is skipped.
        if (!entry.is_object() || !entry.value("client_obj", json()).is_number_unsigned())
            continue;
        std::string name = FileJsonText(entry, "file_name");
        // The host lists a model by its base name and type, while the service knows it by the file
        // name, so the two are joined here to make both sides comparable.
        if (kind == 1)
            name = korvanesync::ModelFileName(name, FileJsonText(entry, "subtype"));
        if (name.empty())
            continue;
        files.push_back({reinterpret_cast<void *>(entry["client_obj"].get<uint64_t>()), name,
                         FileJsonText(entry, "local_path")});
    }
    std::lock_guard lock(data->state->lock);
    // Replaces what an earlier prepare call on this thread left. An empty list is stored as well,
    // which tells the sync that there are no local files.
    Files(data).prepared[std::this_thread::get_id()] = std::move(files);
    return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
}

int qcx_prepare_new_files_meta_by_path_no_lock(struct_qcx_data *data, int32_t kind, const char *,
                                               void *connection, const char *catalog, const char *schema,
                                               const char *base_name, void *)
{
    const qcx_callback_client_file &f = FileTable();
    if (!data || !connection || !base_name || !*base_name)
        return QCX_FAILED;
    if (!f.get_obj_file_directory_by_conn_ptr || !f.get_obj_file_name)
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_HOST_CALLBACK_MISSING);
    const std::string folder = HostText([&](struct_qcx_string *out) {
        f.get_obj_file_directory_by_conn_ptr(data, kind, connection, catalog, schema, out);
    });
    const std::string file =
        HostText([&](struct_qcx_string *out) { f.get_obj_file_name(data, kind, 0, base_name, out); });
    if (folder.empty() || file.empty())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    const std::string path = OnDisk(data, folder.back() == '/' ? folder + file : folder + '/' + file);
    // The host walks folders and files alike: only a file of that name is a local file.
    if (!f.get_obj_file_modified_time || f.get_obj_file_modified_time(data, nullptr, path.c_str()) < 0)
        return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
    std::lock_guard lock(data->state->lock);
    // Adds to the thread's list instead of replacing it, so a host that walks its files can call
    // this once for each of them before the sync.
    Files(data).prepared[std::this_thread::get_id()].push_back({nullptr, base_name, path});
    return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
}

int qcx_sync_file_no_lock(struct_qcx_data *data, int32_t kind, const char *project_uuid,
                          const char *connection_uuid, int32_t server_type, const char *server_name,
                          const char *catalog, const char *schema, int32_t *client_side_changed_out)
{
    // Does not take fileLock itself; qcx_sync_file does that around it. The local files must have
    // been prepared on this same thread, or the sync is refused.
    bool changed = false;
    int result = QCX_FAILED;
    // Model files belong to the project alone.
    if (data && project_uuid && *project_uuid && (kind == 1 || (connection_uuid && *connection_uuid)))
        result = SyncContainer(
            data, ContainerOf(kind, project_uuid, connection_uuid, server_type, server_name, catalog, schema),
            changed);
    else if (data)
        result = korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    // Saved whatever the result, since files brought in step before a failure are already noted
    // and would otherwise be lost as a base for the next run.
    if (data)
        SaveSyncedList(data);
    // Written on failure too, because a sync that failed on one file may have changed others here.
    if (client_side_changed_out)
        *client_side_changed_out = changed ? 1 : 0;
    return result;
}

int qcx_sync_file(struct_qcx_data *data, int32_t kind, const char *project_uuid, const char *connection_uuid,
                  int32_t server_type, const char *server_name, const char *catalog, const char *schema,
                  int32_t *client_side_changed_out)
{
    if (!data)
        return QCX_FAILED;
    // Keeps the sync apart from the one-file calls, which take the same lock in WithFile.
    std::lock_guard lock(data->state->fileLock);
    return qcx_sync_file_no_lock(data, kind, project_uuid, connection_uuid, server_type, server_name, catalog,
                                 schema, client_side_changed_out);
}

struct_qcx_string_list *qcx_get_synced_files(struct_qcx_data *data, int32_t kind, const char *project_uuid,
                                             const char *connection_uuid, int32_t server_type,
                                             const char *server_name, const char *catalog, const char *schema)
{
    if (!data)
        return nullptr;
    const Container c =
        ContainerOf(kind, project_uuid, connection_uuid, server_type, server_name, catalog, schema);
    // Drops the list a prepare call on this thread may have left, so that a later sync does not
    // work from an outdated one.
    TakePrepared(data);
    std::map<std::string, SyncedFile> synced;
    {
        std::lock_guard lock(data->state->lock);
        const auto &all = Files(data).synced;
        const auto found = all.find(c.key());
        // A container without an entry gives null, while one whose files have all changed gives an
        // empty list. Callers have to expect both.
        if (found == all.end())
            return nullptr;
        // Copied so that the digests below, which read every file, are made without holding the
        // lock.
        synced = found->second;
    }
    struct_qcx_string_list *list = qcx_string_list_new();
    // In step only while the local bytes are those the service has.
    for (const auto &[name, file] : synced)
        if (FileMd5(OnDisk(data, LocalPathOf(data, c, name))) == file.md5)
            qcx_string_list_append(list, name.c_str());
    return list;
}

void qcx_get_synced_files_free(struct_qcx_data *, struct_qcx_string_list *list)
{
    qcx_string_list_free(list);
}

int qcx_sync_add_or_update_obj_file_to_sync(struct_qcx_data *data, int32_t kind, void *file, int32_t online)
{
    return WithFile(data, kind, file, online,
                    [&](const Container &c, const std::string &name, const std::string &path) -> int {
                        const std::optional<SyncedFile> base = SyncedOf(data, c, name);
                        // Stays -1 unless the service reports a conflict, so any version it names,
                        // 0 included, can be told from a failure of another kind.
                        int64_t current = -1;
                        // The bytes the service has from here already (a sync sent them): sending
                        // them again would only make a new version for the others to fetch.
                        const bool inStep = base && !base->md5.empty() && FileMd5(path) == base->md5;
                        int result =
                            inStep ? QCX_OK
                                   : UploadFile(data, c, name, path, base ? base->version : 0, &current);
                        if (result != QCX_OK && current >= 0) {
                            // Changed by another member meanwhile.
                            bool changedHere = false;
                            result = ResolveFileConflict(data, c, name, path, file, current, changedHere);
                        }
                        // The host's mark for unsent changes is cleared only once the service has
                        // the bytes or the conflict is settled; after a failure it stays.
                        if (result == QCX_OK && FileTable().update_obj_file_dirty)
                            FileTable().update_obj_file_dirty(data, file, 0);
                        return result == QCX_OK ? korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE) : result;
                    });
}

int qcx_sync_remove_obj_file_from_sync_and_delete(struct_qcx_data *data, int32_t kind, void *file,
                                                  int32_t online)
{
    return WithFile(data, kind, file, online,
                    [&](const Container &c, const std::string &name, const std::string &path) -> int {
                        std::string answer;
                        const int result =
                            korvanesync::Call(data, FilesCall(c, "delete"), FileBody(c, name), true, &answer);
                        const json reply = json::parse(answer, nullptr, false);
                        // Never sent (or removed there already): only the local copy is left to go.
                        const bool goneThere = reply.is_object() && FileJsonText(reply, "error") == "nofile";
                        // The service goes first: if it refuses for another reason, the local copy
                        // stays and nothing has changed on either side.
                        if (result != QCX_OK && !goneThere)
                            return result;
                        FileRecord record;
                        FillRecord(record, c, name, path);
                        if (FileTable().remove_obj_file(data, &record.value, path.c_str()) != QCX_OK)
                            return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
                        // Forgotten only after the local copy is gone. If the host could not
                        // remove it, a recorded file keeps its entry, and the next sync finds it
                        // missing there and unchanged here and tries the removal again.
                        ForgetSynced(data, c, name);
                        return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
                    });
}

int qcx_sync_rename_obj_file_in_sync(struct_qcx_data *data, int32_t kind, void *file, const char *new_name,
                                     int32_t online)
{
    // Checked before WithFile so that an empty name is refused without asking the host about the
    // file.
    if (!new_name || !*new_name)
        return data ? korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED) : QCX_FAILED;
    return WithFile(
        data, kind, file, online,
        [&](const Container &c, const std::string &name, const std::string &path) -> int {
            // A model keeps its extension: the new name is its base.
            const std::string target =
                kind == 1 ? korvanesync::ModelFileName(new_name, korvanesync::ModelTypeOfFileName(name))
                          : new_name;
            const std::string newPath = OnDisk(data, LocalPathOf(data, c, target));
            // Empty when the host forms no path or when a model's new name is not acceptable as a
            // file name.
            if (newPath.empty())
                return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
            FileRecord record;
            FillRecord(record, c, name, path);
            // Here first: a name taken here is refused before the service hears of it.
            const int32_t moved =
                FileTable().rename_obj_file(data, &record.value, path.c_str(), newPath.c_str());
            // QCX_REFUSED is passed on with its own error number, so the caller can tell a name
            // the host turned down from other failures.
            if (moved != QCX_OK)
                return korvanesync::Finish(data, moved == QCX_REFUSED ? QCX_REFUSED : QCX_FAILED,
                                           moved == QCX_REFUSED ? QCX_ERR_REFUSED : QCX_ERR_FAILED);
            // An entry means that the service knows the file under its old name, so a rename is
            // enough and no content is sent.
            const std::optional<SyncedFile> base = SyncedOf(data, c, name);
            int result = QCX_OK;
            if (base) {
                json body = FileBody(c, name);
                body["new_name"] = target;
                std::string answer;
                result = korvanesync::Call(data, FilesCall(c, "rename"), std::move(body), true, &answer);
                const json reply = json::parse(answer, nullptr, false);
                if (result == QCX_OK) {
                    // The entry moves to the new name with its old digest, not with one of the
                    // local file. If the file was edited here and not yet sent, the digests still
                    // differ and the next sync sends the edit.
                    ForgetSynced(data, c, name);
                    NoteSynced(data, c, target, reply.value("version", int64_t{0}), base->md5,
                               reply.is_object() ? &reply : nullptr);
                }
            } else {
                // Never sent: it goes up under its new name.
                result = UploadFile(data, c, target, newPath, 0);
            }
            if (result != QCX_OK) {
                // The service did not follow, so the local file goes back to its old name: the
                // record is filled for the new name and the two paths change places. The caller
                // gets the service's failure.
                FillRecord(record, c, target, newPath);
                FileTable().rename_obj_file(data, &record.value, newPath.c_str(), path.c_str());
                return result;
            }
            return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
        });
}

int qcx_get_cached_object_infos_in_objects_json(struct_qcx_data *data, const char *request,
                                                struct_qcx_json **out)
{
    if (!data || !request || !out)
        return QCX_FAILED;
    *out = nullptr;
    const json asked = json::parse(request, nullptr, false);
    if (!asked.is_object() || !asked.value("objects", json()).is_array())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    json objects = json::array();
    {
        std::lock_guard lock(data->state->lock);
        // Answers from memory without asking the service: it knows what the last sync or change of
        // this run brought and nothing before the first one.
        const auto &infos = Files(data).infos;
        for (const json &object : asked["objects"]) {
            if (!object.is_object())
                continue;
            // Must match the kind the sync used, as it is part of the key; a type other than
            // "model" is looked up as a query.
            const int32_t kind = FileJsonText(object, "file_type") == "model" ? 1 : 0;
            const auto container = infos.find(
                FileKey(kind, FileJsonText(object, "proj_id"), FileJsonText(object, "conn_id"),
                        FileJsonText(object, "catalog_name"), FileJsonText(object, "schema_name")));
            std::string name = FileJsonText(object, "object_name");
            // The listing has models under their file names, so base name and type are joined for
            // the lookup. The answer still carries the name as it was asked for.
            if (kind == 1)
                name = korvanesync::ModelFileName(name, FileJsonText(object, "model_type"));
            // Objects that are not known are left out, so the answer can be shorter than the
            // request and has to be matched by name, not by position.
            if (container == infos.end() || !container->second.count(name))
                continue;
            const json &file = container->second.at(name);
            json info = json::object();
            // Only these fields are passed on, and only those that the listing has.
            for (const char *key : {"created_user_info", "modified_user_info", "created_timestamp",
                                    "modified_timestamp", "file_size"})
                if (file.contains(key))
                    info[key] = file[key];
            objects.push_back({{"object_name", FileJsonText(object, "object_name")}, {"object_info", info}});
        }
    }
    *out = qcx_json_new();
    qcx_json_set_string(*out, json{{"objects", objects}}.dump().c_str());
    return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
}

void qcx_get_cached_object_infos_in_objects_json_free(struct_qcx_data *, struct_qcx_json *json)
{
    qcx_json_free(json);
}

int qcx_get_file_names_in_file_uuids_json(struct_qcx_data *data, int32_t kind, const char *project_uuid,
                                          const char *connection_uuid, const char *catalog,
                                          const char *schema, const char *request, struct_qcx_json **out)
{
    if (!data || !request || !out)
        return QCX_FAILED;
    *out = nullptr;
    const json asked = json::parse(request, nullptr, false);
    if (!asked.is_object() || !asked.value("file_ids", json()).is_array())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    const bool model = kind == 1;
    // For a model the connection, catalog and schema are left empty whatever the caller passed,
    // which gives the same key as the container in SyncNamedModelFiles.
    const std::string key =
        FileKey(model ? 1 : 0, OrEmpty(project_uuid), model ? "" : OrEmpty(connection_uuid),
                model ? "" : OrEmpty(catalog), model ? "" : OrEmpty(schema));
    json named = json::array();
    {
        std::lock_guard lock(data->state->lock);
        const auto &infos = Files(data).infos;
        const auto container = infos.find(key);
        for (const json &wanted : asked["file_ids"]) {
            const std::string id = wanted.is_object() ? FileJsonText(wanted, "file_id") : std::string();
            if (id.empty() || container == infos.end())
                continue;
            // The listing is ordered by name, so an id is found by walking through it; the first
            // match ends the walk. Ids that are not found are left out of the answer.
            for (const auto &[name, file] : container->second)
                if (FileJsonText(file, "file_id") == id) {
                    named.push_back({{"file_id", id}, {"file_name", name}});
                    break;
                }
        }
    }
    *out = qcx_json_new();
    qcx_json_set_string(*out, json{{"file_ids", named}}.dump().c_str());
    return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
}

void qcx_get_file_names_in_file_uuids_json_free(struct_qcx_data *, struct_qcx_json *json)
{
    qcx_json_free(json);
}

// Brings just the given model files in step, using the paths passed in instead of a prepare call
// by the host. It does not take fileLock or write the synced list itself.
int korvanesync::SyncNamedModelFiles(struct_qcx_data *data, const std::string &project,
                                     const std::vector<ModelFile> &files, bool &changedHere)
{
    Container c;
    c.kind = 1;
    c.project = project;
    std::set<std::string> only;
    std::vector<LocalFile> local;
    for (const ModelFile &file : files) {
        only.insert(file.fileName);
        local.push_back({nullptr, file.fileName, file.path});
    }
    {
        std::lock_guard lock(data->state->lock);
        // Stands in for the prepare call: SyncContainer takes this list on the same thread right
        // after.
        Files(data).prepared[std::this_thread::get_id()] = std::move(local);
    }
    // The limit to these names is needed because the local list holds nothing else. Without it the
    // project's other known models would read as removed here and be deleted at the service.
    return SyncContainer(data, c, changedHere, &only);
}
