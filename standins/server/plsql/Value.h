#pragma once

// A PL/SQL value and the declared types that bound it. Numbers are kept as doubles (exact for the
// integers the stand-in's data hold), dates and timestamps as the stored text the SQL side uses.

#include <memory>
#include <string>
#include <vector>

namespace plsql {

struct ObjectValue;
struct Var;

struct Value
{
    enum Kind { Null, Number, Text, Bool, Object, Composite } kind = Null;
    double number = 0;
    std::string text;
    bool boolean = false;
    std::shared_ptr<const ObjectValue> object; // Object: an instance of a schema-level object type
    // Composite: a record's or a collection's contents, handed as one value (an argument, a result)
    std::shared_ptr<const Var> composite;
    // A LOB's locator: 0 for none of its own (a text, a column's LOB), else the number the session
    // gave it (a temporary LOB, or one opened), which copies of the value share.
    int lob = 0;

    static Value num(double v) { return {Number, v, {}, false, nullptr, nullptr, 0}; }
    static Value str(std::string v)
    {
        // The server keeps no empty texts: '' is NULL.
        return v.empty() ? Value{} : Value{Text, 0, std::move(v), false, nullptr, nullptr, 0};
    }
    static Value truth(bool v) { return {Bool, 0, {}, v, nullptr, nullptr, 0}; }
    bool isNull() const { return kind == Null; }
};

// An object type's instance: the type's owner and name and its attribute values in declaration order.
struct ObjectValue
{
    std::string owner, type;
    std::vector<Value> attributes;
};

// A declared type: its base name (NUMBER, VARCHAR2, CHAR, DATE, TIMESTAMP, BOOLEAN, PLS_INTEGER, CLOB)
// and limits (0: none).
struct Type
{
    std::string base = "VARCHAR2";
    int length = 0;
    int precision = 0;
    int scale = -1; // -1: not given
    bool isNumeric() const;
    bool isText() const;
};

// The outcome of a conversion: ok, or the ORA number and text it fails with.
struct Failure
{
    int code = 0;
    std::string text;
    explicit operator bool() const { return code != 0; }
};

// The value as text the way the server converts it without a format (numbers as NUMBER writes them).
std::string asText(const Value &v);
// Text to number as TO_NUMBER reads it; fails with `code` (6502 in PL/SQL, 1722 in SQL).
Failure toNumber(const Value &v, double *out, int code = 6502);
// Makes a value fit a declared type: numbers rounded to the scale, texts checked against the length;
// ORA-06502 when it does not fit.
Failure coerce(const Type &type, Value *v);

// DATE arithmetic on the stored text form: a date plus or minus days (fractions are hours, minutes
// and seconds), or the days between two dates. False when the operands are no such pair.
bool dateArithmetic(const std::string &op, const Value &a, const Value &b, Value *out);

// The texts of ORA-06502 the server gives.
Failure valueError(const std::string &what);

} // namespace plsql
