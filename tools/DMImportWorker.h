#pragma once

// The import worker of the model import wizard: it runs on a thread of its own, reads the checked
// objects of the wizard's tree on the wizard's copy of the connection and fills a model design. The
// program installs it at start (SetDMImportWorker); a model designer may install its own.

#include "tools/DMModelDesign.h"
#include "tools/ObjectTreeNode.h"

#include <functional>
#include <memory>

class SQLConnectionBase;

// The progress scale of an import.
constexpr int kDMImportProgressMaximum = 230;

// What the worker gets of the wizard. The readers answer what the wizard fixed when the import
// started; the calls are carried to the wizard on the main thread (dropped once it is gone).
class DMImportJob
{
public:
    virtual ~DMImportJob() = default;
    virtual QList<ObjectTreeNodePtr> topNodes() const = 0;
    virtual std::shared_ptr<SQLConnectionBase> connection() const = 0;
    virtual std::shared_ptr<DMModelDesign> modelDesign() const = 0;
    virtual int selectedServerType() const = 0;
    virtual int selectedServerVersion() const = 0;
    virtual bool selectedServerEdition() const = 0;
    // The user cancelled the wizard or the import.
    virtual bool shouldStop() const = 0;

    // Only when no design was handed in: the design the worker made.
    virtual void setModelDesign(std::shared_ptr<DMModelDesign> design) = 0;
    virtual void setIsPhysicalModel(bool physical) = 0;
    virtual void setProgressIndicatorValue(int value) = 0;
    virtual void setProgressIndicatorValueWithIncrement(int increment) = 0;
    // Exactly one of these ends every run.
    virtual void importFinished() = 0;
    virtual void importCancelled() = 0;
};

using DMImportWorker = std::function<void(DMImportJob &job)>;
void SetDMImportWorker(DMImportWorker worker);
bool HasDMImportWorker();
// Runs the installed worker; without one the import is cancelled at once.
void RunDMImportWorker(DMImportJob &job);

// The worker this program installs: reads the checked tables' columns, keys and indexes and the
// checked views' text and columns into a DMImportedModel (made when none was handed in).
void ReadDefinitionsIntoModel(DMImportJob &job);

// The end text of an import: what was read of the tables and views, and which came without their
// columns (or a view without its query), so not read fully.
QString ImportedSummary(const DMImportedModel &model);
