#pragma once

// The query holders' answer to new dirty flags (QCXObjectDidUpdateDirtyFlagNotification): only the
// connection, database or schema the sync data names as its query holder refreshes its own item of
// the connection tree, and only when the data is about that holder's container. Virtual-group and
// model reports change nothing.

#include <QVariantMap>
#include <memory>

class TAdmObject;

// The holder whose tree item the notification's user info asks to refresh; none otherwise.
std::shared_ptr<TAdmObject> QueryHolderToRefresh(const QVariantMap &userInfo);
