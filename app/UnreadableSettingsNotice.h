#pragma once

#include <QString>

// Where a settings file that could not be read went, told to the user in a window rather than only in
// the system log. At the start the connection list starts empty; later in the run the settings in
// memory are kept and written to a fresh file.
enum class UnreadableSettingsMoment {
    AtStart,
    WhileRunning,
};
void TellWhereUnreadableSettingsWent(const QString &keptAs, UnreadableSettingsMoment moment);
