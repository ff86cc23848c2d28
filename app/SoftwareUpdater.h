#pragma once

// The software update settings the General pane of the Preferences window shows: automatic checks,
// their interval and whether the system profile is sent. Kept in the user defaults; nothing here
// contacts an update feed.
class SoftwareUpdater
{
public:
    static SoftwareUpdater &sharedUpdater();

    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);
    double updateCheckInterval() const; // seconds
    void setUpdateCheckInterval(double seconds);
    bool sendsSystemProfile() const;
    void setSendsSystemProfile(bool on);
};
