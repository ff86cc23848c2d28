#pragma once

// A query tab as the activity panel reads it: the saved query it edits and the connection it works on.

#include <memory>

class TAdmQuery;
class TAdmServer;

class QCXActivityQueryTab
{
public:
    virtual ~QCXActivityQueryTab() = default;
    virtual std::shared_ptr<TAdmQuery> activityQuery() const = 0;
    virtual TAdmServer *activityServer() const = 0;
};
