#include "standins/wire/ObjectTypes.h"

namespace standin {

namespace {

void writeType(Writer &w, const TypeInfo &t)
{
    w.u16(t.code).str(t.schema).str(t.name).u16(t.collectionCode).u32(static_cast<uint32_t>(t.attrs.size()));
    for (const TypeInfo::Attr &a : t.attrs) {
        w.str(a.name).u16(a.code).u8(a.type ? 1 : 0);
        if (a.type)
            writeType(w, *a.type);
    }
}

bool readType(Reader &r, TypeInfo &t, int depth)
{
    if (depth > 32)
        return false;
    t.code = r.u16();
    t.schema = r.str();
    t.name = r.str();
    t.collectionCode = r.u16();
    const uint32_t n = r.u32();
    for (uint32_t i = 0; i < n && r.ok(); ++i) {
        TypeInfo::Attr a;
        a.name = r.str();
        a.code = r.u16();
        if (r.u8()) {
            a.type = std::make_shared<TypeInfo>();
            if (!readType(r, *a.type, depth + 1))
                return false;
        }
        t.attrs.push_back(std::move(a));
    }
    return r.ok();
}

} // namespace

std::string encodeType(const TypeInfo &type)
{
    Writer w;
    writeType(w, type);
    return w.bytes();
}

bool decodeType(const std::string &bytes, TypeInfo &type)
{
    Reader r(bytes);
    return readType(r, type, 0);
}

Value objectValue(const std::vector<Value> &members)
{
    Writer w;
    w.raw(kObjectValueTag).u32(static_cast<uint32_t>(members.size()));
    for (const Value &m : members)
        w.value(m);
    return Value::blob(w.bytes());
}

bool isObjectValue(const Value &v)
{
    return v.kind == Value::Blob && v.s.rfind(kObjectValueTag, 0) == 0;
}

bool objectMembers(const Value &v, std::vector<Value> &members)
{
    if (!isObjectValue(v))
        return false;
    const std::string body = v.s.substr(sizeof kObjectValueTag - 1);
    Reader r(body);
    const uint32_t n = r.u32();
    members.clear();
    for (uint32_t i = 0; i < n && r.ok(); ++i)
        members.push_back(r.value());
    return r.ok();
}

Value refValue(const std::string &typeName, const Value &object)
{
    Writer w;
    w.raw(kRefValueTag).value(Value::text(typeName)).value(object);
    return Value::blob(w.bytes());
}

bool refTarget(const Value &v, std::string &typeName, Value &object)
{
    if (v.kind != Value::Blob || v.s.rfind(kRefValueTag, 0) != 0)
        return false;
    const std::string body = v.s.substr(sizeof kRefValueTag - 1); // the reader keeps a view of it
    Reader r(body);
    typeName = r.value().asText();
    object = r.value();
    return r.ok();
}

} // namespace standin
