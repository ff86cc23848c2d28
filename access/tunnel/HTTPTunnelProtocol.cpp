#include "access/tunnel/HTTPTunnelProtocol.h"
#include "Common/ServerType.h"

#include <QRandomGenerator>

namespace HTTPTunnelProtocol {

namespace {

uint32_t be32(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData() + at);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint16_t be16(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData() + at);
    return uint16_t((p[0] << 8) | p[1]);
}

int unwrapMainHeader(const QByteArray &body, qsizetype *offset, int serverType, Answer *a)
{
    if (body.size() < 16)
        return 101;
    if (be32(body, 0) != kMagic || !AcceptsVersion(serverType, be16(body, 4)))
        return 107;
    a->errorNumber = int32_t(be32(body, 6));
    *offset = 16;
    if (a->errorNumber != 0) {
        bool isNull = false;
        if (!ReadLPV(body, offset, &a->errorMessage, &isNull))
            return 102;
    }
    return 0;
}

int unwrapQueryResult(const QByteArray &body, qsizetype *offset, Answer *a)
{
    if (body.size() - *offset < 32)
        return 201;
    const qsizetype at = *offset;
    a->errorNumber = int32_t(be32(body, at));
    a->affectedRows = be32(body, at + 4);
    a->hasInsertId = true;
    a->insertId = be32(body, at + 8);
    a->fieldCount = be32(body, at + 12);
    a->rowCount = be32(body, at + 16);
    *offset = at + 32;
    bool isNull = false;
    if (a->errorNumber != 0) {
        if (!ReadLPV(body, offset, &a->errorMessage, &isNull))
            return 202;
    } else if (a->fieldCount != 0) {
        a->hasDataset = true;
        a->dataset = body.mid(*offset);
        *offset = body.size();
    } else {
        if (!ReadLPV(body, offset, &a->queryInfo, &isNull))
            return 203;
        a->hasQueryInfo = !isNull;
    }
    return 0;
}

bool readNumber(const QByteArray &text, int64_t *out)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (ok)
        *out = v;
    return ok;
}

int unwrapConnect(const QByteArray &body, qsizetype *offset, int serverType, Answer *a)
{
    QByteArray protocol;
    bool isNull = false;
    if (!ReadLPV(body, offset, &a->hostInfo, &isNull) || !ReadLPV(body, offset, &protocol, &isNull) ||
        !ReadLPV(body, offset, &a->serverInfo, &isNull))
        return 12001;
    if (!readNumber(protocol, &a->protocolVersion))
        return 12001;
    a->hasProtocolVersion = true;
    const QList<QByteArray> parts = a->serverInfo.split('.');
    if (parts.size() == 3) {
        int16_t n[3];
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            n[i] = parts[i].toShort(&ok);
            if (!ok)
                return 12001;
        }
        a->serverVersion = serverType == kServerTypeSQLite ? n[0] * 1000000LL + n[1] * 1000LL + n[2]
                                                           : n[0] * 10000LL + n[1] * 100LL + n[2];
        a->simplifiedVersion = n[0] * 10000LL + n[1] * 100LL + n[2];
        a->hasServerVersion = a->hasSimplifiedVersion = true;
        return 0;
    }
    if (readNumber(a->serverInfo, &a->serverVersion)) {
        a->hasServerVersion = true;
        a->simplifiedVersion = a->serverVersion;
        a->hasSimplifiedVersion = true;
        return 0;
    }
    return 12001;
}

} // namespace

QByteArray ChooseBoundary(const QList<Field> &fields)
{
    QByteArray boundary(kBoundary);
    auto heldByAValue = [&fields](const QByteArray &b) {
        for (const Field &f : fields)
            if (f.second.contains(b) || f.first.toUtf8().contains(b))
                return true;
        return false;
    };
    while (heldByAValue(boundary))
        boundary = QByteArray(kBoundary) + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    return boundary;
}

QByteArray BuildMultipartBody(const QList<Field> &fields, const QByteArray &boundary)
{
    QByteArray body;
    for (const Field &f : fields) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + f.first.toUtf8() + "\"\r\n\r\n";
        body += f.second;
        body += "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

QByteArray EncodeBase64(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals);
}

bool ReadLPV(const QByteArray &body, qsizetype *offset, QByteArray *value, bool *isNull)
{
    qsizetype at = *offset;
    if (at >= body.size())
        return false;
    const auto first = static_cast<unsigned char>(body.at(at));
    ++at;
    *isNull = false;
    uint64_t length = first;
    if (first == 255) {
        *isNull = true;
        value->clear();
        *offset = at;
        return true;
    }
    if (first == 254) {
        if (body.size() - at < 4)
            return false;
        length = be32(body, at);
        at += 4;
    }
    if (uint64_t(body.size() - at) < length)
        return false;
    *value = body.mid(at, qsizetype(length));
    *offset = at + qsizetype(length);
    return true;
}

bool AcceptsVersion(int serverType, int version)
{
    switch (serverType) {
    case kServerTypeMySQL:
    case kServerTypeMariaDB:
        return (version >= 101 && version <= 299) || version == 0;
    case kServerTypePostgreSQL:
    case kServerTypeOracle:
    case kServerTypeSQLite:
        return (version >= 201 && version <= 299) || version == 1;
    default:
        return version == 0;
    }
}

int UnwrapResponseBody(const QByteArray &body, const QByteArray &action, int numberOfQueries, int serverType,
                       Answer *a)
{
    qsizetype offset = 0;
    if (const int code = unwrapMainHeader(body, &offset, serverType, a))
        return code;
    if (a->errorNumber != 0)
        return 0;
    if (action == "C")
        return unwrapConnect(body, &offset, serverType, a);
    if (action != "Q") {
        qWarning("Unrecognizable value of form-variable `actn' -- %s", action.constData());
        return -1;
    }
    if (numberOfQueries < 1)
        return -1;
    if (const int code = unwrapQueryResult(body, &offset, a))
        return code;
    for (int i = 1; i < numberOfQueries && a->errorNumber == 0; ++i) {
        if (a->hasDataset)
            return 10004;
        if (offset >= body.size() || body.at(offset) == 0)
            return 10005;
        ++offset;
        *a = Answer{};
        if (const int code = unwrapQueryResult(body, &offset, a))
            return code;
    }
    return 0;
}

bool ReadFieldDescriptors(const QByteArray &dataset, uint32_t fieldCount, QList<FieldDescriptor> *fields,
                          qsizetype *rowsOffset)
{
    qsizetype at = 0;
    fields->clear();
    for (uint32_t i = 0; i < fieldCount; ++i) {
        FieldDescriptor f;
        bool isNull = false;
        if (!ReadLPV(dataset, &at, &f.name, &isNull) || !ReadLPV(dataset, &at, &f.table, &isNull) ||
            dataset.size() - at < 12) {
            fields->clear();
            return false;
        }
        f.typeId = be32(dataset, at);
        at += 12;
        fields->append(f);
    }
    *rowsOffset = at;
    return true;
}

} // namespace HTTPTunnelProtocol
