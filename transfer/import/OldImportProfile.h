#pragma once

// The old saved import job: a sequential (non-keyed) object archive with the extension "imp", read
// only to convert it to an import profile file. Plain C++, so that it is fuzzed without the rest of
// the program.
//
// The archive ("typedstream"):
//   header   04, then the signature as a counted text (0B "streamtyped"), then the system version as
//            an integer (81 E8 03: 1000);
//   integer  one signed byte, or 81 and 2 bytes, or 82 and 4 bytes (little-endian, signed); the bytes
//            80 to 91 are tags: 84 new, 85 nil, 86 end of object;
//   shared   texts (type strings and class names): 84, a counted text, which joins the text table;
//            or an earlier text as its table index + 0x92;
//   value    its type string (shared), then the value: "c" one byte, "[3c]" three bytes, "i" and "q"
//            an integer, "{_NSRange=QQ}" two integers, "@" an object;
//   object   85 nil; an earlier object as its index + 0x92; or 84 new (it joins the object table),
//            its class, its values, 86;
//   class    84 new (it joins the object table), its name (shared), its version (integer), its
//            superclass (a class, an earlier class, or 85 to end the chain); or an earlier class;
//   texts    class NSString (or NSMutableString): "+" then a counted byte text (UTF-8);
//   lists    class NSArray (or NSMutableArray): "i" count, then "@" per element;
//   paths    class NonFlattenPath: "i" count, then "@" per component (a text);
//   the job  class TAdmImportProfile, its fields in the order below; a list entry is an ImportMapping
//            (existing target table) or an ImportField (new target table).
//
// Every length and count is bounded by the bytes left, unknown type strings and classes are refused,
// an object that refers to itself while it is read is refused, and nesting is limited.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A mapping entry of an existing target table.
struct ImportMapping
{
    std::string targetFieldName, sourceFieldName;
    int64_t targetFieldNameId = -1, sourceFieldNameId = -1;
    int32_t targetFieldType = 0; // a field-type category
};

// Mapping entries by their source or target field's id, by value: -1, 0 or 1.
int SortMappingBySourceID(const ImportMapping &a, const ImportMapping &b);
int SortMappingByTargetID(const ImportMapping &a, const ImportMapping &b);

// A target field of a new table.
struct ImportField
{
    std::string name, type;
    int64_t length = 0;
};

class TAdmOldImportProfile
{
public:
    // The archive's root object, written as "TAdmImportProfile"; none when the bytes are not such an
    // archive (why, in *error).
    static std::optional<TAdmOldImportProfile> initWithCoder(const std::string &bytes, std::string *error);

    int64_t fileTypeID = 0;
    std::string filePath;
    uint64_t rowsRangeLocation = 0, rowsRangeLength = 0;
    char fieldDelimiter = 0;
    char m_cFloatingPoint = 0;
    char m_cThousandsDelimiter = 0;
    char m_cDateDelimiter = 0;
    char m_cTimeDelimiter = 0;
    char m_fFourDigitYear = 0;
    char m_acDateFormat[3] = {0, 0, 0};
    char fToNewTable = 0;
    std::vector<std::string> tableName;  // the path's components; an archived text is one component
    std::vector<ImportMapping> mappings; // existing table
    std::vector<ImportField> fields;     // new table
    std::string stringQuote;
};
