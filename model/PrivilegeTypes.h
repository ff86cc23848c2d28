#pragma once

// The privilege type codes of the privilege manager for Oracle: the names the data dictionary
// spells (upper case, single blanks) to their integer types and back to the display names that
// grids show and statements write. Other server types know no name here (0 and the empty text).

#include <QString>
#include <cstdint>

// 0 for a name the server type's list does not hold (exact spelling). isServer matters only to
// servers that tell server-level permissions apart; Oracle ignores it.
uint32_t PrivilegeTypeFromString(const QString &name, int32_t serverType, bool isServer);
// The display name of a type of the Oracle list: its words in mixed case ("Select Any Table"),
// "SQL", "SYSDBA" and "SYSOPER" as they are; the empty text for any other type.
QString PrivilegeStringFromType(uint32_t type, int32_t serverType);
