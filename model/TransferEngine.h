#pragma once

// What the object model asks of the transfer engine, which lives above it (transfer/): a run over a
// profile with a progress bar and label, started on the calling thread and cancellable from any
// other. The transfer library installs the factory; without it the model makes no engine.

#include "model/TAdmDataTransferProfile.h"

#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class SQLConnectionBase;

class TransferEngine
{
public:
    virtual ~TransferEngine() = default;
    // Neither is owned; both are changed on the main thread only.
    virtual void setProgressIndicator(QProgressBar *bar) = 0;
    virtual void setProgressTextField(QLabel *label) = 0;
    // Runs to the end on the calling thread; answers whether the run ended without error or cancel.
    virtual bool Start() = 0;
    virtual void Cancel() = 0;
    // The file at the target path was made empty for this run (a save panel's choice): a run that
    // writes nothing there removes it again.
    virtual void setTargetFileMadeForRun(bool) {}
    // The objects of the source the last run left out, each as its kind and quoted name.
    virtual QStringList leftOutObjects() const { return {}; }
};

using TransferEnginePtr = std::shared_ptr<TransferEngine>;
using TransferEngineFactory = std::function<TransferEnginePtr(
    const TAdmDataTransferProfilePtr &profile, const std::shared_ptr<SQLConnectionBase> &source,
    const std::shared_ptr<SQLConnectionBase> &target, bool isCallFromDump)>;

// Replaces the factory (an empty function removes it); answers the previous one.
TransferEngineFactory SetTransferEngineFactory(TransferEngineFactory factory);
// Null when no factory is installed.
TransferEnginePtr NewTransferEngine(const TAdmDataTransferProfilePtr &profile,
                                    const std::shared_ptr<SQLConnectionBase> &source,
                                    const std::shared_ptr<SQLConnectionBase> &target, bool isCallFromDump);
