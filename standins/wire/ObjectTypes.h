#pragma once

// Object, collection and XMLTYPE values between the stand-in server and client library. A column of
// such a type carries its type description; each value is a tagged blob holding the values of its
// attributes (or elements), nested ones as tagged blobs again.

#include "access/oracle/OracleClientAPI.h"
#include "standins/wire/Wire.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace standin {

inline constexpr char kObjectValueTag[] = "\x01KORVANE-OBJECT\x01";
inline constexpr char kRefValueTag[] = "\x01KORVANE-REF\x01";

struct TypeInfo
{
    struct Attr
    {
        std::string name;
        uint16_t code = 0;
        std::shared_ptr<TypeInfo> type; // objects and collections
    };
    uint16_t code = OCI_TYPECODE_OBJECT; // object, collection or opaque (XMLTYPE)
    std::string schema, name;
    uint16_t collectionCode = 0; // varray or nested table
    std::vector<Attr> attrs;     // an object's attributes; a collection's one element
};

std::string encodeType(const TypeInfo &type);
bool decodeType(const std::string &bytes, TypeInfo &type);

Value objectValue(const std::vector<Value> &members);
bool isObjectValue(const Value &v);
bool objectMembers(const Value &v, std::vector<Value> &members);

// A reference to a row of an object table: the name of the row's type (in the reading schema) and
// the row's object value as it was when the reference was read.
Value refValue(const std::string &typeName, const Value &object);
bool refTarget(const Value &v, std::string &typeName, Value &object);

} // namespace standin
