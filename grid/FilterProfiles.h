#pragma once

// Filter profiles: named copies of filter entries in the user default "filterwizardprofiles", one
// dictionary for the whole program, so every table sees the same profiles. Main thread only.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

extern const char *const kFilterProfilesKey;

// The stored names, sorted; empty when none is stored.
QStringList FilterProfileNames();
// The entries stored under the name; nothing for a name that is not stored.
std::optional<QVariantList> LoadFilterProfile(const QString &name);
// Store (replacing) and remove; false when the user defaults could not be written, the change
// staying in memory.
bool SaveFilterProfile(const QString &name, const QVariantList &entries);
bool DeleteFilterProfile(const QString &name);

// Save As: asks for a name until it is neither empty nor stored (beeping at each refusal and asking
// again with the refused answer); the name saved, or nothing when the user cancelled.
using FilterProfileNameAsker = std::function<std::optional<QString>(const QString &initial)>;
std::optional<QString> SaveFilterProfileAs(const QVariantList &entries, const FilterProfileNameAsker &ask,
                                           const std::function<void()> &beep);
// The asker of the running program: the modal input box.
std::optional<QString> AskFilterProfileName(const QString &initial);
