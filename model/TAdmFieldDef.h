/*
 * Holds the state of one column in private members, which subclasses reach through accessors, and
 * leaves the definition and alter SQL to virtual methods that answer empty text until overridden.
 * Nullability, type options and the formatted state of the default share one 16-bit word, so their
 * accessors read and write bits instead of separate fields. Two macros stamp out getter and setter
 * pairs for options whose generic setter discards the value; both are undefined after the class.
 * Code holding a base pointer can therefore call an option without first testing the server type,
 * but must not expect to read back what it wrote.
 */
#pragma once

// One column of a table or view. The generic class keeps the common fields and renders the common
// clauses; every server-dependent option answers a neutral value here and the Oracle column class
// (TAdmFieldDef_oracle) overrides the options an Oracle column has.

#include "model/TAdmObject.h"

#include <QVariantMap>
#include <cstdint>

class SQLConnectionBase;

// Modifier word bits.
enum : uint16_t {
    // Bits below 0x0800 describe the type and its default, and typeModifiersBitmap() passes them
    // on. A new bit placed at 0x0040, 0x0080, 0x0200 or 0x0400 would be passed on too, while one
    // at 0x2000 or above would be masked out.
    FieldModUnsigned = 0x0001,
    FieldModZeroFill = 0x0002,
    FieldModWithTimeZone = 0x0004,
    FieldModCharset = 0x0008,
    FieldModBinary = 0x0010,
    FieldModArray = 0x0020,
    FieldModDefaultFormatted = 0x0100,
    // The first bit above the 0x7FF mask: it and the auto-increment bit belong to the column, not
    // to its type, so typeModifiersBitmap() drops both.
    FieldModNotNull = 0x0800,
    FieldModAutoIncrement = 0x1000,
};

// The setter has an empty body, so a text given to the generic class is lost and the getter still
// answers an empty, non-null text. A subclass that supports the option has to override both
// halves, or writes and reads will not match.
#define KORVANE_NEUTRAL_TEXT(getter, setter)                                                                 \
    virtual QString getter() const                                                                           \
    {                                                                                                        \
        return QStringLiteral("");                                                                           \
    }                                                                                                        \
    virtual void setter(const QString &) {}
// The same pair for other types, with the neutral value written out at each use. The type argument
// must not hold a comma outside parentheses, because the preprocessor would split it into two
// arguments; a two-parameter template needs an alias first.
#define KORVANE_NEUTRAL_VALUE(type, getter, setter, neutral)                                                 \
    virtual type getter() const                                                                              \
    {                                                                                                        \
        return neutral;                                                                                      \
    }                                                                                                        \
    virtual void setter(type) {}

class TAdmFieldDef : public TAdmNamedObject, public SaveChangeSQLGeneration, public TAdmChangableDefItem
{
public:
    // The only concrete column class is the Oracle one.
    static std::shared_ptr<TAdmFieldDef> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);

    bool init() override;
    bool canHaveComment() const override { return true; }
    QString objectSignature() const override;
    // The designer's working copy; null in the generic class.
    virtual std::shared_ptr<TAdmFieldDef> copy() const { return nullptr; }
    // Two generic columns compare as unchanged whatever their fields hold, so a real difference is
    // found only through an override. The casts to void just keep the unused parameters from
    // raising warnings.
    virtual int compare(const TAdmFieldDef &other, const SQLContext *context) const
    {
        (void)other, (void)context;
        return TAdmCompareUnchanged;
    }
    virtual int compareForeignOption(const TAdmFieldDef &) const { return TAdmCompareUnchanged; }
    // Coding: the generic class codes nothing.
    virtual QVariantMap encodeWithCoder() const { return {}; }
    // Reads nothing, matching the empty map from encodeWithCoder(): a generic column sent through
    // both keeps none of its values.
    virtual void initWithCoder(const QVariantMap &) {}

    // Type
    QString type() const { return m_type; }
    void setType(const QString &type);
    void rephraseType();
    QString _rephrasedType() const;
    QString typeNameInStandardSQL() const;
    int32_t typeUDDT() const { return m_typeUDDT; }
    QString realTypename() const;
    virtual int recognizeDataTypeStructureAndGetTypeFactor(QString *outTypeName) const;
    bool hasCompatibleTypeWith(const TAdmFieldDef &other) const;
    virtual bool typeHasLength(bool *hasLength, bool *hasDecimals) const;
    void setLength(int32_t length, bool ignoreOnError);
    void setDecimals(int16_t decimals, bool ignoreOnError);
    int32_t getLength() const { return m_length; }
    int16_t getDecimals() const { return m_decimals; }
    virtual QString typeWithLengthAndModifiers() const { return QStringLiteral(""); }

    // Nullability, default, keys
    bool isAllowNull() const { return !testModifiers(FieldModNotNull); }
    // Nullability is stored inverted: the bit means NOT NULL, so a column whose word is 0 allows
    // null. setAllowNull(false) on 0x0001 gives 0x0801, and setAllowNull(true) brings it back to
    // 0x0001.
    void setAllowNull(bool allow) { setModifiers(FieldModNotNull, !allow); }
    bool isDefaultNull() const { return m_setDefaultNull; }
    // Touches only the flag. The text in m_defaultValue stays, so a caller switching between a
    // null default and a typed one has to look at both.
    void setDefaultNull(bool v) { m_setDefaultNull = v; }
    QString getDefaultValue() const { return m_defaultValue; }
    void setDefaultValue(const QString &value, bool isFormatted);
    QString _getFormattedDefaultValue() const;
    void setBitString(const QString &bits) { m_bitString = bits; }
    QString getBitString() const { return m_bitString; }
    int32_t primaryKeyOrder() const { return m_primaryKeyOrder; }
    void setPrimaryKeyOrder(int32_t order) { m_primaryKeyOrder = order; }
    void setKeyLength(int32_t length) { m_keyLength = length; }
    int32_t getKeyLength() const { return m_keyLength; }
    void setOnUpdate(bool v) { m_onUpdate = v; }
    bool getOnUpdate() const { return m_onUpdate; }
    void setArrayDimension(int16_t dimensions);
    int16_t getArrayDimension() const { return m_arrayDim; }
    void setEnumValueList(const QString &list) { m_enumValue = list; }
    QString getEnumValueList() const { return m_enumValue; }
    // Does nothing here, so getEnumValueList() answers the list exactly as it was set.
    void tidyUpEnumValueList() {}
    void setOrderString(const QString &order) { m_orderString = order; }
    QString orderString() const { return m_orderString; }
    QString comment() const { return m_comment; }
    void setComment(const QString &comment) { m_comment = comment; }
    virtual QString tableCharset() const { return QStringLiteral(""); }
    virtual void setTableCharset(const QString &) {}
    // The holder is not owned (the table owns its columns).
    std::shared_ptr<TAdmObject> fieldHolder() const { return m_fieldHolder.lock(); }
    // Kept as a text of its own beside the weak reference, so it can still be read once the holder
    // is gone and fieldHolder() answers null.
    QString fieldHolderName() const { return m_fieldHolderName; }
    void setFieldHolder(const std::shared_ptr<TAdmObject> &holder);
    bool isAllowNullOriginally() const { return m_isAllowNullOriginally; }
    // Independent of the NOT NULL bit: setAllowNull() does not change it, so the earlier
    // nullability can be held here while the current one is edited.
    void setAllowNullOriginally(bool v) { m_isAllowNullOriginally = v; }

    // Modifier word
    bool testModifiers(uint16_t bits) const { return (m_modFlags & bits) != 0; }
    // Only adds bits; those already set stay. Turning an option off needs unsetModifiers() or the
    // overload with the bool.
    void setModifiers(uint16_t bits) { m_modFlags |= bits; }
    // The complement of a uint16_t is computed as an int, so it is cast back to 16 bits before the
    // mask is applied. For 0x0800 the mask becomes 0xF7FF, and a word of 0x0901 ends as 0x0101.
    void unsetModifiers(uint16_t bits) { m_modFlags &= static_cast<uint16_t>(~bits); }
    void setModifiers(uint16_t bits, bool on) { on ? setModifiers(bits) : unsetModifiers(bits); }
    uint16_t modifiers() const { return m_modFlags; }
    // Cuts the word to its low 11 bits: 0x0909 gives 0x0109, losing NOT NULL (0x0800) but keeping
    // the formatted bit (0x0100).
    uint16_t typeModifiersBitmap() const { return m_modFlags & 0x7FF; }
    QString typeModifiers(uint16_t word) const;
    QString basedTypeModifiers(uint16_t word) const;
    QString typeModifiers() const;
    QString fieldModifiers(uint16_t word) const;
    QString fieldModifiersWithNotNullConstraint(bool withNotNull) const;

    // Change tracking
    QString getOriginalKey() const override { return m_oldname; }
    // The original key of a column is its old name: this setter and oldname() share m_oldname, so
    // changing one view of it changes the other.
    void setOriginalKey(const QString &key) override { m_oldname = key; }
    QString oldname() const { return m_oldname; }
    int getChangeStatus() const override { return m_status; }
    void setChangeStatus(int status) override { m_status = status; }
    QString getSaveChangeSQL(int status, QStringList *overflowQueries, void *contextInfo) override;
    // Not virtual: it passes a null contextInfo to the three-argument form, which then runs the
    // subclass's version. A subclass that overrides only that form hides this overload in its own
    // scope, so calls through the subclass type need a using declaration.
    QString getFieldDefinition(bool withName, bool allowNull)
    {
        return getFieldDefinition(withName, nullptr, allowNull);
    }
    virtual QString getFieldDefinition(bool withName, void *contextInfo, bool allowNull)
    {
        (void)withName, (void)contextInfo, (void)allowNull;
        return QStringLiteral("");
    }
    // Empty text means there is no statement to run; callers have to test for it before sending
    // the result to a server.
    virtual QString getAlterSQL(void *contextInfo, int status)
    {
        (void)contextInfo, (void)status;
        return QStringLiteral("");
    }

    // Server-dependent options; neutral here. Oracle overrides the first group.
    KORVANE_NEUTRAL_TEXT(typeSchema, setTypeSchema)
    virtual QString formatedTypeSchema() const { return QStringLiteral(""); }
    KORVANE_NEUTRAL_TEXT(userDefinedType, setUserDefinedType)
    virtual QString formatedUserDefinedType() const { return QStringLiteral(""); }
    // The neutral precision is -1 because 0 is a real fractional-second precision in Oracle and
    // could not be told from an absent one.
    KORVANE_NEUTRAL_VALUE(int32_t, fractionalSecondPrecision, setFractionalSecondPrecision, -1)
    KORVANE_NEUTRAL_VALUE(int32_t, yearPrecision, setYearPrecision, -1)
    KORVANE_NEUTRAL_VALUE(int32_t, dayPrecision, setDayPrecision, -1)
    KORVANE_NEUTRAL_TEXT(sizeUnit, setSizeUnit)
    KORVANE_NEUTRAL_VALUE(bool, advancedSetting, setAdvancedSetting, false)
    virtual int32_t GetOracleFieldNumber() const { return -1; }
    virtual int32_t OracleInternalTypeID() const { return -1; }
    virtual bool isNCharType() const { return false; }
    // Privilege type codes (PrivilegeTypes.h).
    virtual QList<int> GetSupportedPrivs() const { return {}; }
    // Other servers' options.
    virtual void setCharacterSet(const QString &) {}
    virtual QString getCharacterSet() const { return QStringLiteral(""); }
    virtual void setCollation(const QString &) {}
    virtual QString getCollation() const { return QStringLiteral(""); }
    virtual void setEncodingName(const QString &) {}
    // Answers a null text, while getCharacterSet() and getCollation() answer an empty, non-null
    // one. Test these options with isEmpty(), which is true for both, and not with isNull().
    virtual QString getEncodingName() const { return QString(); }
    KORVANE_NEUTRAL_TEXT(columnFormat, setColumnFormat)
    KORVANE_NEUTRAL_TEXT(storage, setStorage)
    virtual QString getUpdateTimestampSQL() const { return QStringLiteral(""); }
    virtual QString getColumnFormatSQL() const { return QStringLiteral(""); }
    virtual QString getStorageSQL() const { return QStringLiteral(""); }
    KORVANE_NEUTRAL_VALUE(QVariant, typeOid, setTypeOid, QVariant())
    KORVANE_NEUTRAL_VALUE(int32_t, ordinalPosition, setOrdinalPosition, -1)
    KORVANE_NEUTRAL_TEXT(aclString, setAclString)
    KORVANE_NEUTRAL_VALUE(QVariantMap, acl, setAcl, QVariantMap())
    KORVANE_NEUTRAL_VALUE(int32_t, notNullConflict, setNotNullConflict, 0)
    KORVANE_NEUTRAL_VALUE(bool, isAutoIncrement, setAutoIncrement, false)
    virtual bool isUserDefinedType() const { return false; }
    virtual bool isComputedType() const { return false; }
    KORVANE_NEUTRAL_TEXT(getComputedBaseType, setComputedBaseType)
    KORVANE_NEUTRAL_TEXT(getComputedExpression, setComputedExpression)
    KORVANE_NEUTRAL_VALUE(bool, getIsPersisted, setPersisted, false)
    virtual bool canHaveCollation() const { return false; }
    // The capability queries in this group have no setters, so a subclass changes an answer only
    // by overriding the method.
    virtual bool canHaveRowGuidCol() const { return false; }
    virtual bool canHaveIdentity() const { return false; }
    virtual bool canHaveFileStream() const { return false; }
    virtual bool canHaveSparse() const { return false; }
    virtual bool canHaveColumnSet() const { return false; }
    virtual bool canHaveTextImageDataSpace() const { return false; }
    virtual bool canHaveFileStreamDataSpace() const { return false; }
    KORVANE_NEUTRAL_VALUE(bool, getIsRowGuidCol, setRowGuidCol, false)
    KORVANE_NEUTRAL_VALUE(bool, getIsIdentity, setIdentity, false)
    KORVANE_NEUTRAL_VALUE(bool, getIsFileStream, setFileStream, false)
    KORVANE_NEUTRAL_VALUE(bool, getIsSparse, setSparse, false)
    KORVANE_NEUTRAL_VALUE(bool, getIsColumnSet, setColumnSet, false)
    KORVANE_NEUTRAL_VALUE(bool, getIsDefaultWithValues, setDefaultWithValues, false)
    KORVANE_NEUTRAL_VALUE(bool, getIsUsingDefaultConstraint, setUsingDefaultConstraint, false)
    KORVANE_NEUTRAL_VALUE(QVariant, getDefaultConstraint, setDefaultConstraint, QVariant())
    KORVANE_NEUTRAL_VALUE(QVariant, getDefaultObject, setDefaultObject, QVariant())
    KORVANE_NEUTRAL_VALUE(bool, isVirtualColumn, setIsVirtualColumn, false)
    KORVANE_NEUTRAL_VALUE(bool, generatedAlways, setGeneratedAlways, false)
    virtual QString virtualExpression() const { return QString(); }
    virtual void setVirtualExpression(const QString &) {}
    // Null like virtualExpression(), so a column without an expression is told by isEmpty() on
    // either.
    virtual QString virtualType() const { return QString(); }
    virtual void setVirtualType(const QString &) {}
    KORVANE_NEUTRAL_TEXT(foreignColumnName, setForeignColumnName)
    KORVANE_NEUTRAL_VALUE(QVariant, foreignColumnOptions, setForeignColumnOptions, QVariant())
    KORVANE_NEUTRAL_VALUE(bool, includeVersionComment, setIncludeVersionComment, false)

    // The connection rule of ServerDependentOptionForFieldDef: on these servers a typed default value
    // is an SQL expression.
    static bool
    shouldTreatUserInputtedFieldDefaultValueAsRawSQLExpressionInConnection(const SQLContext *connection);

    // Conversion when data is transferred to another connection (TAdmFieldDef+KorvaneTypeConversion.cpp).
    bool isMySQLMariaDBMixedTypeWithSource(const SQLContext *source, const SQLContext *target) const;
    // This column bound to the target connection, or null when the target is of another server type.
    std::shared_ptr<TAdmFieldDef> convertByContext(const std::shared_ptr<SQLContext> &target);

protected:
    // A borrowed pointer that keeps nothing alive, and null when the column has no context. Use it
    // within the call and do not store it; code that needs the context for longer should hold the
    // shared pointer.
    const SQLContext *context() const { return getSQLContext().get(); }
    // The fields below are private, so a subclass cannot assign them on another column directly.
    // Its copy() needs this method or the public setters, and a field added below has to be
    // considered here as well.
    void copyFieldsTo(TAdmFieldDef &target) const;

private:
    QString m_type;
    // -1 is also what RephraseType() answers when it has no number for a type name, so -1 must not
    // be used as an index or as a real type number.
    int32_t m_typeUDDT = -1;
    int32_t m_length = 0;
    int16_t m_decimals = 0;
    // testModifiers() is true when at least one of the asked bits is set: asking for 0x0003 on a
    // word of 0x0002 gives true. To require several bits at once, test them one by one.
    uint16_t m_modFlags = 0;
    QString m_defaultValue;
    QString m_bitString;
    bool m_setDefaultNull = false;
    int32_t m_primaryKeyOrder = 0;
    QString m_comment;
    QString m_enumValue;
    int32_t m_keyLength = 0;
    int16_t m_arrayDim = 0;
    bool m_onUpdate = false;
    QString m_orderString;
    // Weak because the table owns its columns: a shared pointer back to the table would form a
    // cycle, and neither would be freed.
    std::weak_ptr<TAdmObject> m_fieldHolder;
    QString m_fieldHolderName;
    QString m_oldname;
    bool m_isAllowNullOriginally = false;
    // Starts at -1 and is stored as given, with no range check in setChangeStatus().
    int32_t m_status = -1;
};

#undef KORVANE_NEUTRAL_TEXT
#undef KORVANE_NEUTRAL_VALUE

using TAdmFieldDefPtr = std::shared_ptr<TAdmFieldDef>;

// Normalises a type name in place; answers its type number or -1.
int32_t RephraseType(QString *typeName, const SQLContext *connection, bool *found);
// Takes the word by value and answers the filtered one; the caller's word stays as it was unless
// the result is assigned to it.
uint16_t FilterCompatibleModifiers(uint16_t word, int32_t typeNumber, const SQLContext *connection);
// Works on a bare word, so no column is needed: 0x0109 gives true and 0x0809 gives false.
inline bool M_IsDefaultValueFormatted(uint16_t word)
{
    return (word & FieldModDefaultFormatted) != 0;
}
// Sets or clears the formatted bit; answers the word as it was, with that bit cleared.
uint16_t M_SetDefaultValueFormatted(uint16_t *word, bool formatted);

// Field definitions by their primary key order, by value: -1, 0 or 1.
int SortFieldByKeyOrder(const TAdmFieldDef &a, const TAdmFieldDef &b);
