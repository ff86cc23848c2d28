#pragma once

#include <QString>

// The software update settings the General pane of the Preferences window shows: automatic checks,
// their interval and whether the system profile is sent. Kept in the user defaults; nothing here
// contacts an update feed: its address is only built, for whatever later shows the user a link.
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

    // The bundle's display name, else the bundle's file name without its extension.
    static QString appName();
    // The build's language code.
    static QString languageCode() { return QStringLiteral("chs"); }
    // The base feed address on the update server, whose host is the setting "UpdateServerHost".
    static QString feedBaseAddress();
    // The bare base while the system profile is sent (the language then goes as the extra
    // parameter "appLang"); otherwise the base with appName, appVersion and appLang, each value
    // percent-escaped as UTF-8.
    static QString feedAddress(const QString &base, const QString &appName, const QString &appVersion,
                               const QString &language, bool sendingSystemProfile);
    QString feedURLString(bool sendingSystemProfile) const;
};
