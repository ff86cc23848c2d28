/*
 * Holds the program-wide import worker that jobs are run through.
 */
#include "tools/DMImportWorker.h"

#include "platform/Hook.h"

namespace {

Hook<DMImportWorker> g_importWorker("DMImportWorker");

} // namespace

void SetDMImportWorker(DMImportWorker worker)
{
    g_importWorker.set(std::move(worker));
}

bool HasDMImportWorker()
{
    return g_importWorker.has();
}

void RunDMImportWorker(DMImportJob &job)
{
    if (!g_importWorker.has()) {
        // Every run must get one end call, and here no worker exists to make it.
        job.importCancelled();
        return;
    }
    g_importWorker.call(job);
}
