#include "standins/oci/StandinObjects.h"
#include "access/oracle/OracleClientAPI.h"

#include "standins/wire/ObjectTypes.h"

#include <cstdarg>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>

// Declared from the shared header, so each definition below must carry the library's own signature.
#define STANDIN_EXPORT_DECL(ret, name, params)                                                               \
    extern "C" __attribute__((visibility("default"))) ret name params;
KRV_OCI_ENTRY_POINTS(STANDIN_EXPORT_DECL)
#define STANDIN_EXPORT

using standin::oraError;
using standin::TypeInfo;
using standin::Value;

namespace standin_oci {

namespace {

// Handle types of the object cache; not types a program allocates.
constexpr ub4 kTypeDescriptor = 1001;
constexpr ub4 kTypeReference = 1002;
constexpr ub4 kInstance = 1003;
constexpr ub4 kIterator = 1004;
constexpr ub4 kXmlContext = 1005;
constexpr ub4 kObjectReference = 1006;

struct TypeDesc : Handle
{
    std::shared_ptr<TypeInfo> info;
};

struct TypeRef : Handle
{
    std::shared_ptr<TypeInfo> info;
    bool ofColumn = false; // belongs to a column's parameter and dies with it
};

// A describe's parameter: the type itself, its attribute list, or one attribute or element.
struct TypeParam : Handle
{
    enum Kind { Type, List, Member } kind = Type;
    std::shared_ptr<TypeInfo> info;         // Type and List: the type
    const TypeInfo::Attr *member = nullptr; // Member
    std::deque<TypeParam> children;         // what was asked of it, owned here
};

struct Describe : Handle
{
    TypeParam param;
};

// One object, collection or XML value with the memory its attributes are read from.
struct Instance : Handle
{
    std::shared_ptr<TypeInfo> info;
    std::vector<OCIInd> nulls; // [0] the whole value, then one per attribute or element
    struct Slot
    {
        ub1 number[22] = {};
        OCIDate date = {};
        std::vector<ub1> varBytes; // OCIString and OCIRaw: a 4-byte count, then the bytes
        void *pointer = nullptr;   // the OCIString*, OCIRaw* or OCIColl* itself
        Instance *nested = nullptr;
    };
    std::deque<Slot> slots;
    std::vector<std::unique_ptr<Instance>> children;
    std::string xml;
};

struct Iterator : Handle
{
    Instance *collection = nullptr;
    size_t next = 0;
};

struct XmlContext : Handle
{
};

// A reference holds the object it was read with; pinning answers that object.
struct ObjectRef : Handle
{
    std::unique_ptr<Instance> target;
};

std::mutex g_lock;
// The type handles by schema.name, kept for the process and freed with it.
struct TypeCache : std::map<std::string, std::pair<TypeDesc *, TypeRef *>>
{
    ~TypeCache()
    {
        for (auto &[name, handles] : *this) {
            delete handles.first;
            delete handles.second;
        }
    }
};
TypeCache g_types;
std::set<const Handle *> g_instances; // instances the program may still free

std::pair<TypeDesc *, TypeRef *> handlesOf(const std::shared_ptr<TypeInfo> &info)
{
    std::lock_guard<std::mutex> lock(g_lock);
    auto &entry = g_types[info->schema + "." + info->name];
    if (!entry.first) {
        entry.first = new TypeDesc;
        entry.first->type = kTypeDescriptor;
        entry.first->info = info;
        entry.second = new TypeRef;
        entry.second->type = kTypeReference;
        entry.second->info = info;
    }
    return entry;
}

OCIType *tdoOf(const std::shared_ptr<TypeInfo> &info)
{
    return info ? reinterpret_cast<OCIType *>(static_cast<Handle *>(handlesOf(info).first)) : nullptr;
}

void fillSlot(Instance &owner, Instance::Slot &slot, const TypeInfo::Attr &attr, const Value &v);

std::unique_ptr<Instance> makeInstance(const std::shared_ptr<TypeInfo> &info, const Value &v)
{
    auto inst = std::make_unique<Instance>();
    inst->type = kInstance;
    inst->info = info;
    std::vector<Value> members;
    if (v.isNull() || !standin::objectMembers(v, members)) {
        inst->nulls = {OCI_IND_NULL};
        return inst;
    }
    inst->nulls.push_back(OCI_IND_NOTNULL);
    if (info->code == OCI_TYPECODE_OPAQUE) {
        inst->xml = members.empty() ? std::string() : members[0].asText();
        return inst;
    }
    for (size_t i = 0; i < members.size(); ++i) {
        const TypeInfo::Attr &attr =
            info->code == OCI_TYPECODE_NAMEDCOLLECTION ? info->attrs[0] : info->attrs[i];
        if (info->code == OCI_TYPECODE_OBJECT && i >= info->attrs.size())
            break;
        inst->nulls.push_back(members[i].isNull() ? OCI_IND_NULL : OCI_IND_NOTNULL);
        fillSlot(*inst, inst->slots.emplace_back(), attr, members[i]);
    }
    return inst;
}

void fillSlot(Instance &owner, Instance::Slot &slot, const TypeInfo::Attr &attr, const Value &v)
{
    if (attr.type) {
        owner.children.push_back(makeInstance(attr.type, v));
        slot.nested = owner.children.back().get();
        slot.pointer = slot.nested;
        return;
    }
    if (v.isNull())
        return;
    switch (attr.code) {
    case OCI_TYPECODE_NUMBER: {
        ub1 bytes[kNumberBytesMax];
        const size_t size = valueNumberBytes(v, bytes);
        slot.number[0] = static_cast<ub1>(size);
        memcpy(slot.number + 1, bytes, std::min<size_t>(size, 21));
        break;
    }
    case OCI_TYPECODE_DATE: {
        standin::DateTimeFields f;
        if (standin::parseStoredDateTime(v.asText(), f))
            toOCIDate(f, &slot.date);
        break;
    }
    default: {
        const std::string bytes = v.kind == Value::Blob || v.kind == Value::Text ? v.s : v.asText();
        const auto length = static_cast<ub4>(bytes.size());
        slot.varBytes.resize(4 + bytes.size());
        memcpy(slot.varBytes.data(), &length, 4);
        memcpy(slot.varBytes.data() + 4, bytes.data(), bytes.size());
        slot.pointer = slot.varBytes.data();
        break;
    }
    }
}

// What the library hands out for an attribute or element: the value itself for numbers, dates and
// objects; a pointer to the string, raw or collection pointer for the others.
void *memberValue(Instance::Slot &slot, const TypeInfo::Attr &attr)
{
    if (attr.code == OCI_TYPECODE_OBJECT || attr.code == OCI_TYPECODE_OPAQUE)
        return slot.nested;
    switch (attr.code) {
    case OCI_TYPECODE_NUMBER:
        return slot.number;
    case OCI_TYPECODE_DATE:
        return &slot.date;
    default:
        return &slot.pointer;
    }
}

TypeParam &child(TypeParam &parent, TypeParam::Kind kind, std::shared_ptr<TypeInfo> info,
                 const TypeInfo::Attr *member)
{
    TypeParam &p = parent.children.emplace_back();
    p.type = OCI_DTYPE_PARAM;
    p.kind = kind;
    p.info = std::move(info);
    p.member = member;
    return p;
}

template <typename T> sword put(void *attributep, ub4 *sizep, T v)
{
    memcpy(attributep, &v, sizeof v);
    if (sizep)
        *sizep = sizeof v;
    return OCI_SUCCESS;
}

sword putText(void *attributep, ub4 *sizep, const std::string &text)
{
    *static_cast<const char **>(attributep) = text.c_str();
    if (sizep)
        *sizep = static_cast<ub4>(text.size());
    return OCI_SUCCESS;
}

sword illegal(OCIError *errhp)
{
    return fail(errhp, oraError(24315));
}

} // namespace

ObjectDefine::~ObjectDefine()
{
    std::lock_guard<std::mutex> lock(g_lock);
    for (Handle *h : placed)
        if (h && g_instances.erase(h))
            delete h;
}

Handle *newDescribe()
{
    return new Describe;
}

Handle *newColumnTypeRef(const std::string &objectType)
{
    auto info = std::make_shared<TypeInfo>();
    if (objectType.empty() || !standin::decodeType(objectType, *info))
        return nullptr;
    auto *ref = new TypeRef;
    ref->type = kTypeReference;
    ref->info = handlesOf(info).second->info;
    ref->ofColumn = true;
    return ref;
}

void retireColumnTypeRef(Handle *ref)
{
    // Kept a while, dead, so that a program reading it after its parameter is gone is refused the way
    // the real library would fail it, instead of reading freed memory.
    static std::deque<std::unique_ptr<Handle>> retired;
    if (!ref)
        return;
    ref->magic = 0;
    std::lock_guard<std::mutex> lock(g_lock);
    retired.emplace_back(ref);
    if (retired.size() > 64)
        retired.pop_front();
}

bool isTypeParameter(const Handle *h)
{
    return dynamic_cast<const TypeParam *>(h) != nullptr;
}

bool objectAttrGet(Handle *h, ub4 handleType, void *attributep, ub4 *sizep, ub4 attrtype, OCIError *errhp,
                   sword &rc)
{
    // The handle type first: the casts cost more than the attribute reads of every statement.
    if (auto *d = handleType == OCI_HTYPE_DESCRIBE ? dynamic_cast<Describe *>(h) : nullptr) {
        rc = attrtype == OCI_ATTR_PARAM ? put<void *>(attributep, sizep, &d->param) : illegal(errhp);
        return true;
    }
    auto *p = handleType == OCI_DTYPE_PARAM ? dynamic_cast<TypeParam *>(h) : nullptr;
    if (!p)
        return false;
    const TypeInfo *type = p->kind == TypeParam::Member ? p->member->type.get() : p->info.get();
    switch (attrtype) {
    case OCI_ATTR_TYPECODE:
        rc = put<OCITypeCode>(attributep, sizep, p->kind == TypeParam::Member ? p->member->code : type->code);
        return true;
    case OCI_ATTR_NAME:
        rc = p->kind == TypeParam::Member ? putText(attributep, sizep, p->member->name)
                                          : putText(attributep, sizep, type->name);
        return true;
    case OCI_ATTR_SCHEMA_NAME:
        rc = type ? putText(attributep, sizep, type->schema) : illegal(errhp);
        return true;
    case OCI_ATTR_TYPE_NAME:
        rc = type ? putText(attributep, sizep, type->name) : illegal(errhp);
        return true;
    case OCI_ATTR_REF_TDO:
        rc = type ? put<void *>(attributep, sizep,
                                handlesOf(p->kind == TypeParam::Member ? p->member->type : p->info).second)
                  : illegal(errhp);
        return true;
    case OCI_ATTR_NUM_TYPE_ATTRS:
        rc = p->kind == TypeParam::Type && type->code == OCI_TYPECODE_OBJECT
                 ? put<ub2>(attributep, sizep, static_cast<ub2>(type->attrs.size()))
                 : put<ub2>(attributep, sizep, 0);
        return true;
    case OCI_ATTR_LIST_TYPE_ATTRS:
        if (p->kind != TypeParam::Type || type->code != OCI_TYPECODE_OBJECT) {
            rc = illegal(errhp);
            return true;
        }
        rc = put<void *>(attributep, sizep, &child(*p, TypeParam::List, p->info, nullptr));
        return true;
    case OCI_ATTR_COLLECTION_TYPECODE:
        rc = type && type->code == OCI_TYPECODE_NAMEDCOLLECTION
                 ? put<OCITypeCode>(attributep, sizep, type->collectionCode)
                 : illegal(errhp);
        return true;
    case OCI_ATTR_COLLECTION_ELEMENT:
        if (p->kind != TypeParam::Type || type->code != OCI_TYPECODE_NAMEDCOLLECTION) {
            rc = illegal(errhp);
            return true;
        }
        rc = put<void *>(attributep, sizep, &child(*p, TypeParam::Member, p->info, &type->attrs[0]));
        return true;
    default:
        rc = illegal(errhp);
        return true;
    }
}

bool objectParamGet(const void *hndlp, ub4 htype, OCIError *errhp, void **parmdpp, ub4 pos, sword &rc)
{
    auto *list = dynamic_cast<TypeParam *>(static_cast<Handle *>(const_cast<void *>(hndlp)));
    if (!list || htype != OCI_DTYPE_PARAM)
        return false;
    if (list->kind != TypeParam::List || pos < 1 || pos > list->info->attrs.size()) {
        rc = fail(errhp, oraError(24334));
        return true;
    }
    *parmdpp = &child(*list, TypeParam::Member, list->info, &list->info->attrs[pos - 1]);
    rc = OCI_SUCCESS;
    return true;
}

namespace {

std::shared_ptr<TypeInfo> definedType(const std::string &objectType)
{
    auto info = std::make_shared<TypeInfo>();
    if (!standin::decodeType(objectType, *info))
        return nullptr;
    return handlesOf(info).first->info;
}

// Puts a handle (or none) in the define's row; the program frees it, or the next value of the row does.
void placeHandle(ObjectDefine &d, ub4 row, std::unique_ptr<Handle> handle, void *nullStruct)
{
    std::lock_guard<std::mutex> lock(g_lock);
    if (d.placed.size() <= row)
        d.placed.resize(row + 1, nullptr);
    if (d.placed[row] && g_instances.erase(d.placed[row]))
        delete d.placed[row];
    d.placed[row] = handle.get();
    if (handle)
        g_instances.insert(handle.get());
    *reinterpret_cast<void **>(reinterpret_cast<char *>(d.objects) +
                               static_cast<size_t>(d.objectSkip) * row) = handle.get();
    if (d.nullStructs)
        *reinterpret_cast<void **>(reinterpret_cast<char *>(d.nullStructs) +
                                   static_cast<size_t>(d.nullSkip) * row) = nullStruct;
    handle.release();
}

} // namespace

bool placeObject(ObjectDefine &d, ub4 row, const Value &value, const std::string &objectType)
{
    const std::shared_ptr<TypeInfo> info = definedType(objectType);
    if (!d.objects || !info)
        return false;
    std::unique_ptr<Instance> inst = makeInstance(info, value);
    void *nulls = inst->nulls.data();
    placeHandle(d, row, std::move(inst), nulls);
    return true;
}

bool placeReference(ObjectDefine &d, ub4 row, const Value &value, const std::string &objectType)
{
    const std::shared_ptr<TypeInfo> info = definedType(objectType);
    if (!d.objects || !info)
        return false;
    std::string typeName;
    Value object;
    std::unique_ptr<ObjectRef> ref;
    if (standin::refTarget(value, typeName, object)) {
        ref = std::make_unique<ObjectRef>();
        ref->type = kObjectReference;
        ref->target = makeInstance(info, object);
    }
    placeHandle(d, row, std::move(ref), nullptr);
    return true;
}

} // namespace standin_oci

using namespace standin_oci;

extern "C" STANDIN_EXPORT sword OCIDescribeAny(OCISvcCtx *, OCIError *errhp, void *objptr, ub4,
                                               ub1 objptr_typ, ub1, ub1 objtyp, OCIDescribe *dschp)
{
    auto *describe = dynamic_cast<Describe *>(static_cast<Handle *>(static_cast<void *>(dschp)));
    auto *tdo = as<TypeDesc>(objptr, kTypeDescriptor);
    if (!describe)
        return OCI_INVALID_HANDLE;
    // Only types by their descriptor: the stand-in's catalog has no other describable objects.
    if (objptr_typ != OCI_OTYPE_PTR || objtyp != OCI_PTYPE_TYPE || !tdo)
        return fail(errhp, oraError(4043));
    describe->param = TypeParam();
    describe->param.type = OCI_DTYPE_PARAM;
    describe->param.info = tdo->info;
    return OCI_SUCCESS;
}

extern "C" STANDIN_EXPORT sword OCITypeByRef(OCIEnv *, OCIError *errhp, const OCIRef *type_ref, OCIDuration,
                                             OCITypeGetOpt, OCIType **tdo)
{
    auto *ref = as<TypeRef>(type_ref, kTypeReference);
    if (!ref || !tdo)
        return fail(errhp, oraError(22275));
    *tdo = tdoOf(ref->info);
    return OCI_SUCCESS;
}

extern "C" STANDIN_EXPORT sword OCIObjectNew(OCIEnv *, OCIError *errhp, const OCISvcCtx *,
                                             OCITypeCode typecode, OCIType *, void *, OCIDuration, boolean,
                                             void **instance)
{
    // References only: a new object instance needs a type the program builds, which it never does.
    if (typecode != OCI_TYPECODE_REF || !instance)
        return fail(errhp, oraError(3001));
    auto *ref = new TypeRef;
    ref->type = kTypeReference;
    *instance = ref;
    return OCI_SUCCESS;
}

extern "C" STANDIN_EXPORT sword OCIObjectFree(OCIEnv *, OCIError *errhp, void *instance, ub2)
{
    auto *h = static_cast<Handle *>(instance);
    {
        std::lock_guard<std::mutex> lock(g_lock);
        if (g_instances.erase(h)) {
            delete h;
            return OCI_SUCCESS;
        }
    }
    if (auto *ref = as<TypeRef>(instance, kTypeReference)) {
        std::lock_guard<std::mutex> lock(g_lock);
        if (ref->ofColumn)
            return OCI_SUCCESS; // a column's type reference stays with its parameter
        for (const auto &[name, handles] : g_types)
            if (handles.second == ref)
                return OCI_SUCCESS; // a type's reference stays with the cache
        delete ref;
        return OCI_SUCCESS;
    }
    return fail(errhp, oraError(21710));
}

extern "C" STANDIN_EXPORT sword OCIObjectGetTypeRef(OCIEnv *, OCIError *errhp, void *instance,
                                                    OCIRef *type_ref)
{
    auto *inst = as<Instance>(instance, kInstance);
    auto *ref = as<TypeRef>(type_ref, kTypeReference);
    if (!inst || !ref)
        return fail(errhp, oraError(21710));
    ref->info = inst->info;
    return OCI_SUCCESS;
}

extern "C" STANDIN_EXPORT sword OCIObjectGetInd(OCIEnv *, OCIError *errhp, void *instance, void **null_struct)
{
    auto *inst = as<Instance>(instance, kInstance);
    if (!inst || !null_struct)
        return fail(errhp, oraError(21710));
    *null_struct = inst->nulls.data();
    return OCI_SUCCESS;
}

extern "C" STANDIN_EXPORT sword OCIObjectGetAttr(OCIEnv *, OCIError *errhp, void *instance, void *, OCIType *,
                                                 const OraText **names, const ub4 *lengths,
                                                 const ub4 name_count, const ub4 *, const ub4,
                                                 OCIInd *attr_null_status, void **attr_null_struct,
                                                 void **attr_value, OCIType **attr_tdo)
{
    auto *inst = as<Instance>(instance, kInstance);
    if (!inst || inst->info->code != OCI_TYPECODE_OBJECT || !names || !lengths || name_count != 1)
        return fail(errhp, oraError(21710));
    const std::string name(reinterpret_cast<const char *>(names[0]), lengths[0]);
    for (size_t i = 0; i < inst->info->attrs.size() && i < inst->slots.size(); ++i) {
        const TypeInfo::Attr &attr = inst->info->attrs[i];
        if (attr.name != name)
            continue;
        Instance::Slot &slot = inst->slots[i];
        if (attr_null_status)
            *attr_null_status = inst->nulls[i + 1];
        if (attr_null_struct)
            *attr_null_struct = slot.nested ? slot.nested->nulls.data() : nullptr;
        if (attr_value)
            *attr_value = memberValue(slot, attr);
        if (attr_tdo)
            *attr_tdo = tdoOf(attr.type);
        return OCI_SUCCESS;
    }
    return fail(errhp, oraError(22305));
}

extern "C" STANDIN_EXPORT sword OCIObjectPin(OCIEnv *, OCIError *errhp, OCIRef *object_ref,
                                             OCIComplexObject *, OCIPinOpt, OCIDuration, OCILockOpt,
                                             void **object)
{
    auto *ref = as<ObjectRef>(object_ref, kObjectReference);
    if (!object)
        return fail(errhp, oraError(21710));
    if (!ref || !ref->target)
        return fail(errhp, oraError(21700));
    *object = ref->target.get();
    return OCI_SUCCESS;
}

extern "C" STANDIN_EXPORT sword OCIObjectUnpin(OCIEnv *, OCIError *errhp, void *object)
{
    // A pinned object stays with its reference, which frees it.
    return as<Instance>(object, kInstance) ? OCI_SUCCESS : fail(errhp, oraError(21710));
}

extern "C" STANDIN_EXPORT sword OCITableExists(OCIEnv *, OCIError *errhp, const OCITable *tbl, sb4 index,
                                               boolean *exists)
{
    auto *coll = as<Instance>(tbl, kInstance);
    if (!coll || coll->info->code != OCI_TYPECODE_NAMEDCOLLECTION || !exists)
        return fail(errhp, oraError(22275));
    *exists = index >= 0 && static_cast<size_t>(index) < coll->slots.size();
    return OCI_SUCCESS;
}

extern "C" STANDIN_EXPORT sword OCIIterCreate(OCIEnv *, OCIError *errhp, const OCIColl *coll, OCIIter **itr)
{
    auto *c = as<Instance>(coll, kInstance);
    if (!c || c->info->code != OCI_TYPECODE_NAMEDCOLLECTION || !itr)
        return fail(errhp, oraError(21710));
    auto *it = new Iterator;
    it->type = kIterator;
    it->collection = c;
    *itr = reinterpret_cast<OCIIter *>(static_cast<Handle *>(it));
    return OCI_SUCCESS;
}

extern "C" STANDIN_EXPORT sword OCIIterNext(OCIEnv *, OCIError *errhp, OCIIter *itr, void **elem,
                                            void **elemind, boolean *eoc)
{
    auto *it = as<Iterator>(itr, kIterator);
    if (!it || !eoc)
        return fail(errhp, oraError(21710));
    Instance *c = it->collection;
    if (it->next >= c->slots.size()) {
        *eoc = 1;
        return OCI_NO_DATA;
    }
    const size_t i = it->next++;
    Instance::Slot &slot = c->slots[i];
    if (elem)
        *elem = memberValue(slot, c->info->attrs[0]);
    if (elemind)
        *elemind = slot.nested ? static_cast<void *>(slot.nested->nulls.data()) : &c->nulls[i + 1];
    *eoc = 0;
    return OCI_SUCCESS;
}

extern "C" STANDIN_EXPORT sword OCIIterDelete(OCIEnv *, OCIError *errhp, OCIIter **itr)
{
    auto *it = itr ? as<Iterator>(*itr, kIterator) : nullptr;
    if (!it)
        return fail(errhp, oraError(21710));
    it->magic = 0;
    delete it;
    *itr = nullptr;
    return OCI_SUCCESS;
}

extern "C" STANDIN_EXPORT xmlctx *OCIXmlDbInitXmlCtx(OCIEnv *, OCISvcCtx *, OCIError *, ocixmldbparam *, int)
{
    auto *x = new XmlContext;
    x->type = kXmlContext;
    return reinterpret_cast<xmlctx *>(static_cast<Handle *>(x));
}

extern "C" STANDIN_EXPORT void OCIXmlDbFreeXmlCtx(xmlctx *xctx)
{
    if (auto *x = as<XmlContext>(xctx, kXmlContext)) {
        x->magic = 0;
        delete x;
    }
}

// Properties as name and value pairs up to a null name; "buffer" and "buffer_length" name the output.
extern "C" STANDIN_EXPORT oraub8 XmlSaveDom(xmlctx *xctx, xmlerr *err, xmlnode *root, ...)
{
    auto *node = as<Instance>(root, kInstance);
    if (!as<XmlContext>(xctx, kXmlContext) || !node || node->info->code != OCI_TYPECODE_OPAQUE) {
        if (err)
            *err = 1;
        return 0;
    }
    va_list ap;
    va_start(ap, root);
    char *buffer = nullptr;
    size_t length = 0;
    while (const char *name = va_arg(ap, const char *)) {
        if (strcmp(name, "buffer") == 0)
            buffer = va_arg(ap, char *);
        else if (strcmp(name, "buffer_length") == 0)
            length = va_arg(ap, size_t);
        else
            (void)va_arg(ap, void *);
    }
    va_end(ap);
    // The text and its terminator must fit; a short buffer writes nothing.
    if (!buffer || node->xml.size() + 1 > length) {
        if (err)
            *err = 1;
        return 0;
    }
    memcpy(buffer, node->xml.c_str(), node->xml.size() + 1);
    if (err)
        *err = 0;
    return node->xml.size();
}
