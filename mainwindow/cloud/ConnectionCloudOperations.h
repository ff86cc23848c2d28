#pragma once

// The cloud side of copying and moving saved connections between the local list and cloud
// projects. The sync client implements it; the main window is given one. Each operation finishes
// (calls its completion, 0 for success) before it returns.

#include <functional>
#include <memory>

class TAdmProject;
class TAdmServer;

class ConnectionCloudOperations
{
public:
    using Completion = std::function<void(int result)>;
    virtual ~ConnectionCloudOperations() = default;
    // Copy: the duplicate (carrying the target in its pending project) becomes the cloud copy.
    virtual void copyToProject(TAdmServer &source, TAdmServer &duplicate, const Completion &completion) = 0;
    virtual void copyToLocal(TAdmServer &source, TAdmServer &duplicate, const Completion &completion) = 0;
    // Move: the source itself, its pending project set to the target.
    virtual void moveToProject(TAdmServer &source, const Completion &completion) = 0;
    virtual void moveToLocal(TAdmServer &source, const Completion &completion) = 0;
    // Into a project created by the same call (the project arrives named and owned).
    virtual void copyToNewProject(TAdmServer &source, TAdmServer &duplicate, TAdmProject &project,
                                  const Completion &completion) = 0;
    virtual void moveToNewProject(TAdmServer &source, TAdmProject &project, const Completion &completion) = 0;
};
