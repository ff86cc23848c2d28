#pragma once

// What the recovery at start reads, with Qt Core alone: the entries the "autosave" user default holds
// (a recovery file's path to what it was autosaved from) and the text of a recovery file.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// The entries of the stored value by path; a value that is no dictionary gives none, an entry that is
// none gives an empty one.
QMap<QString, QVariantMap> AutosaveEntriesOf(const QVariant &stored);
// The text of a recovery file, which is written in UTF-8; nothing for bytes that are not UTF-8.
std::optional<QString> AutosaveRecoveryText(const QByteArray &bytes);
