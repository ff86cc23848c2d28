#pragma once

// Statement forms the server refuses before it reads what they name: a quoted name that never ends, a
// semicolon outside a text or comment (the text sent is one statement), a VALUES list of more than one
// row before 23, and the forms of a later release than the one reported. On 12c, ORA-03001 for the
// forms the stand-in does not run yet (an ALTER TABLE's identity clause, the JSON functions).

#include "standins/wire/OraErrors.h"

#include <string>

namespace standin {

// The error a server of that release (as versionOfBanner gives it) answers for the statement's form;
// code 0 when the form is one it takes. PL/SQL units and blocks are the PL/SQL compiler's to refuse.
OraError refusedForm(const std::string &sql, int release);

} // namespace standin
