// The contexts that hear how far the syncs got, through the host's sync_progress.

#include "cloud/sync/SyncState.h"

#include <algorithm>

void qcx_register_callback_sync_progress(struct_qcx_data *data, void *context)
{
    if (!data || !context)
        return;
    std::lock_guard lock(data->state->lock);
    std::vector<void *> &contexts = data->state->progressContexts;
    if (std::find(contexts.begin(), contexts.end(), context) == contexts.end())
        contexts.push_back(context);
}

void qcx_unregister_callback_sync_progress(struct_qcx_data *data, void *context)
{
    if (!data)
        return;
    std::lock_guard lock(data->state->lock);
    std::erase(data->state->progressContexts, context);
}

namespace korvanesync {

void ReportSyncProgress(struct_qcx_data *data, int32_t done, int32_t total)
{
    const auto report = UserActionTable().sync_progress;
    if (!report)
        return;
    std::vector<void *> contexts;
    {
        std::lock_guard lock(data->state->lock);
        contexts = data->state->progressContexts;
    }
    for (void *context : contexts)
        report(data, context, done, total);
}

} // namespace korvanesync
