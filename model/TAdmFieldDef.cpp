#include "model/TAdmFieldDef.h"

#include "Common/ServerType.h"
#include "access/SQLContext.h"
#include "access/UniversalDbDataType.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmFieldDef_oracle.h"

std::shared_ptr<TAdmFieldDef> TAdmFieldDef::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmFieldDef_oracle>(context);
}

bool TAdmFieldDef::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    m_type = QStringLiteral("");
    m_typeUDDT = -1;
    m_defaultValue = QString();
    m_bitString = QString();
    m_modFlags = 0;
    m_primaryKeyOrder = 0;
    m_oldname = QString();
    m_comment = QString();
    m_enumValue = QStringLiteral("");
    m_orderString = QStringLiteral("");
    m_fieldHolder.reset();
    m_status = ChangeStatusUnchanged;
    m_onUpdate = m_setDefaultNull = m_isAllowNullOriginally = false;
    // A new column is NOT NULL until told otherwise.
    setAllowNull(false);
    return true;
}

QString TAdmFieldDef::objectSignature() const
{
    return FormatIdent0(name(), context());
}

void TAdmFieldDef::setType(const QString &type)
{
    m_type = type;
    QString normalised = type;
    m_typeUDDT = RephraseType(&normalised, context(), nullptr);
}

void TAdmFieldDef::rephraseType()
{
    QString normalised = m_type;
    m_typeUDDT = RephraseType(&normalised, context(), nullptr);
    m_type = normalised;
}

QString TAdmFieldDef::_rephrasedType() const
{
    QString normalised = m_type;
    RephraseType(&normalised, context(), nullptr);
    return normalised;
}

QString TAdmFieldDef::typeNameInStandardSQL() const
{
    QString normalised = m_type;
    bool found = false;
    RephraseType(&normalised, context(), &found);
    return found ? normalised : QString();
}

QString TAdmFieldDef::realTypename() const
{
    return testModifiers(FieldModArray) ? m_type + QStringLiteral("[]") : m_type;
}

int TAdmFieldDef::recognizeDataTypeStructureAndGetTypeFactor(QString *outTypeName) const
{
    if (outTypeName)
        *outTypeName = m_type;
    return -1;
}

bool TAdmFieldDef::hasCompatibleTypeWith(const TAdmFieldDef &other) const
{
    QString mine, theirs;
    const int a = recognizeDataTypeStructureAndGetTypeFactor(&mine);
    const int b = other.recognizeDataTypeStructureAndGetTypeFactor(&theirs);
    if (a != b)
        return false;
    if (a == -1)
        return _rephrasedType() == other._rephrasedType();
    if (a == 26)
        return mine == theirs;
    qWarning("hasCompatibleTypeWith: not implemented how to handle UDDT %d", a);
    return false;
}

bool TAdmFieldDef::typeHasLength(bool *hasLength, bool *hasDecimals) const
{
    if (hasLength)
        *hasLength = false;
    if (hasDecimals)
        *hasDecimals = false;
    return false;
}

void TAdmFieldDef::setLength(int32_t length, bool ignoreOnError)
{
    bool takesLength = false;
    typeHasLength(&takesLength, nullptr);
    if (!takesLength && ignoreOnError)
        return;
    // The refusal only went to the verbose error log, which is empty in this system.
    m_length = length;
}

void TAdmFieldDef::setDecimals(int16_t decimals, bool ignoreOnError)
{
    bool takesDecimals = false;
    typeHasLength(nullptr, &takesDecimals);
    if (!takesDecimals && ignoreOnError)
        return;
    m_decimals = decimals;
}

void TAdmFieldDef::setDefaultValue(const QString &value, bool isFormatted)
{
    m_defaultValue = value;
    M_SetDefaultValueFormatted(&m_modFlags, isFormatted);
}

void TAdmFieldDef::setArrayDimension(int16_t dimensions)
{
    m_arrayDim = dimensions;
    setModifiers(FieldModArray, dimensions != 0);
}

void TAdmFieldDef::setFieldHolder(const std::shared_ptr<TAdmObject> &holder)
{
    m_fieldHolder = holder;
    auto named = std::dynamic_pointer_cast<TAdmNamedObject>(holder);
    m_fieldHolderName = named ? named->name() : QString();
}

bool TAdmFieldDef::shouldTreatUserInputtedFieldDefaultValueAsRawSQLExpressionInConnection(
    const SQLContext *connection)
{
    if (!connection)
        return false;
    switch (connection->serverType()) {
    case kServerTypePostgreSQL:
    case kServerTypeOracle:
    case kServerTypeSQLite:
    case kServerTypeSQLServer:
        return true;
    default:
        return false;
    }
}

void TAdmFieldDef::copyFieldsTo(TAdmFieldDef &target) const
{
    target.copyAdmObject(*this);
    target.setName(name());
    target.m_type = m_type;
    target.m_typeUDDT = m_typeUDDT;
    target.m_length = m_length;
    target.m_decimals = m_decimals;
    target.m_modFlags = m_modFlags;
    target.m_defaultValue = m_defaultValue;
    target.m_bitString = m_bitString;
    target.m_setDefaultNull = m_setDefaultNull;
    target.m_primaryKeyOrder = m_primaryKeyOrder;
    target.m_comment = m_comment;
    target.m_enumValue = m_enumValue;
    target.m_keyLength = m_keyLength;
    target.m_arrayDim = m_arrayDim;
    target.m_onUpdate = m_onUpdate;
    target.m_orderString = m_orderString;
    target.m_fieldHolder = m_fieldHolder;
    target.m_fieldHolderName = m_fieldHolderName;
    target.m_oldname = m_oldname;
    target.m_isAllowNullOriginally = m_isAllowNullOriginally;
    target.m_status = m_status;
}

uint16_t M_SetDefaultValueFormatted(uint16_t *word, bool formatted)
{
    const uint16_t before = static_cast<uint16_t>(*word & ~FieldModDefaultFormatted);
    if (formatted)
        *word |= FieldModDefaultFormatted;
    else
        *word &= static_cast<uint16_t>(~FieldModDefaultFormatted);
    return before;
}

int32_t RephraseType(QString *typeName, const SQLContext *connection, bool *found)
{
    bool foundFlag = false;
    if (typeName->isNull()) {
        if (found)
            *found = false;
        return -1;
    }
    QString key = typeName->toLower();
    QString result = key;
    int32_t number = -1;
    const bool oracle = connection && connection->serverType() == kServerTypeOracle;
    const OracleFieldTypeTables *dictionaries = oracle ? &OracleFieldTypeDictionaries() : nullptr;
    if (dictionaries) {
        const auto alias = dictionaries->aliasToStandard.constFind(key);
        if (alias != dictionaries->aliasToStandard.cend())
            key = result = alias.value();
        const auto entry = dictionaries->standardToNumber.constFind(key);
        if (entry != dictionaries->standardToNumber.cend()) {
            number = entry.value();
            const auto standard = dictionaries->numberToStandard.constFind(number);
            if (standard != dictionaries->numberToStandard.cend()) {
                result = standard.value();
                foundFlag = true;
            }
        }
    }
    if (!foundFlag)
        result = result.toUpper();
    *typeName = result;
    if (found)
        *found = foundFlag;
    return number;
}

uint16_t FilterCompatibleModifiers(uint16_t word, int32_t typeNumber, const SQLContext *connection)
{
    uint16_t mask = 0xFFFF;
    if (typeNumber != 0) {
        switch (UDDT_FormatForType(static_cast<UniversalDbDataType>(typeNumber))) {
        case 2:
            mask = 0xEFF8;
            break;
        case 3:
            mask = typeNumber < 6 ? 0xFFE3 : 0xEFE3;
            break;
        case 4:
            mask = 0xEFE4;
            break;
        default:
            if (typeNumber >= 17 && typeNumber <= 28)
                mask = (typeNumber == 24 || typeNumber == 25) ? 0xEFE8 : 0xEFE0;
            else
                mask = 0xEFE0;
            break;
        }
    }
    if (connection) {
        switch (connection->serverType()) {
        case kServerTypeMySQL:
        case kServerTypeMariaDB:
            mask &= connection->version >= 40100 ? 0x381B : 0x3813;
            break;
        case kServerTypePostgreSQL:
            mask &= 0xA824;
            break;
        default:
            break;
        }
    }
    return word & mask;
}

int SortFieldByKeyOrder(const TAdmFieldDef &a, const TAdmFieldDef &b)
{
    return a.primaryKeyOrder() < b.primaryKeyOrder() ? -1 : a.primaryKeyOrder() > b.primaryKeyOrder() ? 1 : 0;
}
