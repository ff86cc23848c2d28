#pragma once

// Object, collection and XMLTYPE values in the stand-in client library: type descriptors and their
// describe, instances with their null structures, attributes, collection iterators and XML text.

#include "standins/oci/StandinHandles.h"
#include "standins/wire/Wire.h"

#include <memory>
#include <string>
#include <vector>

namespace standin_oci {

Handle *newDescribe();
// OCI_ATTR_REF_TDO of a column: a reference of its type owned by the column's parameter, retired with
// it; null for a column of no object type.
Handle *newColumnTypeRef(const std::string &objectType);
void retireColumnTypeRef(Handle *ref);
// OCIAttrGet and OCIParamGet on describe handles and type parameters: false when the handle is neither.
bool objectAttrGet(Handle *h, ub4 handleType, void *attributep, ub4 *sizep, ub4 attrtype, OCIError *errhp,
                   sword &rc);
bool objectParamGet(const void *hndlp, ub4 htype, OCIError *errhp, void **parmdpp, ub4 pos, sword &rc);
// Type parameters belong to their describe handle: freeing one alone does nothing.
bool isTypeParameter(const Handle *h);

// Where an object define puts each row's instance and null structure.
struct ObjectDefine
{
    void **objects = nullptr;
    void **nullStructs = nullptr;
    ub4 objectSkip = sizeof(void *);
    ub4 nullSkip = sizeof(void *);
    std::vector<Handle *> placed; // the instance last put in each row, until the program frees it
    ~ObjectDefine();
};
bool placeObject(ObjectDefine &define, ub4 row, const standin::Value &value, const std::string &objectType);
// A reference column's row: a reference the program pins to read its object, or none for NULL.
bool placeReference(ObjectDefine &define, ub4 row, const standin::Value &value,
                    const std::string &objectType);

} // namespace standin_oci
