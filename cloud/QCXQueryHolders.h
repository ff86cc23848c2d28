#pragma once

// The query holders' answer to new dirty flags (QCXObjectDidUpdateDirtyFlagNotification): only the
// connection, database or schema the sync data names as its query holder refreshes its own item of
// the connection tree, and only when the data is about that holder's container. Virtual-group and
// model reports change nothing.

#include <QVariantMap>
#include <memory>
#include <string>

class TAdmObject;
class TAdmFile;
class TAdmQuery;

// The holder whose tree item the notification's user info asks to refresh; none otherwise.
std::shared_ptr<TAdmObject> QueryHolderToRefresh(const QVariantMap &userInfo);

// Sets the query's (or model file's) cloud authors, times and size from the library's cached-information
// answer: the first object of its name (compared in NFC) that has "object_info". Nothing changes for an
// answer that is not JSON or names no such object; false then.
bool TakeCachedQueryInfo(TAdmFile &query, const std::string &answer);
