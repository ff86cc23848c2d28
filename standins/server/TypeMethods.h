#pragma once

// The subprogram arguments a unit's source declares, and the methods of an object type: as its
// CREATE TYPE declares them and as its TYPE BODY defines them, and the compilation errors of a body
// that does not match its type.

#include "standins/server/RewriterTokens.h"
#include "standins/server/plsql/Parser.h"

#include <string>
#include <vector>

namespace standin {

struct Argument
{
    std::string name, mode, plsType, typeName;
    bool defaulted = false;
};
// The type word at `at` of a declaration: scalars as PL/SQL names them, anything else a named type.
void typeOf(const std::vector<Token> &item, size_t at, std::string *plsType, std::string *typeName);
// name [IN] [OUT] [NOCOPY] type [DEFAULT ...], without blanks.
Argument argumentOf(const std::vector<Token> &item);

struct TypeMethod
{
    std::string name;
    std::string kind = "PROCEDURE";    // or FUNCTION
    std::string methodType = "PUBLIC"; // MAP or ORDER
    std::string form = "MEMBER";       // STATIC or CONSTRUCTOR
    bool final = false, instantiable = true;
    std::vector<Argument> arguments; // without SELF
    std::string returnPls, returnTypeName;
    int line = 1, column = 1; // where its name stands
    // Members and constructors take the object as SELF first.
    bool hasSelf() const { return form != "STATIC"; }
};
// The methods of a CREATE TYPE ... AS OBJECT source, in declaration order.
std::vector<TypeMethod> declaredTypeMethods(const std::string &typeSource);
// The methods a TYPE BODY source defines, in order.
std::vector<TypeMethod> definedTypeMethods(const std::string &bodySource);
// PLS-00538 for each declared method the body lacks, PLS-00539 for each defined one the type lacks;
// methods match by name, form and the number of their arguments.
std::vector<plsql::CompileError> typeBodyErrors(const std::string &typeSource, const std::string &bodySource);

} // namespace standin
