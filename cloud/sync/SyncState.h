// What the library keeps beside the records: the running-call count, the cancel flag and the host's
// callback tables.
#pragma once

#include "cloud/sync/korvanesync.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvanesync {
struct PushListener;
}

struct qcx_data_private
{
    std::mutex lock;
    std::condition_variable idle;
    int running = 0;
    std::atomic<bool> cancelAll{false};
    // A sign-in waiting for its two-factor code: the service's token for it, and the account id of
    // the last sign-in that was refused for an unverified address.
    std::string pendingCodeToken;
    std::string unverifiedId;
    // Records replaced while the host may still be reading them; freed with the per-client record.
    std::vector<struct_qcx_user_info *> retiredUsers;
    std::vector<struct_qcx_ticket_granting_ticket *> retiredTickets;
    // The last activities page read from the service per project ("<project uuid>") or object
    // ("<project uuid>/<object uuid>"), under lock.
    std::map<std::string, std::string> cachedActivities;
    // The push listener while one runs (SyncPush.cpp), and the threads of stopped ones, joined when the
    // record ends; pushControl orders their starts and stops.
    std::mutex pushControl;
    bool pushHalted = false;
    std::shared_ptr<korvanesync::PushListener> push;
    std::vector<std::thread> retiredPushThreads;
    // The host's contexts that hear the syncs' progress (SyncProgress.cpp).
    std::vector<void *> progressContexts;
    // The member lists (project uuid -> members JSON) and the account ids with their picture paths as
    // the service last gave them to the user of cacheUser; another user finds them empty.
    std::string cacheUser;
    std::map<std::string, std::string> memberLists;
    std::vector<std::pair<std::string, std::string>> accountIds;
    // Saved files: the library's own state of them (SyncFiles.cpp), with the lock its sync holds.
    std::mutex fileLock;
    std::shared_ptr<struct FileSyncState> files;
};

struct struct_qcx_string
{
    std::string text;
    bool valid = false;
};

namespace korvanesync {

// Counts one call as running on the record for its lifetime; a cancelled record refuses it.
class RunningCall
{
public:
    explicit RunningCall(struct_qcx_data *data);
    ~RunningCall();
    RunningCall(const RunningCall &) = delete;
    RunningCall &operator=(const RunningCall &) = delete;
    bool cancelled() const;

private:
    struct_qcx_data *m_data;
};

// Ends a call: stores the error number in the record and answers the result.
int Finish(struct_qcx_data *data, int result, int64_t errorNo);
// Leaves errorNo as the record's last error, and as this thread's last error on it.
void SetError(struct_qcx_data *data, int64_t errorNo);
// This thread's last error on data (qcx_get_thread_error_no).
int64_t ThreadErrorOf(const struct_qcx_data *data);

// The signed-in user's record again with another picture; false (nothing stored) when none is signed in.
bool ReplaceUserAvatar(struct_qcx_data *data, const unsigned char *avatar, size_t size);

struct_qcx_string *NewString(const char *utf8);
void FreeString(struct_qcx_string *&string);

// Starts the push listener when the record is started, holds a live ticket, is not cancelled and the host
// takes pushes; stops it (without waiting) otherwise. EndPushListeners stops it and joins every thread.
void UpdatePushListener(struct_qcx_data *data);
// Tells every registered context how far a sync got: done of total steps.
void ReportSyncProgress(struct_qcx_data *data, int32_t done, int32_t total);
void EndPushListeners(struct_qcx_data *data);

// Copies of the host's tables as registered (all entries null until then).
const qcx_callback_url &UrlTable();
const qcx_callback_auth &AuthTable();
const qcx_callback_system &SystemTable();
const qcx_callback_client_project &ProjectTable();
const qcx_callback_client_connection &ConnectionTable();
const qcx_callback_client_file &FileTable();
const qcx_callback_client_user_action &UserActionTable();
const qcx_callback_client_vgroup &VGroupTable();

} // namespace korvanesync
