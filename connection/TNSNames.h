#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

// Net service names of a "tnsnames.ora" text, appended to names in file order. false when the text
// is malformed (a ")" without its "("): names is then emptied; otherwise whether names holds any.
bool ReadTNSNamesFile(const QByteArray &content, QStringList *names);

// The files tried, in order: $TNS_ADMIN/tnsnames.ora, $ORACLE_HOME/network/admin/tnsnames.ora,
// $ORACLE_HOME/net80/admin/tnsnames.ora, /etc/tnsnames.ora.
QStringList TNSNamesFileCandidates(const QProcessEnvironment &environment);

// Reads the first candidate that opens; false (names unchanged) when none does.
bool GetNetServiceName(const QProcessEnvironment &environment, QStringList *names);
