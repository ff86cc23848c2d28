/*
 * Gives the other Oracle sources their vocabulary for talking to the client library: integer
 * aliases, opaque handle types, numeric constants and a macro table of entry points.
 * OracleBindMemory shows the usual path: a handle or descriptor is allocated under a type
 * constant, passed to calls whose sword result is compared with the result codes, and freed under
 * the same type constant. Several constant families reuse the same numbers, so a constant means
 * something only in the parameter it was made for. Because the library is resolved at run time, a
 * width, value or parameter that differs from its binary interface compiles cleanly and shows up
 * only as wrong behaviour.
 */
#pragma once

// Declarations of the Oracle client library (OCI) interface as the program uses it: types, numeric
// constants and the entry points with the library's own signatures and values. The program never links
// against the library; the loader resolves the entry points listed in KRV_OCI_ENTRY_POINTS at run time.
// The stand-in library in standins/oci implements exactly these declarations.

#include <cstddef>
#include <cstdint>

extern "C" {

// These widths are part of the binary interface, since the library reads and writes through
// pointers to them. Passing a ub4 where a ub2 is filled in leaves two bytes unset; the reverse
// lets the library write past the variable.
typedef unsigned char ub1;
// Spelled signed because the signedness of plain char depends on the platform.
typedef signed char sb1;
typedef unsigned short ub2;
typedef signed short sb2;
typedef unsigned int ub4;
typedef signed int sb4;
// Taken from the fixed-width types because long has 32 bits on 64-bit Windows. LOB amounts and
// offsets use it, while OCILobGetLength still reports through a ub4.
typedef uint64_t oraub8;
typedef int64_t orasb8;
// Signed, because the failure codes OCI_ERROR and OCI_INVALID_HANDLE are negative.
typedef int sword;
// Four bytes wide, unlike a C++ bool. OCILobFileExists, OCITableExists and OCIIterNext write
// through a pointer to it, so the variable handed to them must have this type: a one-byte bool
// would be overrun by three bytes.
typedef int boolean;
// Text is unsigned here, so char data needs a reinterpret_cast at the call. Where the length
// travels in a parameter of its own, it counts bytes, not characters.
typedef unsigned char OraText;
typedef unsigned char oratext;
typedef ub2 OCITypeCode;
typedef ub2 OCIDuration;
// Signed for the same reason as the bind and define indicators: null is -1.
typedef sb2 OCIInd;

// The handle types stay incomplete, so the program can hold pointers to them but cannot create,
// copy or measure one. Their distinct tags let the compiler reject an OCIError passed as an
// OCISvcCtx. That check is lost where an entry point takes void *, as OCIHandleFree and OCIAttrGet
// do; there the type constant beside the pointer has to match the real handle.
typedef struct OCIEnv OCIEnv;
typedef struct OCIError OCIError;
typedef struct OCISvcCtx OCISvcCtx;
typedef struct OCIStmt OCIStmt;
typedef struct OCIBind OCIBind;
typedef struct OCIDefine OCIDefine;
typedef struct OCIDescribe OCIDescribe;
typedef struct OCIServer OCIServer;
typedef struct OCISession OCISession;
typedef struct OCIParam OCIParam;
typedef struct OCISnapshot OCISnapshot;
// Serves both internal LOBs and external files. Which of the two a locator can hold is settled by
// the descriptor type it is allocated with, OCI_DTYPE_LOB or OCI_DTYPE_FILE, not by its C type.
typedef struct OCILobLocator OCILobLocator;
// One C type for the three timestamp kinds. The compiler cannot tell them apart, so the
// OCI_DTYPE_TIMESTAMP constant used to allocate the descriptor must fit the SQLT_TIMESTAMP type
// used to bind or define it.
typedef struct OCIDateTime OCIDateTime;
typedef struct OCIInterval OCIInterval;
typedef struct OCIType OCIType;
typedef struct OCIRef OCIRef;
typedef struct OCIString OCIString;
typedef struct OCIRaw OCIRaw;
typedef struct OCIColl OCIColl;
// An alias, not a new type, so a nested table pointer goes to OCIIterCreate without a cast.
typedef OCIColl OCITable;
typedef struct OCIIter OCIIter;
typedef struct OCIComplexObject OCIComplexObject;
typedef struct xmlctx xmlctx;
typedef struct xmlnode xmlnode;
typedef int xmlerr;

// One name and value pair. OCIXmlDbInitXmlCtx takes an array of these with the count in
// num_params.
typedef struct ocixmldbparam
{
    int name_ocixmldbparam;
    // Untyped, so what it must point to depends on the name beside it and the compiler cannot
    // check the pairing.
    void *value_ocixmldbparam;
} ocixmldbparam;

// The numbers cross the library boundary as they are and skip 2, so they are written out and must
// not be renumbered.
typedef enum OCIPinOpt {
    OCI_PIN_DEFAULT = 1,
    OCI_PIN_ANY = 3,
    OCI_PIN_RECENT = 4,
    OCI_PIN_LATEST = 5
} OCIPinOpt;
typedef enum OCILockOpt { OCI_LOCK_NONE = 1, OCI_LOCK_X = 2, OCI_LOCK_X_NOWAIT = 3 } OCILockOpt;
// Chooses how much of a type OCITypeByRef loads: the header alone, or its attributes and methods
// as well.
typedef enum OCITypeGetOpt { OCI_TYPEGET_HEADER = 0, OCI_TYPEGET_ALL = 1 } OCITypeGetOpt;

// The library's date value: year, month, day and time of day.
typedef struct OCITime
{
    ub1 OCITimeHH;
    ub1 OCITimeMI;
    ub1 OCITimeSS;
} OCITime;

// The members take 2 + 1 + 1 + 3 = 7 bytes, but the sb2 forces an alignment of two, so sizeof is
// 8. Arrays bound as SQLT_ODT therefore step by 8, not 7. There is no room for fractional seconds
// or a time zone; values that carry them need an OCIDateTime descriptor.
typedef struct OCIDate
{
    // Signed, because Oracle dates reach back before year 1 and such years are negative.
    sb2 OCIDateYYYY;
    ub1 OCIDateMM;
    ub1 OCIDateDD;
    // The member has the same name as the OCIDateTime descriptor type. Inside this struct the name
    // means the member; elsewhere it still means the type.
    OCITime OCIDateTime;
} OCIDate;

// The length comes by value because the library says how many bytes it has put into bufp. The
// write callback below gets a pointer instead, since there the program reports how many it
// supplied. Both types are declared inside extern "C", so functions passed for them should have C
// linkage too.
typedef sb4 (*OCICallbackLobRead2)(void *ctxp, const void *bufp, oraub8 lenp, ub1 piecep,
                                   void **changed_bufpp, oraub8 *changed_lenp);
typedef sb4 (*OCICallbackLobWrite2)(void *ctxp, void *bufp, oraub8 *lenp, ub1 *piece, void **changed_bufpp,
                                    oraub8 *changed_lenp);

} // extern "C"

// Result codes.
constexpr sword OCI_SUCCESS = 0;
// The call did its work and left a warning on the error handle. A plain comparison with
// OCI_SUCCESS, as OracleBindMemory makes, takes this code as not succeeded.
constexpr sword OCI_SUCCESS_WITH_INFO = 1;
// Not a failure: the library waits for the next piece of a value. The caller asks which one with
// OCIStmtGetPieceInfo, supplies a buffer with OCIStmtSetPieceInfo and repeats the execute or
// fetch.
constexpr sword OCI_NEED_DATA = 99;
// The end of the rows, yet the same fetch may have delivered some. With 250 rows fetched 100 at a
// time, the third call returns this code and OCI_ATTR_ROWS_FETCHED says 50; stopping on the code
// alone would lose them.
constexpr sword OCI_NO_DATA = 100;
// The number and text of the error are read from the error handle with OCIErrorGet, before another
// call on that handle replaces them.
constexpr sword OCI_ERROR = -1;
constexpr sword OCI_INVALID_HANDLE = -2;

// Modes.
constexpr ub4 OCI_DEFAULT = 0x00000000;
// Needed when several threads use the environment, as when a break arrives from another thread
// while a statement runs. Environment modes are combined with a bitwise or: with OCI_OBJECT the
// result is 0x3.
constexpr ub4 OCI_THREADED = 0x00000001;
constexpr ub4 OCI_OBJECT = 0x00000002;
// Makes OCIStmtExecute describe the select list of a query without running it.
constexpr ub4 OCI_DESCRIBE_ONLY = 0x00000010;
// Commits as part of the execute itself, so no separate commit call is needed after a change.
constexpr ub4 OCI_COMMIT_ON_SUCCESS = 0x00000020;
// Lets an array execute go on past failing rows instead of stopping at the first. The failures are
// then counted by OCI_ATTR_NUM_DML_ERRORS and located by OCI_ATTR_DML_ROW_OFFSET.
constexpr ub4 OCI_BATCH_ERRORS = 0x00000080;
// Has the same value as OCI_OBJECT and OCI_DYNAMIC_FETCH, but belongs to OCISessionBegin.
constexpr ub4 OCI_SYSDBA = 0x00000002;
constexpr ub4 OCI_SYSOPER = 0x00000004;
// With this mode OCIPasswordChange also establishes the user session. That is what makes an
// expired password changeable, since the ordinary session begin is refused.
constexpr ub4 OCI_AUTH = 0x00000008;
// Privileges of OCIPasswordChange: bits of its own, not the session-begin modes above.
constexpr ub4 OCI_CPW_SYSDBA = 0x00000010;
// A privileged login has to be translated, not passed on: SYSOPER is 0x4 for the session begin and
// 0x20 here, and SYSDBA goes from 0x2 to 0x10.
constexpr ub4 OCI_CPW_SYSOPER = 0x00000020;
// Logs in with the user name and password set on the session handle beforehand; OCI_CRED_EXT
// relies on external credentials instead.
constexpr ub4 OCI_CRED_RDBMS = 1;
constexpr ub4 OCI_CRED_EXT = 2;
constexpr ub4 OCI_NTV_SYNTAX = 1;
// Defines a column without a fixed buffer, so its value arrives during the fetch, either through a
// callback or piece by piece with OCI_NEED_DATA.
constexpr ub4 OCI_DYNAMIC_FETCH = 0x00000002;
constexpr ub2 OCI_FETCH_NEXT = 0x00000002;
// Frees the object even if it is still pinned.
constexpr ub2 OCI_OBJECTFREE_FORCE = 0x0001;

// Handle types.
constexpr ub4 OCI_HTYPE_ENV = 1;
constexpr ub4 OCI_HTYPE_ERROR = 2;
constexpr ub4 OCI_HTYPE_SVCCTX = 3;
constexpr ub4 OCI_HTYPE_STMT = 4;
// Bind and define handles come back through the out parameter of OCIBindByPos and OCIDefineByPos
// and go away with their statement, so they are not freed one by one.
constexpr ub4 OCI_HTYPE_BIND = 5;
constexpr ub4 OCI_HTYPE_DEFINE = 6;
constexpr ub4 OCI_HTYPE_DESCRIBE = 7;
constexpr ub4 OCI_HTYPE_SERVER = 8;
constexpr ub4 OCI_HTYPE_SESSION = 9;

// Descriptor types.
constexpr ub4 OCI_DTYPE_LOB = 50;
// Obtained from OCIParamGet rather than OCIDescriptorAlloc, but still released with
// OCIDescriptorFree.
constexpr ub4 OCI_DTYPE_PARAM = 53;
constexpr ub4 OCI_DTYPE_FILE = 56;
constexpr ub4 OCI_DTYPE_INTERVAL_YM = 62;
constexpr ub4 OCI_DTYPE_INTERVAL_DS = 63;
constexpr ub4 OCI_DTYPE_TIMESTAMP = 68;
constexpr ub4 OCI_DTYPE_TIMESTAMP_TZ = 69;
constexpr ub4 OCI_DTYPE_TIMESTAMP_LTZ = 70;

// Attributes.
constexpr ub4 OCI_ATTR_DATA_SIZE = 1;
// Written as a ub2. OCIAttrGet takes void *, so the variable's width has to be matched to the
// attribute by hand.
constexpr ub4 OCI_ATTR_DATA_TYPE = 2;
constexpr ub4 OCI_ATTR_NAME = 4;
// The width depends on the describe: an sb2 for the select list of a statement, a ub1 for an
// object described with OCIDescribeAny.
constexpr ub4 OCI_ATTR_PRECISION = 5;
// Signed, and may be negative. A scale of -127 with a non-zero precision marks a FLOAT, and with
// precision 0 a NUMBER declared without either.
constexpr ub4 OCI_ATTR_SCALE = 6;
// Shares 6 with OCI_ATTR_SCALE, as 7 and 9 are shared further down. The handle or descriptor type
// passed along decides which meaning applies, so a wrong one can yield a plausible but unrelated
// value.
constexpr ub4 OCI_ATTR_SERVER = 6;
constexpr ub4 OCI_ATTR_IS_NULL = 7;
constexpr ub4 OCI_ATTR_SESSION = 7;
constexpr ub4 OCI_ATTR_TYPE_NAME = 8;
constexpr ub4 OCI_ATTR_SCHEMA_NAME = 9;
// Counts rows over the whole life of the statement's execution; for a query it is the running
// total fetched so far, whereas OCI_ATTR_ROWS_FETCHED covers only the last fetch.
constexpr ub4 OCI_ATTR_ROW_COUNT = 9;
constexpr ub4 OCI_ATTR_PARAM_COUNT = 18;
// Name and password are set on the session handle and must be in place before OCISessionBegin.
constexpr ub4 OCI_ATTR_USERNAME = 22;
constexpr ub4 OCI_ATTR_PASSWORD = 23;
// Available once the text is prepared, and needed before the execute: a query may pass 0
// iterations, while other statements need at least 1.
constexpr ub4 OCI_ATTR_STMT_TYPE = 24;
constexpr ub4 OCI_ATTR_NUM_DML_ERRORS = 73;
// Zero-based position in the bound array, read from the error record of one failed row. If the
// third of five rows fails, the offset is 2.
constexpr ub4 OCI_ATTR_DML_ROW_OFFSET = 74;
constexpr ub4 OCI_ATTR_CHARSET_ID = 31;
// Tells national character columns from ordinary ones; a define or bind of such a column needs
// SQLCS_NCHAR here to avoid a detour through the database character set.
constexpr ub4 OCI_ATTR_CHARSET_FORM = 32;
constexpr ub4 OCI_ATTR_REF_TDO = 110;
constexpr ub4 OCI_ATTR_PARAM = 124;
constexpr ub4 OCI_ATTR_ROWS_FETCHED = 197;
constexpr ub4 OCI_ATTR_TYPECODE = 216;
// Separates VARRAY from nested table once OCI_ATTR_TYPECODE has said OCI_TYPECODE_NAMEDCOLLECTION.
constexpr ub4 OCI_ATTR_COLLECTION_TYPECODE = 217;
constexpr ub4 OCI_ATTR_COLLECTION_ELEMENT = 227;
constexpr ub4 OCI_ATTR_NUM_TYPE_ATTRS = 228;
constexpr ub4 OCI_ATTR_LIST_TYPE_ATTRS = 229;
constexpr ub4 OCI_ATTR_CHAR_USED = 285;
// The length in characters, while OCI_ATTR_DATA_SIZE counts bytes. A VARCHAR2(10 CHAR) column in
// an AL32UTF8 database reports 10 here and 40 there; OCI_ATTR_CHAR_USED tells which one the column
// was declared with.
constexpr ub4 OCI_ATTR_CHAR_SIZE = 286;

// Statement types (OCI_ATTR_STMT_TYPE).
constexpr ub2 OCI_STMT_SELECT = 1;
constexpr ub2 OCI_STMT_UPDATE = 2;
constexpr ub2 OCI_STMT_DELETE = 3;
constexpr ub2 OCI_STMT_INSERT = 4;
constexpr ub2 OCI_STMT_CREATE = 5;
constexpr ub2 OCI_STMT_DROP = 6;
constexpr ub2 OCI_STMT_ALTER = 7;
// BEGIN and DECLARE are both PL/SQL blocks, told apart by their first keyword, so code that
// singles out blocks has to test for the two.
constexpr ub2 OCI_STMT_BEGIN = 8;
constexpr ub2 OCI_STMT_DECLARE = 9;
constexpr ub2 OCI_STMT_CALL = 10;

// Pieces and directions of piecewise operations.
constexpr ub1 OCI_ONE_PIECE = 0;
// A value sent in parts starts with FIRST, goes on with NEXT and must finish with LAST; a value
// that fits one buffer uses OCI_ONE_PIECE.
constexpr ub1 OCI_FIRST_PIECE = 1;
constexpr ub1 OCI_NEXT_PIECE = 2;
constexpr ub1 OCI_LAST_PIECE = 3;
// OCIStmtGetPieceInfo reports these directions: IN means the library wants data for a bind, OUT
// that it has data for a define.
constexpr ub1 OCI_PARAM_IN = 0x01;
constexpr ub1 OCI_PARAM_OUT = 0x02;

// Large objects and files.
constexpr ub1 OCI_TEMP_BLOB = 1;
constexpr ub1 OCI_TEMP_CLOB = 2;
constexpr ub1 OCI_LOB_READONLY = 1;
constexpr ub1 OCI_LOB_READWRITE = 2;
constexpr ub1 OCI_FILE_READONLY = 1;
constexpr ub4 OCI_LOB_BUFFER_FREE = 1;
constexpr ub4 OCI_LOB_BUFFER_NOFREE = 2;
// A temporary LOB created with this duration lives until the session ends. Freeing only its
// locator would leave its storage taken, hence the separate OCILobFreeTemporary pass in
// OracleBindMemory.
constexpr OCIDuration OCI_DURATION_SESSION = 10;

// Character sets and forms.
// "UTF8" is CESU-8: a character above U+FFFF travels as two 3-byte surrogates. "AL32UTF8" is standard
// UTF-8, the form the program encodes and decodes.
constexpr ub2 OCI_UTF8_CHARSET_ID = 871;
// A character takes up to four bytes in this set, so a buffer for 10 characters needs 40 bytes.
// U+1F600, for example, is the four bytes F0 9F 98 80.
constexpr ub2 OCI_AL32UTF8_CHARSET_ID = 873;
constexpr ub1 SQLCS_IMPLICIT = 1;
constexpr ub1 SQLCS_NCHAR = 2;

// Describe.
constexpr ub1 OCI_OTYPE_PTR = 3;
// Used with OCI_OTYPE_PTR, where the object passed to OCIDescribeAny is a type descriptor pointer
// rather than a name.
constexpr ub1 OCI_PTYPE_TYPE = 6;

// Indicators.
constexpr sb2 OCI_IND_NOTNULL = 0;
// On output an indicator can hold other values too: a positive one is the original length of a
// truncated value, and -2 means truncated with a length too large for an sb2. Only -1 is null.
constexpr sb2 OCI_IND_NULL = -1;

// External data types.
constexpr ub2 SQLT_CHR = 1;
constexpr ub2 SQLT_NUM = 2;
// Does not fix a width: the value size given to the bind or define says whether the integer has 1,
// 2, 4 or 8 bytes.
constexpr ub2 SQLT_INT = 3;
constexpr ub2 SQLT_FLT = 4;
// Ends at a zero byte, so text with an embedded zero is cut short. SQLT_CHR takes its length from
// the call instead.
constexpr ub2 SQLT_STR = 5;
constexpr ub2 SQLT_VNU = 6;
constexpr ub2 SQLT_PDN = 7;
constexpr ub2 SQLT_LNG = 8;
constexpr ub2 SQLT_VCS = 9;
// The seven-byte form, not the OCIDate struct. Century and year are stored plus 100 and the time
// parts plus 1, so 2024 begins with the bytes 120 and 124 and midnight is 1, 1, 1.
constexpr ub2 SQLT_DAT = 12;
constexpr ub2 SQLT_VBI = 15;
// A native float in program memory; SQLT_IBFLOAT is the type of the BINARY_FLOAT column. The
// double pair works the same way.
constexpr ub2 SQLT_BFLOAT = 21;
constexpr ub2 SQLT_BDOUBLE = 22;
constexpr ub2 SQLT_BIN = 23;
constexpr ub2 SQLT_LBI = 24;
constexpr ub2 SQLT_UIN = 68;
// The data is preceded by a four-byte length, which the buffer must have room for.
constexpr ub2 SQLT_LVB = 95;
// Compares with blank padding, unlike SQLT_CHR, so it matters when a bind is matched against a
// CHAR column.
constexpr ub2 SQLT_AFC = 96;
constexpr ub2 SQLT_IBFLOAT = 100;
constexpr ub2 SQLT_IBDOUBLE = 101;
constexpr ub2 SQLT_CUR = 102;
constexpr ub2 SQLT_RDD = 104;
// Needs a second step after OCIDefineByPos: OCIDefineObject supplies the type and the places for
// the object and null-structure pointers.
constexpr ub2 SQLT_NTY = 108;
constexpr ub2 SQLT_REF = 110;
constexpr ub2 SQLT_CLOB = 112;
constexpr ub2 SQLT_BLOB = 113;
constexpr ub2 SQLT_BFILEE = 114;
constexpr ub2 SQLT_CFILEE = 115;
// The value is a statement handle, from which the nested rows are then fetched.
constexpr ub2 SQLT_RSET = 116;
constexpr ub2 SQLT_NCO = 122;
// Exchanges the OCIDate struct directly, with plain year and time values instead of the offset
// bytes of SQLT_DAT.
constexpr ub2 SQLT_ODT = 156;
constexpr ub2 SQLT_DATE = 184;
constexpr ub2 SQLT_TIMESTAMP = 187;
constexpr ub2 SQLT_TIMESTAMP_TZ = 188;
constexpr ub2 SQLT_INTERVAL_YM = 189;
constexpr ub2 SQLT_INTERVAL_DS = 190;
// Lies outside the run of the other timestamp codes, so a range test from SQLT_TIMESTAMP to
// SQLT_TIMESTAMP_TZ misses it.
constexpr ub2 SQLT_TIMESTAMP_LTZ = 232;

// Type codes of object attributes and collections.
constexpr OCITypeCode OCI_TYPECODE_VARCHAR = SQLT_CHR;
constexpr OCITypeCode OCI_TYPECODE_NUMBER = SQLT_NUM;
constexpr OCITypeCode OCI_TYPECODE_INTEGER = SQLT_INT;
constexpr OCITypeCode OCI_TYPECODE_FLOAT = SQLT_FLT;
constexpr OCITypeCode OCI_TYPECODE_DECIMAL = SQLT_PDN;
constexpr OCITypeCode OCI_TYPECODE_VARCHAR2 = SQLT_VCS;
constexpr OCITypeCode OCI_TYPECODE_DATE = SQLT_DAT;
// The same number as SQLT_BFLOAT, as 22 is that of SQLT_BDOUBLE. An attribute's type code is
// therefore not to be read as an external type: REAL and DOUBLE attributes are held as OCINumber.
constexpr OCITypeCode OCI_TYPECODE_REAL = 21;
constexpr OCITypeCode OCI_TYPECODE_DOUBLE = 22;
constexpr OCITypeCode OCI_TYPECODE_UNSIGNED16 = 25;
constexpr OCITypeCode OCI_TYPECODE_UNSIGNED32 = 26;
constexpr OCITypeCode OCI_TYPECODE_SIGNED16 = 28;
constexpr OCITypeCode OCI_TYPECODE_SIGNED32 = 29;
constexpr OCITypeCode OCI_TYPECODE_RAW = SQLT_LVB;
constexpr OCITypeCode OCI_TYPECODE_CHAR = SQLT_AFC;
constexpr OCITypeCode OCI_TYPECODE_SMALLINT = 246;
constexpr OCITypeCode OCI_TYPECODE_OPAQUE = 58;
constexpr OCITypeCode OCI_TYPECODE_OBJECT = 108;
constexpr OCITypeCode OCI_TYPECODE_REF = 110;
// Stands for both collection kinds; OCI_TYPECODE_VARRAY and OCI_TYPECODE_TABLE appear only as the
// collection's own code.
constexpr OCITypeCode OCI_TYPECODE_NAMEDCOLLECTION = 122;
constexpr OCITypeCode OCI_TYPECODE_VARRAY = 247;
constexpr OCITypeCode OCI_TYPECODE_TABLE = 248;

// Every entry point the program resolves, in the order of the loader's table:
// X(return type, name, parameter list).
#define KRV_OCI_ENTRY_POINTS(X)                                                                              \
    X(sword, OCIEnvNlsCreate,                                                                                \
      (OCIEnv * *envp, ub4 mode, void *ctxp, void *(*malocfp)(void *, size_t),                               \
       void *(*ralocfp)(void *, void *, size_t), void (*mfreefp)(void *, void *), size_t xtramem_sz,         \
       void **usrmempp, ub2 charset, ub2 ncharset))                                                          \
    X(sword, OCIHandleAlloc,                                                                                 \
      (const void *parenth, void **hndlpp, ub4 type, size_t xtramem_sz, void **usrmempp))                    \
    X(sword, OCIHandleFree, (void *hndlp, ub4 type))                                                         \
    X(sword, OCIDescriptorAlloc,                                                                             \
      (const void *parenth, void **descpp, ub4 type, size_t xtramem_sz, void **usrmempp))                    \
    X(sword, OCIDescriptorFree, (void *descp, ub4 type))                                                     \
    X(sword, OCIServerAttach,                                                                                \
      (OCIServer * srvhp, OCIError * errhp, const OraText *dblink, sb4 dblink_len, ub4 mode))                \
    X(sword, OCIServerDetach, (OCIServer * srvhp, OCIError * errhp, ub4 mode))                               \
    X(sword, OCISessionBegin,                                                                                \
      (OCISvcCtx * svchp, OCIError * errhp, OCISession * usrhp, ub4 credt, ub4 mode))                        \
    X(sword, OCISessionEnd, (OCISvcCtx * svchp, OCIError * errhp, OCISession * usrhp, ub4 mode))             \
    X(sword, OCIStmtPrepare,                                                                                 \
      (OCIStmt * stmtp, OCIError * errhp, const OraText *stmt, ub4 stmt_len, ub4 language, ub4 mode))        \
    X(sword, OCIBindByPos,                                                                                   \
      (OCIStmt * stmtp, OCIBind * *bindp, OCIError * errhp, ub4 position, void *valuep, sb4 value_sz,        \
       ub2 dty, void *indp, ub2 *alenp, ub2 *rcodep, ub4 maxarr_len, ub4 *curelep, ub4 mode))                \
    X(sword, OCIStmtExecute,                                                                                 \
      (OCISvcCtx * svchp, OCIStmt * stmtp, OCIError * errhp, ub4 iters, ub4 rowoff,                          \
       const OCISnapshot *snap_in, OCISnapshot *snap_out, ub4 mode))                                         \
    X(sword, OCIDefineByPos,                                                                                 \
      (OCIStmt * stmtp, OCIDefine * *defnp, OCIError * errhp, ub4 position, void *valuep, sb4 value_sz,      \
       ub2 dty, void *indp, ub2 *rlenp, ub2 *rcodep, ub4 mode))                                              \
    X(sword, OCIDefineArrayOfStruct,                                                                         \
      (OCIDefine * defnp, OCIError * errhp, ub4 pvskip, ub4 indskip, ub4 rlskip, ub4 rcskip))                \
    X(sword, OCIDefineObject,                                                                                \
      (OCIDefine * defnp, OCIError * errhp, const OCIType *type, void **pgvpp, ub4 *pvszsp, void **indpp,    \
       ub4 *indszp))                                                                                         \
    X(sword, OCIStmtGetPieceInfo,                                                                            \
      (OCIStmt * stmtp, OCIError * errhp, void **hndlpp, ub4 *typep, ub1 *in_outp, ub4 *iterp, ub4 *idxp,    \
       ub1 *piecep))                                                                                         \
    X(sword, OCIStmtSetPieceInfo,                                                                            \
      (void *hndlp, ub4 type, OCIError *errhp, const void *bufp, ub4 *alenp, ub1 piece, const void *indp,    \
       ub2 *rcodep))                                                                                         \
    X(sword, OCIStmtFetch2,                                                                                  \
      (OCIStmt * stmtp, OCIError * errhp, ub4 nrows, ub2 orientation, sb4 scrollOffset, ub4 mode))           \
    X(sword, OCIAttrSet,                                                                                     \
      (void *trgthndlp, ub4 trghndltyp, void *attributep, ub4 size, ub4 attrtype, OCIError *errhp))          \
    X(sword, OCIAttrGet,                                                                                     \
      (const void *trgthndlp, ub4 trghndltyp, void *attributep, ub4 *sizep, ub4 attrtype, OCIError *errhp))  \
    X(sword, OCIDescribeAny,                                                                                 \
      (OCISvcCtx * svchp, OCIError * errhp, void *objptr, ub4 objnm_len, ub1 objptr_typ, ub1 info_level,     \
       ub1 objtyp, OCIDescribe *dschp))                                                                      \
    X(sword, OCIParamGet, (const void *hndlp, ub4 htype, OCIError *errhp, void **parmdpp, ub4 pos))          \
    X(sword, OCINlsCharSetIdToName, (void *envhp, oratext *buf, size_t buflen, ub2 id))                      \
    X(sword, OCIErrorGet,                                                                                    \
      (void *hndlp, ub4 recordno, OraText *sqlstate, sb4 *errcodep, OraText *bufp, ub4 bufsiz, ub4 type))    \
    X(sword, OCIPing, (OCISvcCtx * svchp, OCIError * errhp, ub4 mode))                                       \
    X(sword, OCIServerVersion, (void *hndlp, OCIError *errhp, OraText *bufp, ub4 bufsz, ub1 hndltype))       \
    X(void, OCIClientVersion,                                                                                \
      (sword * major_version, sword * minor_version, sword * update_num, sword * patch_num,                  \
       sword * port_update_num))                                                                             \
    X(sword, OCIPasswordChange,                                                                              \
      (OCISvcCtx * svchp, OCIError * errhp, const OraText *user_name, ub4 usernm_len,                        \
       const OraText *opasswd, ub4 opasswd_len, const OraText *npasswd, ub4 npasswd_len, ub4 mode))          \
    X(sword, OCIBreak, (void *hndlp, OCIError *errhp))                                                       \
    X(sword, OCILobCreateTemporary,                                                                          \
      (OCISvcCtx * svchp, OCIError * errhp, OCILobLocator * locp, ub2 csid, ub1 csfrm, ub1 lobtype,          \
       boolean cache, OCIDuration duration))                                                                 \
    X(sword, OCILobOpen, (OCISvcCtx * svchp, OCIError * errhp, OCILobLocator * locp, ub1 mode))              \
    X(sword, OCILobClose, (OCISvcCtx * svchp, OCIError * errhp, OCILobLocator * locp))                       \
    X(sword, OCILobCharSetId, (OCIEnv * envhp, OCIError * errhp, const OCILobLocator *locp, ub2 *csid))      \
    X(sword, OCILobCharSetForm, (OCIEnv * envhp, OCIError * errhp, const OCILobLocator *locp, ub1 *csfrm))   \
    X(sword, OCILobGetLength, (OCISvcCtx * svchp, OCIError * errhp, OCILobLocator * locp, ub4 * lenp))       \
    X(sword, OCILobRead2,                                                                                    \
      (OCISvcCtx * svchp, OCIError * errhp, OCILobLocator * locp, oraub8 * byte_amtp, oraub8 * char_amtp,    \
       oraub8 offset, void *bufp, oraub8 bufl, ub1 piece, void *ctxp, OCICallbackLobRead2 cbfp, ub2 csid,    \
       ub1 csfrm))                                                                                           \
    X(sword, OCILobWrite2,                                                                                   \
      (OCISvcCtx * svchp, OCIError * errhp, OCILobLocator * locp, oraub8 * byte_amtp, oraub8 * char_amtp,    \
       oraub8 offset, void *bufp, oraub8 buflen, ub1 piece, void *ctxp, OCICallbackLobWrite2 cbfp, ub2 csid, \
       ub1 csfrm))                                                                                           \
    X(sword, OCILobFlushBuffer, (OCISvcCtx * svchp, OCIError * errhp, OCILobLocator * locp, ub4 flag))       \
    X(sword, OCILobFreeTemporary, (OCISvcCtx * svchp, OCIError * errhp, OCILobLocator * locp))               \
    X(sword, OCILobFileSetName,                                                                              \
      (OCIEnv * envhp, OCIError * errhp, OCILobLocator * *filepp, const OraText *dir_alias, ub2 d_length,    \
       const OraText *filename, ub2 f_length))                                                               \
    X(sword, OCILobFileGetName,                                                                              \
      (OCIEnv * envhp, OCIError * errhp, const OCILobLocator *filep, OraText *dir_alias, ub2 *d_length,      \
       OraText *filename, ub2 *f_length))                                                                    \
    X(sword, OCILobFileOpen, (OCISvcCtx * svchp, OCIError * errhp, OCILobLocator * filep, ub1 mode))         \
    X(sword, OCILobFileClose, (OCISvcCtx * svchp, OCIError * errhp, OCILobLocator * filep))                  \
    X(sword, OCILobFileExists, (OCISvcCtx * svchp, OCIError * errhp, OCILobLocator * filep, boolean * flag)) \
    X(sword, OCIDateFromText,                                                                                \
      (OCIError * err, const oratext *date_str, ub4 d_str_length, const oratext *fmt, ub1 fmt_length,        \
       const oratext *lang_name, ub4 lang_length, OCIDate *date))                                            \
    X(sword, OCIDateToText,                                                                                  \
      (OCIError * err, const OCIDate *date, const oratext *fmt, ub1 fmt_length, const oratext *lang_name,    \
       ub4 lang_length, ub4 *buf_size, oratext *buf))                                                        \
    X(sword, OCIDateTimeFromText,                                                                            \
      (void *hndl, OCIError *err, const OraText *date_str, size_t dstr_length, const OraText *fmt,           \
       ub1 fmt_length, const OraText *lang_name, size_t lang_length, OCIDateTime *datetime))                 \
    X(sword, OCIDateTimeToText,                                                                              \
      (void *hndl, OCIError *err, const OCIDateTime *date, const OraText *fmt, ub1 fmt_length, ub1 fsprec,   \
       const OraText *lang_name, size_t lang_length, ub4 *buf_size, OraText *buf))                           \
    X(sword, OCIDateTimeConstruct,                                                                           \
      (void *hndl, OCIError *err, OCIDateTime *datetime, sb2 yr, ub1 mnth, ub1 dy, ub1 hr, ub1 mm, ub1 ss,   \
       ub4 fsec, OraText *timezone, size_t timezone_length))                                                 \
    X(OraText *, OCIStringPtr, (OCIEnv * env, const OCIString *vs))                                          \
    X(ub4, OCIStringSize, (OCIEnv * env, const OCIString *vs))                                               \
    X(ub1 *, OCIRawPtr, (OCIEnv * env, const OCIRaw *raw))                                                   \
    X(ub4, OCIRawSize, (OCIEnv * env, const OCIRaw *raw))                                                    \
    X(sword, OCIIntervalToText,                                                                              \
      (void *hndl, OCIError *err, const OCIInterval *inter, ub1 lfprec, ub1 fsprec, OraText *buffer,         \
       size_t buflen, size_t *resultlen))                                                                    \
    X(sword, OCIObjectNew,                                                                                   \
      (OCIEnv * env, OCIError * err, const OCISvcCtx *svc, OCITypeCode typecode, OCIType *tdo, void *table,  \
       OCIDuration duration, boolean value, void **instance))                                                \
    X(sword, OCIObjectFree, (OCIEnv * env, OCIError * err, void *instance, ub2 flags))                       \
    X(sword, OCIObjectGetTypeRef, (OCIEnv * env, OCIError * err, void *instance, OCIRef *type_ref))          \
    X(sword, OCIObjectGetInd, (OCIEnv * env, OCIError * err, void *instance, void **null_struct))            \
    X(sword, OCIObjectGetAttr,                                                                               \
      (OCIEnv * env, OCIError * err, void *instance, void *null_struct, OCIType *tdo, const OraText **names, \
       const ub4 *lengths, const ub4 name_count, const ub4 *indexes, const ub4 index_count,                  \
       OCIInd *attr_null_status, void **attr_null_struct, void **attr_value, OCIType **attr_tdo))            \
    X(sword, OCIObjectPin,                                                                                   \
      (OCIEnv * env, OCIError * err, OCIRef * object_ref, OCIComplexObject * corhdl, OCIPinOpt pin_option,   \
       OCIDuration pin_duration, OCILockOpt lock_option, void **object))                                     \
    X(sword, OCIObjectUnpin, (OCIEnv * env, OCIError * err, void *object))                                   \
    X(sword, OCITypeByRef,                                                                                   \
      (OCIEnv * env, OCIError * err, const OCIRef *type_ref, OCIDuration pin_duration,                       \
       OCITypeGetOpt get_option, OCIType **tdo))                                                             \
    X(sword, OCITableExists,                                                                                 \
      (OCIEnv * env, OCIError * err, const OCITable *tbl, sb4 index, boolean *exists))                       \
    X(sword, OCIIterCreate, (OCIEnv * env, OCIError * err, const OCIColl *coll, OCIIter **itr))              \
    X(sword, OCIIterNext,                                                                                    \
      (OCIEnv * env, OCIError * err, OCIIter * itr, void **elem, void **elemind, boolean *eoc))              \
    X(sword, OCIIterDelete, (OCIEnv * env, OCIError * err, OCIIter * *itr))                                  \
    X(xmlctx *, OCIXmlDbInitXmlCtx,                                                                          \
      (OCIEnv * envhp, OCISvcCtx * svchp, OCIError * err, ocixmldbparam * params, int num_params))           \
    X(void, OCIXmlDbFreeXmlCtx, (xmlctx * xctx))                                                             \
    X(oraub8, XmlSaveDom, (xmlctx * xctx, xmlerr * err, xmlnode * root, ...))
