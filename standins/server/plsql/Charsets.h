#pragma once

// The character sets PL/SQL names: CONVERT, NLS_CHARSET_ID and NLS_CHARSET_NAME, UTL_I18N.MAP_CHARSET
// and UTL_RAW.CONVERT, over one table of the sets the stand-in knows. The database's set is AL32UTF8
// and its national set AL16UTF16; texts are kept as UTF-8.

#include "standins/server/plsql/Value.h"

#include <string>
#include <vector>

namespace plsql::charsets {

// CONVERT(text, to [, from]), NLS_CHARSET_ID(name) and NLS_CHARSET_NAME(id); false for another name.
bool function(const std::string &name, const std::vector<Value> &args, Value *out, Failure *error);

Failure mapCharset(std::vector<Value> &args, Value *out); // UTL_I18N.MAP_CHARSET
Failure rawConvert(std::vector<Value> &args, Value *out); // UTL_RAW.CONVERT

} // namespace plsql::charsets
