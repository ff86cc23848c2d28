#pragma once

#include "access/UniversalDbDataType.h"

#include <QVariant>
#include <cstdint>

// One fetched value's raw bytes → the object results, grids and exports work with: KNullValue() for a
// null pointer; otherwise text (QString), a number (qlonglong / qulonglong / int), data (QByteArray),
// a FileObject, or an invalid QVariant (nil).
QVariant ObjectFromRawDataWithUDDT(const char *bytes, uint64_t length, UniversalDbDataType code,
                                   uint64_t encoding, bool binaryAsText, int32_t unusedServerType,
                                   bool isUnsigned, bool noCopy, int32_t serverType);
// Whether such a raw value becomes text (a QString read from its bytes in the given encoding).
bool RawValueBecomesText(UniversalDbDataType code, int32_t serverType);
// What such a value becomes, for readers that write the raw bytes without making the object: text
// read from the bytes (never a partial large text), data holding the bytes, or anything else.
enum class RawValueForm { Text, Data, Other };
RawValueForm RawValueFormOf(UniversalDbDataType code, bool binaryAsText, int32_t serverType);
QVariant FormatObjectFromRawDataWithUDDT(const char *bytes, uint64_t length, int kind,
                                         UniversalDbDataType code, uint64_t encoding, bool isUnsigned,
                                         bool noCopy, int32_t serverType);
