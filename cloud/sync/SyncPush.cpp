// Pushed changes: the listener that long-polls the service from sign-in to sign-out, and the decoding
// of one message into the objects it affects, with the sync that brings them.

#include "cloud/sync/SyncExchange.h"

#include <condition_variable>
#include <set>

namespace korvanesync {

namespace {

using nlohmann::json;

// A message is input from the network: one longer than this is dropped unread.
constexpr size_t kMaxPushMessage = 4096;
constexpr int kLongestRetrySeconds = 30;

} // namespace

struct PushListener
{
    std::mutex lock;
    std::condition_variable stopped;
    bool stop = false;
    bool inPoll = false;
    bool done = false;
    std::string ticket;
    std::thread thread;

    bool stopRequested()
    {
        std::lock_guard guard(lock);
        return stop;
    }
    // Waits the seconds out unless asked to stop; false when asked.
    bool pause(int seconds)
    {
        std::unique_lock guard(lock);
        return !stopped.wait_for(guard, std::chrono::seconds(seconds), [this] { return stop; });
    }
};

namespace {

// The ticket and address the listener polls with, while the record still holds that ticket live.
bool PollTarget(struct_qcx_data *data, const std::string &ticket, std::string &address)
{
    std::lock_guard guard(data->state->lock);
    address = qcx_string_get(data->service_url);
    return !address.empty() && data->ticket && data->ticket->state == 0 &&
           qcx_string_get(data->ticket->ticket) == ticket && !data->state->cancelAll;
}

// The listener object lives as long as its thread: a stopped one is dropped by the record at once.
void Listen(struct_qcx_data *data, std::shared_ptr<PushListener> listener)
{
    int retry = 1;
    for (;;) {
        std::string address;
        {
            std::lock_guard guard(listener->lock);
            if (listener->stop || !PollTarget(data, listener->ticket, address))
                break;
            listener->inPoll = true;
        }
        const ServiceAnswer answer =
            PostJson(address, "/v1/push/poll", json{{"ticket", listener->ticket}}.dump());
        {
            std::lock_guard guard(listener->lock);
            listener->inPoll = false;
        }
        if (listener->stopRequested() || answer.status == 401)
            break;
        const json body = answer.status == 200 ? json::parse(answer.body, nullptr, false) : json();
        if (!body.is_object() || !body.value("messages", json()).is_array()) {
            // The service is away, busy or answers what no poll answers: try again later, less often
            // the longer it lasts.
            if (!listener->pause(retry))
                break;
            retry = std::min(retry * 2, kLongestRetrySeconds);
            continue;
        }
        retry = 1;
        const auto notify = UserActionTable().notify_incoming_push;
        for (const json &message : body["messages"]) {
            const std::string text = message.dump();
            if (notify && message.is_object() && text.size() <= kMaxPushMessage)
                notify(data, text.c_str());
        }
    }
    std::lock_guard guard(listener->lock);
    listener->done = true;
}

// Asks the listener to stop and ends its waiting poll at the service; its threads go to the record's
// retired list (the caller holds pushControl).
void Retire(struct_qcx_data *data, std::shared_ptr<PushListener> listener)
{
    bool wake = false;
    {
        std::lock_guard guard(listener->lock);
        listener->stop = true;
        wake = listener->inPoll;
    }
    listener->stopped.notify_all();
    std::vector<std::thread> &retired = data->state->retiredPushThreads;
    retired.push_back(std::move(listener->thread));
    if (!wake)
        return;
    std::string address;
    {
        std::lock_guard guard(data->state->lock);
        address = qcx_string_get(data->service_url);
    }
    // On a thread of its own: whoever stops the listener (the main thread at sign-out) never waits
    // for the network.
    retired.emplace_back([address, ticket = listener->ticket]() mutable {
        PostJson(address, "/v1/push/wake", json{{"ticket", ticket}}.dump());
        Wipe(ticket);
    });
}

bool ListenerWanted(struct_qcx_data *data, std::string &ticket)
{
    const qcx_callback_url &url = UrlTable();
    if (!data->started || data->state->pushHalted || !UserActionTable().notify_incoming_push ||
        !url.create_request || !url.start_request || !url.free_request)
        return false;
    std::lock_guard guard(data->state->lock);
    if (!data->ticket || data->ticket->state != 0 || data->state->cancelAll ||
        !qcx_string_valid(data->service_url) || qcx_string_length(data->service_url) == 0)
        return false;
    ticket = qcx_string_get(data->ticket->ticket);
    return !ticket.empty();
}

} // namespace

void UpdatePushListener(struct_qcx_data *data)
{
    std::lock_guard control(data->state->pushControl);
    std::string ticket;
    const bool wanted = ListenerWanted(data, ticket);
    std::shared_ptr<PushListener> &current = data->state->push;
    if (current) {
        bool done = false;
        {
            std::lock_guard guard(current->lock);
            done = current->done;
        }
        if (wanted && !done && current->ticket == ticket)
            return;
        Retire(data, std::move(current));
        current.reset();
    }
    if (!wanted)
        return;
    current = std::make_shared<PushListener>();
    current->ticket = ticket;
    current->thread = std::thread(Listen, data, current);
}

void EndPushListeners(struct_qcx_data *data)
{
    std::vector<std::thread> threads;
    {
        std::lock_guard control(data->state->pushControl);
        if (data->state->push) {
            Retire(data, data->state->push);
            data->state->push.reset();
        }
        threads.swap(data->state->retiredPushThreads);
    }
    for (std::thread &thread : threads)
        if (thread.joinable())
            thread.join();
}

} // namespace korvanesync

struct struct_qcx_push_data
{
    int32_t objType = 0, fileType = 0, vgroupType = 0;
    std::string project, connection, catalog, schema;
};

namespace {

using nlohmann::json;

struct PushKind
{
    const char *kind;
    int32_t objType; // 0: no object, the project's activities
};

constexpr PushKind kPushKinds[] = {
    {"connection", QCX_PUSH_CONNECTION}, {"file", QCX_PUSH_FILE},       {"vgroup", QCX_PUSH_VGROUP},
    {"project", QCX_PUSH_PROJECT},       {"members", QCX_PUSH_MEMBERS}, {"activity", 0},
};

std::string PushText(const json &message, const char *key)
{
    const auto found = message.find(key);
    return found != message.end() && found->is_string() ? found->get<std::string>() : std::string();
}

int32_t PushNumber(const json &message, const char *key)
{
    const auto found = message.find(key);
    return found != message.end() && found->is_number_integer() ? found->get<int32_t>() : 0;
}

// The uuids of the projects the host holds.
std::set<std::string> HeldProjects(struct_qcx_data *data)
{
    std::set<std::string> uuids;
    const auto list = korvanesync::ProjectTable().get_obj_projects_json;
    if (!list)
        return uuids;
    struct_qcx_json *out = qcx_json_new();
    list(data, out);
    const json parsed = json::parse(qcx_json_get_string(out), nullptr, false);
    qcx_json_free(out);
    if (parsed.is_object() && parsed.value("projects", json()).is_array())
        for (const json &entry : parsed["projects"])
            if (entry.is_object() && !PushText(entry, "proj_id").empty())
                uuids.insert(PushText(entry, "proj_id"));
    return uuids;
}

int HandlePush(struct_qcx_data *data, const char *message, bool &hasData, struct_qcx_push_data *&out)
{
    {
        std::lock_guard guard(data->state->lock);
        if (!data->ticket)
            return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_NOT_SIGNED_IN);
    }
    const size_t length = message ? std::char_traits<char>::length(message) : 0;
    const json parsed = length > 0 && length <= korvanesync::kMaxPushMessage
                            ? json::parse(message, message + length, nullptr, false)
                            : json();
    const PushKind *kind = nullptr;
    if (parsed.is_object())
        for (const PushKind &candidate : kPushKinds)
            if (PushText(parsed, "kind") == candidate.kind)
                kind = &candidate;
    const std::string project = parsed.is_object() ? PushText(parsed, "proj_id") : std::string();
    if (!kind || project.empty())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    const std::set<std::string> before = HeldProjects(data);
    int result = QCX_OK;
    int32_t changed = 0;
    bool held = before.contains(project);
    if (kind->objType == QCX_PUSH_PROJECT || kind->objType == QCX_PUSH_MEMBERS) {
        // The service's list is what counts: a message can only make this side ask it.
        result = qcx_sync_project(data, &changed);
        const bool heldNow = HeldProjects(data).contains(project);
        // A project the user was just taken into brings its connections along.
        if (result == QCX_OK && heldNow && !held)
            result = qcx_sync_connection(data, &changed);
        held = held || heldNow;
    } else if (kind->objType == QCX_PUSH_CONNECTION && held) {
        result = qcx_sync_connection(data, &changed);
    }
    // Nothing is said of a project the user is not in.
    if (!held)
        return korvanesync::Finish(data, result == QCX_OK ? QCX_FAILED : result,
                                   result == QCX_OK ? int64_t{QCX_ERR_REFUSED} : data->error_no);
    // A project or members message may mean its member list changed: the host reloads what shows it.
    if (result == QCX_OK && (kind->objType == QCX_PUSH_PROJECT || kind->objType == QCX_PUSH_MEMBERS))
        if (const auto notify = korvanesync::ProjectTable().notify_project_has_member_changes)
            notify(data, project.c_str());
    out = new struct_qcx_push_data;
    out->project = project;
    hasData = kind->objType != 0;
    if (hasData) {
        out->objType = kind->objType;
        out->fileType = PushNumber(parsed, "file_type");
        out->vgroupType = PushNumber(parsed, "vgroup_type");
        out->connection = PushText(parsed, "conn_id");
        out->catalog = PushText(parsed, "catalog");
        out->schema = PushText(parsed, "schema");
    }
    return result == QCX_OK ? korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE) : result;
}

} // namespace

int qcx_sync_handle_push(struct_qcx_data *data, const char *message, int32_t *has_push_data_out,
                         struct_qcx_push_data **push_data_out)
{
    bool hasData = false;
    struct_qcx_push_data *out = nullptr;
    const int result = data ? HandlePush(data, message, hasData, out) : QCX_FAILED;
    if (has_push_data_out)
        *has_push_data_out = hasData ? 1 : 0;
    if (push_data_out)
        *push_data_out = out;
    else
        delete out;
    return result;
}

void qcx_sync_handle_push_free(struct_qcx_data *, struct_qcx_push_data *push_data)
{
    delete push_data;
}

int32_t qcx_push_get_affected_obj_type(const struct_qcx_push_data *push_data)
{
    return push_data ? push_data->objType : 0;
}

int32_t qcx_push_get_affected_obj_file_type(const struct_qcx_push_data *push_data)
{
    return push_data ? push_data->fileType : 0;
}

int32_t qcx_push_get_affected_obj_vgroup_type(const struct_qcx_push_data *push_data)
{
    return push_data ? push_data->vgroupType : 0;
}

const char *qcx_push_get_affected_project_uuid(const struct_qcx_push_data *push_data)
{
    return push_data ? push_data->project.c_str() : "";
}

const char *qcx_push_get_affected_file_conn_uuid(const struct_qcx_push_data *push_data)
{
    return push_data ? push_data->connection.c_str() : "";
}

const char *qcx_push_get_affected_catalog_name(const struct_qcx_push_data *push_data)
{
    return push_data ? push_data->catalog.c_str() : "";
}

const char *qcx_push_get_affected_schema_name(const struct_qcx_push_data *push_data)
{
    return push_data ? push_data->schema.c_str() : "";
}

void qcx_stop_push_listener(struct_qcx_data *data)
{
    if (!data)
        return;
    {
        std::lock_guard control(data->state->pushControl);
        data->state->pushHalted = true;
    }
    korvanesync::EndPushListeners(data);
}

int32_t qcx_push_listener_running(const struct_qcx_data *data)
{
    if (!data)
        return 0;
    std::lock_guard control(data->state->pushControl);
    const std::shared_ptr<korvanesync::PushListener> &listener = data->state->push;
    if (!listener)
        return 0;
    std::lock_guard guard(listener->lock);
    return listener->done ? 0 : 1;
}

int qcx_sync_vgroup(struct_qcx_data *data, void *, void *, int32_t, const char *, const char *, int32_t,
                    int32_t, int32_t *error_no_out)
{
    int result = QCX_FAILED;
    if (data) {
        std::lock_guard guard(data->state->lock);
        result = data->ticket ? QCX_OK : QCX_FAILED;
        korvanesync::SetError(data, data->ticket ? QCX_ERR_NONE : QCX_ERR_NOT_SIGNED_IN);
    }
    if (error_no_out)
        *error_no_out = data ? int32_t(data->error_no) : int32_t{QCX_ERR_FAILED};
    return result;
}
