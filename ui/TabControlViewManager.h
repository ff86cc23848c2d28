#pragma once

// The single owner of all tab windows, as far as the object model needs it today: closing the tabs
// of a connection or object space, and finding the open tab that already shows an object. The tab
// system itself fills this in; sharedInstance is null until the main window has made one.

class TAdmObject;
class QObject;

class TabControlViewManager
{
public:
    virtual ~TabControlViewManager() = default;

    static TabControlViewManager *sharedInstance();
    static void setSharedInstance(TabControlViewManager *manager);

    // Closes every tab that belongs to the connection or object space through the pending-close
    // loop; a tab may refuse. True when all closed.
    virtual bool closeObjectSpace(TAdmObject *objectSpace) = 0;

    // When an open designer tab shows the object and answers the run operation (Debug: when debug,
    // else Execute:), brings it to the front, runs the operation with sender and answers true.
    virtual bool runInOpenTabShowingEntity(TAdmObject *object, bool debug, QObject *sender) = 0;
};
