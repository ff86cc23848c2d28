#pragma once

// What the object model asks of the tab system above it. The tab manager installs itself when it is
// created; before that (and in runs without windows) ModelTabs() is null and nothing is open.

class QObject;
class TAdmObject;

class ModelTabManager
{
public:
    virtual ~ModelTabManager() = default;

    // Closes every tab that belongs to the connection or object space through the pending-close
    // run; a tab may refuse. True when all closed.
    virtual bool closeObjectSpace(TAdmObject *objectSpace) = 0;

    // When an open document tab shows the object and runs it (debugs it when debug), brings it to
    // the front, runs it with sender and answers true.
    virtual bool runInOpenTabShowingEntity(TAdmObject *object, bool debug, QObject *sender) = 0;
};

ModelTabManager *ModelTabs();
void SetModelTabManager(ModelTabManager *manager);
