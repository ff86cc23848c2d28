// Object, collection, reference and XML values as constructor text that reads like SQL:
// "SCHEMA"."TYPE"(attribute, ...), collections as "SCHEMA"."TYPE"(element, ...), XMLTYPE as
// "SYS"."XMLTYPE"('text').

#include "access/SQLEscapeMethods.h"
#include "access/oracle/OracleAPISocket.h"
#include "access/oracle/OracleDBResult.h"
#include "access/oracle/OracleLibrary.h"
#include "access/oracle/OracleNumber.h"
#include "access/tabu_table.h"

#include <cstring>
#include <memory>

namespace {

// The save buffer for XMLTYPE text starts at this many bytes and grows by the same amount after a
// failed save: 32768, 65536, 98304 and so on.
constexpr size_t kXmlStep = 32768;

// A type descriptor's describe: its parameter stays valid while the describe handle lives.
class TypeDescribe
{
public:
    // Allocates the describe handle and has OCI describe the type through its pointer. m_param is
    // set only after a successful describe; with a null tdo or a failed call it stays null, and
    // the readers below then give empty text or a zero value.
    TypeDescribe(OracleAPISocket *socket, OCIType *tdo) : m_socket(socket)
    {
        KrvOCIHandleAlloc(socket->environmentHandler(), reinterpret_cast<void **>(&m_handle),
                          OCI_HTYPE_DESCRIBE, 0, nullptr);
        if (m_handle && tdo &&
            KrvOCIDescribeAny(socket->serviceContextHandler(), socket->errorHandler(), tdo, 0, OCI_OTYPE_PTR,
                              1, OCI_PTYPE_TYPE, m_handle) == OCI_SUCCESS)
            KrvOCIAttrGet(m_handle, OCI_HTYPE_DESCRIBE, &m_param, nullptr, OCI_ATTR_PARAM,
                          socket->errorHandler());
    }
    ~TypeDescribe()
    {
        if (m_handle)
            KrvOCIHandleFree(m_handle, OCI_HTYPE_DESCRIBE);
    }
    // The handle has one owner, since a copy would free it a second time in its destructor.
    TypeDescribe(const TypeDescribe &) = delete;
    TypeDescribe &operator=(const TypeDescribe &) = delete;

    void *param() const { return m_param; }
    QByteArray text(ub4 attribute) const { return textOf(m_param, attribute); }
    template <typename T> T number(ub4 attribute) const { return numberOf<T>(m_param, attribute); }

    // Reads a text attribute of any parameter, be it the type's own or that of an attribute or
    // element reached from it. The name lies in memory that OCI owns, so it is copied out and may
    // outlive the describe handle.
    QByteArray textOf(void *param, ub4 attribute) const
    {
        char *p = nullptr;
        ub4 n = 0;
        if (!param ||
            KrvOCIAttrGet(param, OCI_DTYPE_PARAM, &p, &n, attribute, m_socket->errorHandler()) !=
                OCI_SUCCESS ||
            !p)
            return {};
        return QByteArray(p, static_cast<qsizetype>(n));
    }
    // T must have exactly the width OCI writes for the attribute: ub2 for type codes and counts, a
    // pointer for lists, elements and references. OCI is given only the address of v, not its
    // size.
    template <typename T> T numberOf(void *param, ub4 attribute) const
    {
        T v{};
        if (param)
            KrvOCIAttrGet(param, OCI_DTYPE_PARAM, &v, nullptr, attribute, m_socket->errorHandler());
        return v;
    }
    // Resolves the parameter's reference to its type into a descriptor that lasts for the session.
    // The header is enough, because a nested value gets a describe of its own when it is written.
    // The result is null when the parameter has no type reference.
    OCIType *typeOf(void *param) const
    {
        OCIRef *ref = numberOf<OCIRef *>(param, OCI_ATTR_REF_TDO);
        OCIType *tdo = nullptr;
        if (ref)
            KrvOCITypeByRef(m_socket->environmentHandler(), m_socket->errorHandler(), ref,
                            OCI_DURATION_SESSION, OCI_TYPEGET_HEADER, &tdo);
        return tdo;
    }

private:
    OracleAPISocket *m_socket;
    OCIDescribe *m_handle = nullptr;
    void *m_param = nullptr;
};

// Inside an object these codes share Oracle's internal number format, so _manuiplateNTYValue hands
// them all to OracleVarnumToText rather than treating the integer codes as C integers.
bool isNumberCode(OCITypeCode code)
{
    switch (code) {
    case OCI_TYPECODE_NUMBER:
    case OCI_TYPECODE_INTEGER:
    case OCI_TYPECODE_FLOAT:
    case OCI_TYPECODE_DECIMAL:
    case OCI_TYPECODE_REAL:
    case OCI_TYPECODE_DOUBLE:
    case OCI_TYPECODE_UNSIGNED16:
    case OCI_TYPECODE_UNSIGNED32:
    case OCI_TYPECODE_SIGNED16:
    case OCI_TYPECODE_SIGNED32:
    case OCI_TYPECODE_SMALLINT:
        return true;
    default:
        return false;
    }
}

// The bytes 0A FF become HEXTORAW('0AFF'); zero bytes give HEXTORAW('').
void appendHex(QByteArray &out, const unsigned char *bytes, size_t n)
{
    out += "HEXTORAW('";
    out += QByteArray(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(n)).toHex().toUpper();
    out += "')";
}

// The enclosing list's last "," becomes its ")"; an empty list is closed as it stands.
void closeList(QByteArray &out)
{
    // Values are written with a comma behind them, so the text "(1,2," ends as "(1,2)", while a
    // bare "(" ends as "()".
    if (out.endsWith(','))
        out[out.size() - 1] = ')';
    else
        out += ')';
}

} // namespace

// Prepares text to stand between single quotes; the caller adds the quotes. Without escape methods
// on the socket only the quote is doubled, so O'Neil becomes O''Neil.
QByteArray OracleDBResult::escaped(const char *bytes, size_t n) const
{
    const std::shared_ptr<SQLEscapeMethods> &methods = m_oracleSocket->sqlEscapeMethods();
    if (!methods)
        return QByteArray(bytes, static_cast<qsizetype>(n)).replace("'", "''");
    // The buffer is first made as long as the escaped text can become, then cut to the length
    // actually written.
    QByteArray out(static_cast<qsizetype>(methods->maxOutputLengthOfInputLengthOfEscXStr(n)), '\0');
    out.truncate(static_cast<qsizetype>(methods->EscCStrLengthTo(bytes, n, out.data())));
    return out;
}

// Finds the type an instance really has, which can be a subtype of the column's declared type with
// further attributes. OCI writes the type's reference into a REF object made for the purpose, and
// that reference is resolved to a descriptor. When a step fails, the declared type passed as
// fallback is used.
OCIType *OracleDBResult::_tdoOfObject(void *instance, OCIType *fallback)
{
    OCIEnv *env = m_oracleSocket->environmentHandler();
    OCIError *err = m_oracleSocket->errorHandler();
    void *ref = nullptr;
    OCIType *tdo = nullptr;
    if (KrvOCIObjectNew(env, err, m_oracleSocket->serviceContextHandler(), OCI_TYPECODE_REF, nullptr, nullptr,
                        OCI_DURATION_SESSION, 1, &ref) != OCI_SUCCESS)
        return fallback;
    if (KrvOCIObjectGetTypeRef(env, err, instance, static_cast<OCIRef *>(ref)) == OCI_SUCCESS)
        KrvOCITypeByRef(env, err, static_cast<OCIRef *>(ref), OCI_DURATION_SESSION, OCI_TYPEGET_HEADER, &tdo);
    // The REF was needed only for the lookup. The descriptor found through it has session duration
    // and stays usable after this.
    KrvOCIObjectFree(env, err, ref, OCI_OBJECTFREE_FORCE);
    return tdo ? tdo : fallback;
}

// Writes one instance as its quoted type name and, for objects, collections and XMLTYPE, its
// content in parentheses. It and _manuiplateNTYValue call each other for nested values, so an
// object in a collection gives "S"."LIST"("S"."ITEM"(1,'a'),"S"."ITEM"(2,'b')). No comma follows
// the text here; the caller adds it when the value stands in a list.
void OracleDBResult::appendNTY(QByteArray &out, void *instance, OCIType *tdo, OCITypeCode code,
                               void *nullStruct)
{
    OCIEnv *env = m_oracleSocket->environmentHandler();
    OCIError *err = m_oracleSocket->errorHandler();
    TypeDescribe type(m_oracleSocket, tdo);
    const QByteArray schema = type.text(OCI_ATTR_SCHEMA_NAME), name = type.text(OCI_ATTR_NAME);
    out += '"' + schema + "\".\"" + name + '"';
    const bool xml = schema == "SYS" && name == "XMLTYPE";
    // XMLTYPE is recognised by schema and name, whatever code it comes with. Any other opaque type
    // has no attributes to list and is left as its bare name.
    if (code == OCI_TYPECODE_OPAQUE || xml) {
        if (!xml)
            return;
        xmlctx *context =
            KrvOCIXmlDbInitXmlCtx(env, m_oracleSocket->serviceContextHandler(), err, nullptr, 0);
        QByteArray text;
        // A failed save is tried again with a larger buffer, until one succeeds or a size above 2
        // GiB has failed too. Without an XML context the loop does not run, the text stays empty
        // and only the type name is written.
        for (size_t size = kXmlStep; context; size += kXmlStep) {
            text.resize(static_cast<qsizetype>(size));
            xmlerr failed = 0;
            const oraub8 written = KrvXmlSaveDom(context, &failed, static_cast<xmlnode *>(instance), "buffer",
                                                 text.data(), "buffer_length", size, nullptr);
            if (!failed) {
                text.truncate(static_cast<qsizetype>(written));
                break;
            }
            if (size > (size_t(1) << 31)) {
                text.clear();
                break;
            }
        }
        if (context)
            KrvOCIXmlDbFreeXmlCtx(context);
        if (!text.isEmpty())
            out += "('" + escaped(text.constData(), static_cast<size_t>(text.size())) + "')";
        return;
    }
    if (code == OCI_TYPECODE_NAMEDCOLLECTION) {
        out += '(';
        void *element = type.number<void *>(OCI_ATTR_COLLECTION_ELEMENT);
        // The element's code and type are read once from the collection's describe, because they
        // hold for all its elements.
        const auto elementCode = type.numberOf<OCITypeCode>(element, OCI_ATTR_TYPECODE);
        OCIType *elementType = type.typeOf(element);
        if (type.number<OCITypeCode>(OCI_ATTR_COLLECTION_TYPECODE) == OCI_TYPECODE_TABLE) {
            boolean exists = 0;
            KrvOCITableExists(env, err, static_cast<OCITable *>(instance), 1, &exists);
        }
        OCIIter *iterator = nullptr;
        if (KrvOCIIterCreate(env, err, static_cast<OCIColl *>(instance), &iterator) == OCI_SUCCESS) {
            boolean end = 0;
            void *value = nullptr, *indicator = nullptr;
            while (KrvOCIIterNext(env, err, iterator, &value, &indicator, &end) == OCI_SUCCESS && !end) {
                // For a scalar element the indicator is a single OCIInd. For an object element it
                // points to the null structure, whose first member is the object's own indicator,
                // so the same read serves both. The pointer is passed on as well, for the nested
                // object's attributes.
                const OCIInd null = indicator ? *static_cast<OCIInd *>(indicator) : OCI_IND_NOTNULL;
                _manuiplateNTYValue(out, value, elementCode, elementType, null, indicator);
            }
            KrvOCIIterDelete(env, err, &iterator);
        }
        closeList(out);
        return;
    }
    if (code != OCI_TYPECODE_OBJECT)
        return; // a reference: its type's name says it all
    const ub2 count = type.number<ub2>(OCI_ATTR_NUM_TYPE_ATTRS);
    // An object without attributes is written as its name, with no empty parentheses.
    if (count == 0)
        return;
    out += '(';
    void *list = type.number<void *>(OCI_ATTR_LIST_TYPE_ATTRS);
    // A caller that has no null structure, as _handleREF does not, passes null. The structure is
    // then taken from the instance, since the attribute reads below get their null state from it.
    if (!nullStruct)
        KrvOCIObjectGetInd(env, err, instance, &nullStruct);
    for (ub4 i = 1; i <= count; ++i) {
        void *attribute = nullptr;
        // Attribute parameters count from 1. One that cannot be had still gets its comma, so the
        // attributes behind it keep their position in the constructor.
        if (KrvOCIParamGet(list, OCI_DTYPE_PARAM, err, &attribute, i) != OCI_SUCCESS) {
            out += ',';
            continue;
        }
        const auto attributeCode = type.numberOf<OCITypeCode>(attribute, OCI_ATTR_TYPECODE);
        const QByteArray attributeName = type.textOf(attribute, OCI_ATTR_NAME);
        const auto *names = reinterpret_cast<const OraText *>(attributeName.constData());
        const auto length = static_cast<ub4>(attributeName.size());
        // An attribute counts as NULL until the read has said otherwise, and a failed read sets it
        // back to NULL.
        OCIInd null = OCI_IND_NULL;
        void *attributeNulls = nullptr, *value = nullptr;
        OCIType *attributeType = nullptr;
        // The path is a single attribute name without indexes. The call also gives the attribute's
        // own null structure and type, which the nested write needs if the attribute is an object
        // itself.
        if (KrvOCIObjectGetAttr(env, err, instance, nullStruct, tdo, &names, &length, 1, nullptr, 0, &null,
                                &attributeNulls, &value, &attributeType) != OCI_SUCCESS)
            null = OCI_IND_NULL;
        // For a collection attribute OCI returns the address of the collection pointer, while
        // appendNTY expects the collection itself.
        if (null != OCI_IND_NULL && attributeCode == OCI_TYPECODE_NAMEDCOLLECTION && value)
            value = *static_cast<void **>(value);
        _manuiplateNTYValue(out, value, attributeCode, attributeType, null, attributeNulls);
    }
    closeList(out);
}

// Writes one attribute or element as a SQL literal or constructor and ends it with a comma, which
// closeList later uses. The value's layout depends on the code: numbers and dates lie in place,
// while strings, raws, timestamps, intervals and LOB locators are reached through one more
// pointer. The SQLT codes can be compared here because OCI defines the matching object type codes
// with the same values.
void OracleDBResult::_manuiplateNTYValue(QByteArray &out, void *value, OCITypeCode code, OCIType *tdo,
                                         OCIInd nullInd, void *nullStruct)
{
    OCIEnv *env = m_oracleSocket->environmentHandler();
    OCIError *err = m_oracleSocket->errorHandler();
    auto quoted = [&](const char *bytes, size_t n) { out += '\'' + escaped(bytes, n) + '\''; };
    auto formatted = [&](const char *function, const QByteArray &text, const char *format) {
        out += function;
        out += "('" + escaped(text.constData(), static_cast<size_t>(text.size())) + "','" +
               escaped(format, strlen(format)) + "')";
    };
    if (nullInd == OCI_IND_NULL || !value) {
        out += "NULL,";
        return;
    }
    if (isNumberCode(code)) {
        char text[kOracleNumberTextMax];
        out.append(text,
                   static_cast<qsizetype>(OracleVarnumToText(static_cast<const uint8_t *>(value), text)));
    } else if (code == OCI_TYPECODE_VARCHAR || code == OCI_TYPECODE_VARCHAR2 || code == OCI_TYPECODE_CHAR) {
        const OCIString *s = *static_cast<OCIString **>(value);
        quoted(reinterpret_cast<const char *>(KrvOCIStringPtr(env, s)), KrvOCIStringSize(env, s));
    } else if (code == SQLT_DAT) {
        char buf[255];
        ub4 size = sizeof buf;
        if (KrvOCIDateToText(err, static_cast<const OCIDate *>(value),
                             reinterpret_cast<const oratext *>(OracleDateFormat),
                             static_cast<ub1>(strlen(OracleDateFormat)), nullptr, 0, &size,
                             reinterpret_cast<oratext *>(buf)) != OCI_SUCCESS)
            size = 0;
        // The format goes into the text along with the date, so the literal does not depend on the
        // session's date format. A failed conversion leaves the first argument empty.
        formatted("TO_DATE", QByteArray(buf, static_cast<qsizetype>(size)), OracleDateFormat);
    } else if (code == SQLT_TIMESTAMP || code == SQLT_TIMESTAMP_LTZ || code == SQLT_TIMESTAMP_TZ) {
        const char *format = OracleAPISocket::DateTimeFormatForType(code);
        char buf[255];
        ub4 size = sizeof buf;
        if (KrvOCIDateTimeToText(env, err, *static_cast<OCIDateTime **>(value),
                                 reinterpret_cast<const OraText *>(format), static_cast<ub1>(strlen(format)),
                                 9, nullptr, 0, &size, reinterpret_cast<OraText *>(buf)) != OCI_SUCCESS)
            size = 0;
        formatted(code == SQLT_TIMESTAMP_TZ ? "TO_TIMESTAMP_TZ" : "TO_TIMESTAMP",
                  QByteArray(buf, static_cast<qsizetype>(size)), format);
    } else if (code == SQLT_INTERVAL_YM || code == SQLT_INTERVAL_DS) {
        // One byte beyond the 40 offered to OCI stays free. Both precisions are 9, for the leading
        // field and for the fractional seconds.
        char buf[41] = {0};
        size_t length = 0;
        if (KrvOCIIntervalToText(env, err, *static_cast<OCIInterval **>(value), 9, 9,
                                 reinterpret_cast<OraText *>(buf), 40, &length) != OCI_SUCCESS)
            length = 0;
        out += code == SQLT_INTERVAL_YM ? "TO_YMINTERVAL('" : "TO_DSINTERVAL('";
        out += QByteArray(buf, static_cast<qsizetype>(length)) + "')";
    } else if (code == SQLT_LVB) {
        const OCIRaw *raw = *static_cast<OCIRaw **>(value);
        appendHex(out, KrvOCIRawPtr(env, raw), KrvOCIRawSize(env, raw));
    } else if (code == SQLT_CLOB || code == SQLT_BLOB || code == SQLT_BFILEE || code == SQLT_CFILEE) {
        // The attribute's locator read like a column's, through a one-row record.
        oracle_fetch_field *nested = oracle_fetch_field_init(1, 1);
        nested->typeCode = nested->defineType = code;
        // The locator is only lent to the record, whose single row is row 0.
        nested->values[0] = *static_cast<OCILobLocator **>(value);
        // A BLOB attribute is read even when BLOB columns are being skipped; the setting is put
        // back afterwards for the remaining columns.
        const bool skipBlob = m_fDoNotFetchBLOB;
        m_fDoNotFetchBLOB = false;
        _handleLOB(nested);
        m_fDoNotFetchBLOB = skipBlob;
        const char *bytes = nested->converted ? nested->converted : "";
        const auto n = static_cast<size_t>(nested->convertedLength);
        if (code == SQLT_CLOB) {
            quoted(bytes, n);
        } else if (code == SQLT_BLOB) {
            // _handleLOB returns a file locator as a 286-byte record: the directory in the first
            // 30 bytes, the file name in the next 255, then a flag for existence. The names are
            // padded with zeros, so strnlen finds their ends.
            appendHex(out, reinterpret_cast<const unsigned char *>(bytes), n);
        } else if (n >= 286) {
            out += "BFILENAME('" + escaped(bytes, strnlen(bytes, 30)) + "','" +
                   escaped(bytes + 30, strnlen(bytes + 30, 255)) + "')";
        }
        // With no value and a define type of 0, oracle_fetch_field_free releases the record's
        // arrays but no descriptor.
        nested->values[0] = nullptr; // the locator belongs to the object
        nested->defineType = 0;
        oracle_fetch_field_free(nested, 1);
    } else if (code == OCI_TYPECODE_OBJECT || code == OCI_TYPECODE_NAMEDCOLLECTION ||
               code == OCI_TYPECODE_OPAQUE) {
        appendNTY(out, value, tdo, code, code == OCI_TYPECODE_OBJECT ? nullStruct : nullptr);
    } else if (code == OCI_TYPECODE_REF) {
        TypeDescribe type(m_oracleSocket, tdo);
        out += '"' + type.text(OCI_ATTR_SCHEMA_NAME) + "\".\"" + type.text(OCI_ATTR_NAME) + '"';
    }
    out += ',';
}

// Converts the current row's object. The first indicator in the null structure is that of the
// object as a whole; if it says NULL, the length becomes TABU_NULL_LENGTH, which the row builder
// checks after the call.
void OracleDBResult::_handleNTY(oracle_fetch_field *f)
{
    const ub4 row = f->currentRow;
    void *instance = f->values[row];
    auto *nulls = static_cast<OCIInd *>(f->nullStructures[row]);
    if (!instance || (nulls && nulls[0] == OCI_IND_NULL)) {
        f->convertedLength = TABU_NULL_LENGTH;
        return;
    }
    OCIType *tdo = f->objectTypeCode == OCI_TYPECODE_OBJECT ? _tdoOfObject(instance, f->typeDescriptor)
                                                            : f->typeDescriptor;
    QByteArray text;
    appendNTY(text, instance, tdo, f->objectTypeCode, nulls);
    KrvOCIObjectFree(m_oracleSocket->environmentHandler(), m_oracleSocket->errorHandler(), instance,
                     OCI_OBJECTFREE_FORCE);
    // The instance has been freed, so its slot must not keep the pointer for the next fetch into
    // this row.
    f->values[row] = nullptr;
    setConverted(f, text.constData(), static_cast<uint64_t>(text.size()));
}

// Shows the object a reference points to, rather than the reference. The object is pinned in the
// object cache while it is written, and its null structure is left for appendNTY to look up. If it
// cannot be pinned, the text stays empty, which is an empty value and not NULL.
void OracleDBResult::_handleREF(oracle_fetch_field *f)
{
    OCIEnv *env = m_oracleSocket->environmentHandler();
    OCIError *err = m_oracleSocket->errorHandler();
    const ub4 row = f->currentRow;
    auto *ref = static_cast<OCIRef *>(f->values[row]);
    if (!ref || f->indicators[row] == OCI_IND_NULL) {
        f->convertedLength = TABU_NULL_LENGTH;
        return;
    }
    QByteArray text;
    void *object = nullptr;
    if (KrvOCIObjectPin(env, err, ref, nullptr, OCI_PIN_ANY, OCI_DURATION_SESSION, OCI_LOCK_NONE, &object) ==
        OCI_SUCCESS) {
        OCIType *tdo = f->objectTypeCode == OCI_TYPECODE_OBJECT ? _tdoOfObject(object, f->typeDescriptor)
                                                                : f->typeDescriptor;
        appendNTY(text, object, tdo, f->objectTypeCode, nullptr);
        KrvOCIObjectUnpin(env, err, object);
    }
    // The reference is released after the unpin, and its slot is cleared as in _handleNTY.
    KrvOCIObjectFree(env, err, ref, OCI_OBJECTFREE_FORCE);
    f->values[row] = nullptr;
    setConverted(f, text.constData(), static_cast<uint64_t>(text.size()));
}

// Gives 0 when the type is null or cannot be described.
OCITypeCode OracleDBResult::objectTypeCodeOf(OCIType *tdo)
{
    TypeDescribe type(m_oracleSocket, tdo);
    return type.number<OCITypeCode>(OCI_ATTR_TYPECODE);
}
