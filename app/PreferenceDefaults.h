#pragma once

#include <QVariantMap>
#include <span>

// What the program does when a preference the Preferences window shows is not stored. The Preferences window
// shows the same value, so saving it untouched changes nothing any reader does; readers and the window both
// ask here.
struct PreferenceFlagDefault
{
    const char *key;
    bool absent;
};

std::span<const PreferenceFlagDefault> PreferenceFlagDefaults();

// The stored boolean of key, or its default above when the key is not stored (false for a key not listed).
bool PreferenceFlag(const QVariantMap &preferences, const char *key);

// The numbers (counts of rows and points, delays in seconds) in the same way.
struct PreferenceNumberDefault
{
    const char *key;
    double absent;
};

std::span<const PreferenceNumberDefault> PreferenceNumberDefaults();

// The default of key above (0 for a key not listed); it also stands for a count stored below 1.
double PreferenceNumberAbsent(const char *key);
// The stored number of key, text or number alike, or its default when the key is not stored.
double PreferenceNumber(const QVariantMap &preferences, const char *key);
