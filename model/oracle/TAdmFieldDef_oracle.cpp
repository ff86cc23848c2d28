#include "model/oracle/TAdmFieldDef_oracle.h"

#include "Common/ServerType.h"
#include "access/SQLContext.h"
#include "access/UniversalDbDataType.h"
#include "model/format/FormatIdent.h"

const OracleFieldTypeTables &OracleFieldTypeDictionaries()
{
    static const OracleFieldTypeTables dictionaries = [] {
        OracleFieldTypeTables d;
        const std::pair<const char *, const char *> aliases[] = {
            {"varchar", "varchar2"},
            {"character varying", "varchar2"},
            {"char varying", "varchar2"},
            {"national character varying", "nvarchar2"},
            {"national char varying", "nvarchar2"},
            {"nchar varying", "nvarchar2"},
            {"numeric", "number"},
            {"decimal", "number"},
            {"integer", "int"},
            {"smallint", "int"},
            {"double precision", "float"},
            {"real", "float"},
            {"long varchar", "long"},
            {"character", "char"},
            {"national character", "nchar"},
            {"national char", "nchar"},
        };
        for (const auto &[alias, standard] : aliases)
            d.aliasToStandard.insert(QString::fromLatin1(alias), QString::fromLatin1(standard));
        const std::pair<const char *, int32_t> names[] = {
            {"varchar2", 30},
            {"nvarchar2", 30},
            {"number", 9},
            {"int", 3},
            {"float", 6},
            {"long", 34},
            {"date", 14},
            {"raw", 30},
            {"long raw", 41},
            {"rowid", 31},
            {"char", 29},
            {"urowid", 29},
            {"nchar", 29},
            {"binary_float", 7},
            {"binary_double", 7},
            {"clob", 34},
            {"nclob", 34},
            {"blob", 41},
            {"bfile", 41},
            {"timestamp", 10},
            {"timestamp with time zone", 11},
            {"timestamp with local time zone", 11},
            {"interval year to month", 17},
            {"interval day to second", 17},
        };
        for (const auto &[name, number] : names)
            d.standardToNumber.insert(QString::fromLatin1(name), number);
        // The inverse keeps the plainest name of each number.
        const std::pair<int32_t, const char *> inverse[] = {
            {30, "varchar2"},
            {9, "number"},
            {3, "int"},
            {6, "float"},
            {34, "clob"},
            {14, "date"},
            {41, "blob"},
            {31, "rowid"},
            {29, "char"},
            {7, "binary_double"},
            {10, "timestamp"},
            {11, "timestamp with time zone"},
            {17, "interval day to second"},
        };
        for (const auto &[number, name] : inverse)
            d.numberToStandard.insert(number, QString::fromLatin1(name));
        return d;
    }();
    return dictionaries;
}

namespace {
// The exact (case-sensitive) type names with their Oracle type number and bind type code.
struct OracleTypeName
{
    const char *name;
    int32_t number;
    int32_t bindCode;
    bool national;
};
const OracleTypeName kOracleTypeNames[] = {
    {"BFILE", 0, 114, false},
    {"BINARY_DOUBLE", 1, 22, false},
    {"BINARY_FLOAT", 2, 21, false},
    {"BLOB", 3, 113, false},
    {"CHAR", 4, 96, false},
    {"CHARACTER", 4, 96, false},
    {"CLOB", 5, 112, false},
    {"DATE", 6, 12, false},
    {"FLOAT", 7, 4, false},
    {"DOUBLE PRECISION", 8, 2, false},
    {"REAL", 8, 2, false},
    {"INT", 9, 3, false},
    {"INTEGER", 9, 3, false},
    {"SMALLINT", 9, 3, false},
    {"INTERVAL DAY TO SECOND", 10, 190, false},
    {"INTERVAL YEAR TO MONTH", 11, 189, false},
    {"LONG", 12, 8, false},
    {"LONG VARCHAR", 12, 94, false},
    {"LONG RAW", 13, 24, false},
    {"NCHAR", 14, 96, true},
    {"NATIONAL CHARACTER", 14, 96, true},
    {"NATIONAL CHAR", 14, 96, true},
    {"NCLOB", 15, 112, true},
    {"NUMBER", 16, 2, false},
    {"NUMERIC", 16, 2, false},
    {"DECIMAL", 16, 2, false},
    {"NVARCHAR2", 17, 1, true},
    {"NATIONAL CHARACTER VARYING", 17, 1, true},
    {"NATIONAL CHAR VARYING", 17, 1, true},
    {"NCHAR VARYING", 17, 1, true},
    {"RAW", 18, 23, false},
    {"ROWID", 19, 11, false},
    {"TIMESTAMP", 20, 187, false},
    {"TIMESTAMP WITH TIME ZONE", 21, 188, false},
    {"TIMESTAMP WITH LOCAL TIME ZONE", 21, 188, false},
    {"UROWID", 22, 11, false},
    {"VARCHAR2", 23, 1, false},
    {"VARCHAR", 23, 1, false},
    {"CHARACTER VARYING", 23, 1, false},
    {"CHAR VARYING", 23, 1, false},
    {"(USER-DEFINED)", 24, 108, false},
};

const OracleTypeName *oracleTypeName(const QString &type)
{
    for (const OracleTypeName &entry : kOracleTypeNames) {
        if (type == QLatin1String(entry.name))
            return &entry;
    }
    return nullptr;
}

QString precisionText(int32_t precision)
{
    return precision == 0 ? QStringLiteral("") : QStringLiteral("(%1)").arg(precision);
}
// Whether both columns are identity columns of the same kind, or neither; the sequences' options and
// positions are each table's own.
bool sameIdentity(const TAdmFieldDef_oracle &a, const TAdmFieldDef &b)
{
    const auto *other = dynamic_cast<const TAdmFieldDef_oracle *>(&b);
    const QString mine = a.identityClause().section(QStringLiteral(" AS IDENTITY"), 0, 0);
    const QString theirs =
        other ? other->identityClause().section(QStringLiteral(" AS IDENTITY"), 0, 0) : QString();
    return mine == theirs;
}

} // namespace

std::shared_ptr<TAdmFieldDef> TAdmFieldDef_oracle::copy() const
{
    auto column = std::static_pointer_cast<TAdmFieldDef_oracle>(GetInstanceByContext(getSQLContext()));
    copyFieldsTo(*column);
    // The type number is worked out again for the copy's connection.
    column->setType(type());
    column->m_typeSchema = m_typeSchema;
    column->m_userDefinedType = m_userDefinedType;
    column->m_sizeUnit = m_sizeUnit;
    column->m_dayPrecision = m_dayPrecision;
    column->m_yearPrecision = m_yearPrecision;
    column->m_fractionalSecondPrecision = m_fractionalSecondPrecision;
    column->m_advancedSetting = m_advancedSetting;
    column->m_notNullChecked = m_notNullChecked;
    column->m_notNullNamedCheck = m_notNullNamedCheck;
    column->m_identityClause = m_identityClause;
    return column;
}

int TAdmFieldDef_oracle::compare(const TAdmFieldDef &other, const SQLContext *) const
{
    if (&other == this)
        return TAdmCompareUnchanged;
    bool hasLength = false, hasDecimals = false;
    const bool lengthWritten = typeHasLength(&hasLength, &hasDecimals);
    const bool same =
        compareString(type(), other.type()) && compareString(getEnumValueList(), other.getEnumValueList()) &&
        !(lengthWritten && hasLength && getLength() != other.getLength()) &&
        !(lengthWritten && hasDecimals && getDecimals() != other.getDecimals()) &&
        isAllowNull() == other.isAllowNull() && isDefaultNull() == other.isDefaultNull() &&
        compareString(getDefaultValue(), other.getDefaultValue()) && dayPrecision() == other.dayPrecision() &&
        yearPrecision() == other.yearPrecision() &&
        fractionalSecondPrecision() == other.fractionalSecondPrecision() &&
        compareString(sizeUnit(), other.sizeUnit()) && compareString(typeSchema(), other.typeSchema()) &&
        compareString(userDefinedType(), other.userDefinedType()) && sameIdentity(*this, other);
    return same ? TAdmCompareUnchanged : TAdmCompareChanged;
}

bool TAdmFieldDef_oracle::typeHasLength(bool *hasLength, bool *hasDecimals) const
{
    const int32_t number = typeUDDT();
    bool length = false, decimals = false, timestamp = false;
    switch (UDDT_FormatForType(static_cast<UniversalDbDataType>(number))) {
    case 2:
        length = number == 29 || number == 30;
        break;
    case 4:
        timestamp = number == 10 || number == 11;
        length = timestamp || number == 16;
        break;
    case 3:
        length = number == 6 || number == 8 || number == 9;
        decimals = number == 9;
        break;
    default:
        length = number == 22 || number == 23 || number == 27 || number == 28;
        break;
    }
    if (hasLength)
        *hasLength = length;
    if (hasDecimals)
        *hasDecimals = decimals;
    if (timestamp)
        return fractionalSecondPrecision() != 0;
    return length && getLength() != 0;
}

QString TAdmFieldDef_oracle::typeWithLengthAndModifiers() const
{
    uint16_t word = modifiers();
    bool hasLength = false, hasDecimals = false;
    QString text = type();
    if (typeHasLength(&hasLength, &hasDecimals)) {
        text += hasDecimals ? QStringLiteral("(%1,%2)").arg(getLength()).arg(getDecimals())
                            : QStringLiteral("(%1)").arg(getLength());
    }
    const SQLContext *connection = context();
    switch (GetOracleFieldNumber()) {
    case 10:
        text = QStringLiteral("INTERVAL DAY%1 TO SECOND%2")
                   .arg(precisionText(dayPrecision()), precisionText(fractionalSecondPrecision()));
        break;
    case 11:
        text = QStringLiteral("INTERVAL YEAR%1 TO MONTH").arg(precisionText(yearPrecision()));
        break;
    case 4:
    case 23:
        // Character semantics are written from 9.0 on, as the server writes them: VARCHAR2(20 CHAR).
        if (connection && connection->version >= 90000)
            text = getLength() == 0 ? type()
                   : sizeUnit().isEmpty()
                       ? QStringLiteral("%1(%2)").arg(type()).arg(getLength())
                       : QStringLiteral("%1(%2 %3)").arg(type()).arg(getLength()).arg(sizeUnit());
        break;
    case 20:
    case 21:
        text = type().left(9) + precisionText(fractionalSecondPrecision()) + type().mid(9);
        word = 0;
        break;
    case 24:
        // no owner (or the dictionary's null) names the type alone
        text = typeSchema().isEmpty()
                   ? FormatIdent0(userDefinedType(), connection)
                   : QStringLiteral("%1.%2").arg(FormatIdent0(typeSchema(), connection),
                                                 FormatIdent0(userDefinedType(), connection));
        break;
    default:
        break;
    }
    const QString modifiersText = typeModifiers(FilterCompatibleModifiers(word, typeUDDT(), connection));
    if (!modifiersText.isEmpty())
        text += modifiersText;
    return text;
}

QString TAdmFieldDef_oracle::defaultClause() const
{
    if (!m_identityClause.isEmpty())
        return QLatin1Char(' ') + m_identityClause;
    if (isDefaultNull())
        return QLatin1Char(' ') + FormatKeyword(QStringLiteral("DEFAULT"), context()) + QLatin1Char(' ') +
               FormatKeyword(QStringLiteral("NULL"), context());
    const QString value = _getFormattedDefaultValue();
    if (value.isEmpty())
        return QStringLiteral("");
    return QLatin1Char(' ') + FormatKeyword(QStringLiteral("DEFAULT"), context()) + QLatin1Char(' ') + value;
}

QString TAdmFieldDef_oracle::getFieldDefinition(bool withName, void *, bool omitNullability)
{
    const SQLContext *connection = context();
    QString text = typeWithLengthAndModifiers();
    if (withName)
        text = FormatIdent0(name(), connection) + QLatin1Char(' ') + text;
    const uint16_t word = FilterCompatibleModifiers(modifiers(), typeUDDT(), connection);
    text += defaultClause();
    // A loaded column NOT NULL by its primary key or by a check the user named, and by no check of its
    // own: written NOT NULL it would get a check the source does not have; the key or the named check,
    // made with or after it, makes it NOT NULL again.
    // An identity column is NOT NULL by its clause.
    const bool notNullOfOthers =
        !m_identityClause.isEmpty() ||
        (!oldname().isEmpty() && !m_notNullChecked && (primaryKeyOrder() > 0 || m_notNullNamedCheck));
    // A plain TIMESTAMP that takes nulls says so; one NOT NULL by its key says nothing (NULL would
    // contradict the key).
    if (!omitNullability) {
        if (word & FieldModNotNull) {
            if (!notNullOfOthers)
                text += QLatin1Char(' ') + FormatKeyword(QStringLiteral("NOT NULL"), connection);
        } else if (typeUDDT() == 10) {
            text += QLatin1Char(' ') + FormatKeyword(QStringLiteral("NULL"), connection);
        }
    }
    const QString others = fieldModifiers(static_cast<uint16_t>(word & ~FieldModNotNull));
    if (!others.isEmpty())
        text += QLatin1Char(' ') + others;
    return text;
}

QString TAdmFieldDef_oracle::getAlterSQL(void *, int status)
{
    QString text = QStringLiteral("MODIFY ") + FormatIdent0(oldname(), context());
    if (status == ChangeStatusChanged)
        text += QLatin1Char(' ') + typeWithLengthAndModifiers();
    text += defaultClause();
    if (isAllowNull() != isAllowNullOriginally())
        text += isAllowNull() ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
    return text;
}

int32_t TAdmFieldDef_oracle::GetOracleFieldNumber() const
{
    const OracleTypeName *entry = oracleTypeName(type());
    return entry ? entry->number : -1;
}

int32_t TAdmFieldDef_oracle::OracleInternalTypeID() const
{
    const OracleTypeName *entry = oracleTypeName(type());
    return entry ? entry->bindCode : -1;
}

bool TAdmFieldDef_oracle::isNCharType() const
{
    const OracleTypeName *entry = oracleTypeName(type());
    return entry && entry->national;
}

QString TAdmFieldDef_oracle::formatedTypeSchema() const
{
    SQLContext oracle;
    oracle.setServerType(kServerTypeOracle);
    return FormatIdent(typeSchema(), &oracle);
}

QString TAdmFieldDef_oracle::formatedUserDefinedType() const
{
    SQLContext oracle;
    oracle.setServerType(kServerTypeOracle);
    return FormatIdent(userDefinedType(), &oracle);
}

// The archive keys, in writing order, of the rows the table designer copies and drags.
QVariantMap TAdmFieldDef_oracle::encodeWithCoder() const
{
    return {
        {"name", name()},
        {"m_type", type()},
        {"m_typeUDDT", typeUDDT()},
        {"m_length", getLength()},
        {"m_decimals", getDecimals()},
        {"m_modFlags", modifiers()},
        // A field without a default archives a null, so the JSON form does not turn it into ''.
        {"m_defaultValue",
         getDefaultValue().isNull() ? QVariant::fromValue(nullptr) : QVariant(getDefaultValue())},
        {"bitString", getBitString()},
        {"setDefaultNull", isDefaultNull()},
        {"primaryKeyOrder", primaryKeyOrder()},
        {"typeSchema", m_typeSchema},
        {"userDefinedType", m_userDefinedType},
        {"sizeUnit", m_sizeUnit},
        {"dayPrecision", m_dayPrecision},
        {"yearPrecision", m_yearPrecision},
        {"fractionalSecondPrecision", m_fractionalSecondPrecision},
        {"advancedSetting", m_advancedSetting},
        {"oldname", oldname()},
        {"isALLowNullOriginally", isAllowNullOriginally()},
        {"m_charset", getCharacterSet()},
        {"m_enumValue", getEnumValueList()},
        {"m_keyLength", getKeyLength()},
        {"m_arrayDim", getArrayDimension()},
        {"onUpdate", getOnUpdate()},
        {"status", getChangeStatus()},
        {"comment", comment()},
    };
}

void TAdmFieldDef_oracle::initWithCoder(const QVariantMap &archive)
{
    setName(archive.value("name").toString());
    setType(archive.value("m_type").toString());
    setLength(archive.value("m_length").toInt(), false);
    setDecimals(static_cast<int16_t>(archive.value("m_decimals").toInt()), false);
    unsetModifiers(0xFFFF);
    setModifiers(static_cast<uint16_t>(archive.value("m_modFlags").toUInt()));
    const QVariant defaultValue = archive.value("m_defaultValue");
    setDefaultValue(defaultValue.typeId() == QMetaType::QString ? defaultValue.toString() : QString(),
                    M_IsDefaultValueFormatted(static_cast<uint16_t>(archive.value("m_modFlags").toUInt())));
    setBitString(archive.value("bitString").toString());
    setDefaultNull(archive.value("setDefaultNull").toBool());
    setPrimaryKeyOrder(archive.value("primaryKeyOrder").toInt());
    m_typeSchema = archive.value("typeSchema").toString();
    m_userDefinedType = archive.value("userDefinedType").toString();
    m_sizeUnit = archive.value("sizeUnit").toString();
    m_dayPrecision = archive.value("dayPrecision").toInt();
    m_yearPrecision = archive.value("yearPrecision").toInt();
    m_fractionalSecondPrecision = archive.value("fractionalSecondPrecision").toInt();
    m_advancedSetting = archive.value("advancedSetting").toBool();
    setOriginalKey(archive.value("oldname").toString());
    setAllowNullOriginally(archive.value("isALLowNullOriginally").toBool());
    setEnumValueList(archive.value("m_enumValue").toString());
    setKeyLength(archive.value("m_keyLength").toInt());
    setArrayDimension(static_cast<int16_t>(archive.value("m_arrayDim").toInt()));
    setOnUpdate(archive.value("onUpdate").toBool());
    setChangeStatus(archive.value("status").toInt());
    setComment(archive.value("comment").toString());
}
