#pragma once

// What the object model needs of the application around it: the main controller reference, the
// error alert every failed model statement shows, and the log line of the generic per-database
// operations.

#include <QString>

class QObject;

// The main window controller, read by the Oracle classes when they open windows; null before the
// main window registers itself (and in runs without a user interface).
QObject *ModelMainController();
void SetModelMainController(QObject *controller);

// A modal alert titled with the localised "error", the message as plain text and one localised
// "ok" button. Runs on the main thread (waiting for it from any other thread).
void ModelAlertError(const QString &message);
// The same alert queued on the main thread; the caller goes on at once.
void ModelQueueAlertError(const QString &message);
// The same modal alert titled with the localised "warning": a refusal of the user's own input.
void ModelAlertWarning(const QString &message);

// Tells the user that a change to the saved connections did not reach the settings file: a warning
// with the localised text of `key` filled with the file's path, queued on the main thread. Calls made
// before it shows join it, so one action over several connections tells once.
void ModelTellSettingsNotWritten(const QString &key);
// The connection writes of a user's action: a change the file did not take holds for this run, and
// that is said ("connectionsnotwritten"). Answers `written`.
inline bool TellUnlessConnectionsWritten(bool written)
{
    if (!written)
        ModelTellSettingsNotWritten(QStringLiteral("connectionsnotwritten"));
    return written;
}

// The window's own settings (column layouts, search bar options): the first one this run that the file
// does not take is told ("preferencesnotwritten"); later ones are not, so that every column drag on an
// unwritable file does not bring another box. Answers `written`.
bool TellUnlessPreferencesWritten(bool written);

// The system-log line of a generic per-database operation: "<selector> implemented in subclasses."
void LogImplementedInSubclasses(const char *selector);
