#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>

// The HTTP tunnel's wire format: the multipart request and the big-endian binary answer.

namespace HTTPTunnelProtocol {

inline constexpr const char *kBoundary = "0xKhTmLbOuNdArY";
inline constexpr uint32_t kMagic = 1111;

using Field = QPair<QString, QByteArray>; // form field name, value bytes

// The boundary for a body: the usual one unless a value holds it, then a longer one no value holds
// (a value can never end the body early).
QByteArray ChooseBoundary(const QList<Field> &fields);
QByteArray BuildMultipartBody(const QList<Field> &fields, const QByteArray &boundary);
// Standard Base64 without line breaks and without the trailing "=" padding.
QByteArray EncodeBase64(const QByteArray &bytes);

// Length-prefixed value at *offset: 0-253 that many bytes, 254 a 4-byte length, 255 NULL.
// False (offset unchanged) when it would run past the end.
bool ReadLPV(const QByteArray &body, qsizetype *offset, QByteArray *value, bool *isNull);

// What an answer carried.
struct Answer
{
    int32_t errorNumber = 0;
    QByteArray errorMessage;
    uint64_t affectedRows = UINT64_MAX;
    bool hasInsertId = false;
    uint32_t insertId = 0;
    uint32_t fieldCount = 0;
    uint64_t rowCount = 0;
    bool hasQueryInfo = false;
    QByteArray queryInfo;
    bool hasDataset = false;
    QByteArray dataset; // from the first field descriptor to the end of the body
    // Connect answers.
    QByteArray hostInfo;
    bool hasProtocolVersion = false;
    int64_t protocolVersion = 0;
    QByteArray serverInfo;
    bool hasServerVersion = false;
    int64_t serverVersion = 0;
    bool hasSimplifiedVersion = false;
    int64_t simplifiedVersion = 0;
};

// The protocol versions of the tunnel script a server type accepts.
bool AcceptsVersion(int serverType, int version);
// 0, or the unwrap code (101 102 107 201 202 203 10004 10005 12001, -1 bad action or no statement).
int UnwrapResponseBody(const QByteArray &body, const QByteArray &action, int numberOfQueries, int serverType,
                       Answer *answer);

// Descriptor of one field of a dataset.
struct FieldDescriptor
{
    QByteArray name;
    QByteArray table; // empty: none
    uint32_t typeId = 0;
};
// Reads the descriptors; false on a broken list. *rowsOffset: where the rows start.
bool ReadFieldDescriptors(const QByteArray &dataset, uint32_t fieldCount, QList<FieldDescriptor> *fields,
                          qsizetype *rowsOffset);

} // namespace HTTPTunnelProtocol
