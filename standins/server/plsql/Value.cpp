#include "standins/server/plsql/Value.h"

#include "standins/wire/DatetimeArithmetic.h"
#include "standins/wire/NumberText.h"
#include "standins/wire/OraErrors.h"
#include "standins/wire/OraFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace plsql {

bool Type::isNumeric() const
{
    return base == "NUMBER" || base == "PLS_INTEGER" || base == "BINARY_INTEGER" || base == "INTEGER" ||
           base == "NATURAL" || base == "POSITIVE" || base == "FLOAT" || base == "BINARY_DOUBLE" ||
           base == "SIMPLE_INTEGER";
}

bool Type::isText() const
{
    return base == "VARCHAR2" || base == "VARCHAR" || base == "CHAR" || base == "NVARCHAR2" ||
           base == "NCHAR" || base == "CLOB" || base == "LONG";
}

Failure valueError(const std::string &what)
{
    return {6502, "ORA-06502: PL/SQL: numeric or value error" + (what.empty() ? "" : ": " + what)};
}

std::string asText(const Value &v)
{
    switch (v.kind) {
    case Value::Null:
        return {};
    case Value::Number:
        return standin::numberText(v.number);
    case Value::Text:
        return v.text;
    case Value::Bool:
        return v.boolean ? "TRUE" : "FALSE";
    case Value::Object:
    case Value::Composite:
        break;
    }
    return {};
}

Failure toNumber(const Value &v, double *out, int code)
{
    if (v.kind == Value::Number) {
        *out = v.number;
        return {};
    }
    if (v.kind == Value::Bool)
        return valueError("");
    std::string s = v.text;
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    s = a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    char *end = nullptr;
    const double d = s.empty() ? 0 : strtod(s.c_str(), &end);
    if (s.empty() || *end || s.find_first_of("xXnNiI") != std::string::npos)
        return code == 6502 ? valueError("character to number conversion error")
                            : Failure{code, standin::oraError(code).text};
    *out = d;
    return {};
}

namespace {

bool dateTimeOf(const Value &v, standin::DateTimeFields *f)
{
    return v.kind == Value::Text && standin::parseStoredDateTime(v.text, *f);
}

// Seconds since 1970 (the zone and fraction left aside).
int64_t secondsOf(const standin::DateTimeFields &f)
{
    return standin::daysFromCivil(f.year, f.month, f.day) * 86400 + f.hour * 3600 + f.minute * 60 + f.second;
}

} // namespace

bool dateArithmetic(const std::string &op, const Value &a, const Value &b, Value *out)
{
    standin::DateTimeFields x, y;
    const bool first = dateTimeOf(a, &x), second = dateTimeOf(b, &y);
    if (op == "-" && first && second) {
        *out = Value::num(static_cast<double>(secondsOf(x) - secondsOf(y)) / 86400.0);
        return true;
    }
    if ((op != "+" && op != "-") || first == second || (second && op == "-"))
        return false;
    const Value &days = first ? b : a;
    if (days.kind != Value::Number)
        return false;
    standin::DateTimeFields f = first ? x : y;
    const int64_t seconds =
        secondsOf(f) + static_cast<int64_t>(std::llround((op == "-" ? -days.number : days.number) * 86400.0));
    int64_t day = seconds / 86400, rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --day;
    }
    standin::civilFromDays(day, &f.year, &f.month, &f.day);
    f.hour = static_cast<int>(rest / 3600);
    f.minute = static_cast<int>(rest / 60 % 60);
    f.second = static_cast<int>(rest % 60);
    const std::string &text = first ? a.text : b.text;
    *out = Value::str(standin::storedDateTime(f, text.find('.') != std::string::npos, f.hasZone));
    return true;
}

Failure coerce(const Type &type, Value *v)
{
    if (v->isNull())
        return {};
    if (type.base == "BOOLEAN") {
        if (v->kind != Value::Bool)
            return {6550, "PLS-00382: expression is of wrong type"};
        return {};
    }
    if (v->kind == Value::Bool)
        return {6550, "PLS-00382: expression is of wrong type"};
    if (type.isNumeric()) {
        double d = 0;
        if (Failure f = toNumber(*v, &d))
            return f;
        const bool integer = type.base != "NUMBER" && type.base != "FLOAT" && type.base != "BINARY_DOUBLE";
        if (integer)
            d = std::round(d);
        else if (type.scale >= 0 || type.precision > 0) {
            const int scale = type.scale < 0 ? 0 : type.scale;
            const double f = std::pow(10.0, scale);
            d = std::round(d * f) / f;
            if (type.precision > 0 && std::fabs(d) >= std::pow(10.0, type.precision - scale))
                return valueError("number precision too large");
        }
        if ((type.base == "PLS_INTEGER" || type.base == "BINARY_INTEGER") && std::fabs(d) > 2147483647.0)
            return {1426, "ORA-01426: numeric overflow"};
        if ((type.base == "NATURAL" && d < 0) || (type.base == "POSITIVE" && d < 1))
            return valueError("");
        *v = Value::num(d);
        return {};
    }
    if (type.isText()) {
        std::string s = asText(*v);
        const size_t limit = type.base == "CLOB"                           ? 32767
                             : type.length > 0                             ? static_cast<size_t>(type.length)
                             : type.base == "CHAR" || type.base == "NCHAR" ? 1
                                                                           : 32767;
        if (s.size() > limit)
            return valueError("character string buffer too small");
        if (type.base == "CHAR" || type.base == "NCHAR")
            s.resize(limit, ' ');
        const int lob = v->lob;
        *v = Value::str(std::move(s));
        v->lob = lob;
        return {};
    }
    // DATE and TIMESTAMP: the stored text form the SQL functions produce.
    if (v->kind == Value::Number)
        return valueError("");
    return {};
}

} // namespace plsql
