#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TAdmObject;
class TAdmQuery;
class TAdmServer;

// What the layers below the cloud sync client ask of its centre. The client's centre installs itself
// through SetCloudCenter at start; before that (and in runs without it) SharedCloudCenter() is null,
// which reads as signed out.
class CloudCenter
{
public:
    virtual ~CloudCenter() = default;

    virtual bool isLogin() const = 0;
    virtual QString uuid() const = 0;      // the signed-in account's UUID; empty when signed out
    virtual QString korvaneID() const = 0; // the account's service id; empty when signed out

    // Saved queries of a synchronised connection. Without a sync client nothing happens and every
    // change reports failure.
    virtual bool hasQuerySyncClient() const { return false; }
    // Syncs the query files of a connection, database or schema, then the holder re-reads them and the
    // dirty flags are set (the caller's thread must be the main one).
    virtual void syncQueriesOfHolder(const std::shared_ptr<TAdmObject> &) {}
    // Who made and changed the query in the cloud, when, and its size, as the last sync learnt.
    virtual void fetchQueryCloudInformation(const std::shared_ptr<TAdmQuery> &) {}
    // The query file to the cloud, out of it with the local file, or renamed in both places; done runs
    // on the calling (main) thread before these return.
    using QueryDone = std::function<void(bool success)>;
    virtual void addOrUpdateCloudQuery(const std::shared_ptr<TAdmQuery> &, const QueryDone &done)
    {
        if (done)
            done(false);
    }
    virtual void removeCloudQuery(const std::shared_ptr<TAdmQuery> &, const QueryDone &done)
    {
        if (done)
            done(false);
    }
    virtual void renameCloudQuery(const std::shared_ptr<TAdmQuery> &, const QString &, const QueryDone &done)
    {
        if (done)
            done(false);
    }
    // Why the last of those three did not go, for the user; empty when nothing can say.
    virtual QString lastQueryFailure() const { return {}; }
    // A cloud connection uploaded as changed, its cloud entry found by the old name (a rename); done
    // gets the sync result (0: taken) on the calling (main) thread before this returns.
    using ConnectionDone = std::function<void(int result)>;
    virtual void updateCloudConnection(TAdmServer &, const QString &, const ConnectionDone &done)
    {
        if (done)
            done(-1);
    }
    // Several queries to the cloud, or out of it with their local files, as one batch behind one
    // progress window; done gets whether all went and the queries that did not, on the calling (main)
    // thread before these return.
    using QueriesDone = std::function<void(bool success, const QList<std::shared_ptr<TAdmQuery>> &failed)>;
    virtual void addOrUpdateCloudQueries(const QList<std::shared_ptr<TAdmQuery>> &queries,
                                         const QueriesDone &done)
    {
        if (done)
            done(false, queries);
    }
    virtual void removeCloudQueries(const QList<std::shared_ptr<TAdmQuery>> &queries, const QueriesDone &done)
    {
        if (done)
            done(false, queries);
    }
};

CloudCenter *SharedCloudCenter();
void SetCloudCenter(CloudCenter *center);

// Set while a controller runs without a user interface: a full sync then leaves virtual groups alone
// and loading a holder's saved queries starts no query sync.
void SetCloudRunsWithoutUserInterface(bool on);
bool CloudRunsWithoutUserInterface();
