#pragma once

// What every handle of the stand-in client library shares: the marker that tells a live handle of a
// given type, the character sets it inherits, and the error handle's record.

#include "access/oracle/OracleClientAPI.h"

#include "standins/wire/OraErrors.h"
#include "standins/wire/OraFormat.h"
#include "standins/wire/Wire.h"

#include <string>
#include <string_view>
#include <vector>

namespace standin_oci {

constexpr uint32_t kMagic = 0x4b52564f;

struct Handle
{
    uint32_t magic = kMagic;
    ub4 type = 0;
    // The character sets the environment declared, inherited by every handle made from it.
    ub2 charset = OCI_AL32UTF8_CHARSET_ID;
    ub2 ncharset = OCI_AL32UTF8_CHARSET_ID;
    virtual ~Handle() = default;
};

struct Err : Handle
{
    sb4 code = 0;
    std::string text;
    // An array execute's failed rows in batch-error mode, read with OCIParamGet; a row's own error
    // record carries its offset in the array.
    struct RowError
    {
        ub4 row = 0;
        sb4 code = 0;
        std::string text;
    };
    std::vector<RowError> rowErrors;
    ub4 rowOffset = 0;
};

template <typename T> T *as(const void *p, ub4 type)
{
    auto *h = static_cast<Handle *>(const_cast<void *>(p));
    if (!h || h->magic != kMagic || h->type != type)
        return nullptr;
    return static_cast<T *>(h);
}

inline sword fail(OCIError *errhp, int code, const std::string &text)
{
    if (Err *e = as<Err>(errhp, OCI_HTYPE_ERROR)) {
        e->code = code;
        e->text = text;
    }
    return OCI_ERROR;
}

inline sword fail(OCIError *errhp, const standin::OraError &e)
{
    return fail(errhp, e.code, e.text);
}

// Oracle's NUMBER bytes (exponent byte and base-100 mantissa, at most kNumberBytesMax) of a decimal
// text; 0 when the text is not a number.
constexpr size_t kNumberBytesMax = 22;
size_t numberBytes(std::string_view text, ub1 *out);
// The same of a value as its decimal text; a value that is not a number gives 0's bytes.
size_t valueNumberBytes(const standin::ValueRef &v, ub1 *out);
void toOCIDate(const standin::DateTimeFields &f, OCIDate *d);

} // namespace standin_oci
