#pragma once

// An Oracle column: its type with length, precision and scale, the BYTE or CHAR semantics, the
// interval and fractional-second precisions, a user-defined type's owner and name; it renders its
// type text, its definition for CREATE TABLE and its MODIFY clause, compares an edited copy with
// itself as loaded, and gives the Oracle type number and the client library's bind type code.

#include "model/TAdmFieldDef.h"

#include <QHash>

// The three type tables RephraseType reads for Oracle connections.
struct OracleFieldTypeTables
{
    QHash<QString, QString> aliasToStandard;  // stdSQLTypeNameByAlias_oracle: lower-case alias -> name
    QHash<QString, int32_t> standardToNumber; // stdSQLTypeUDDTByName_oracle: name -> UniversalDbDataType
    QHash<int32_t, QString> numberToStandard; // stdSQLTypeNameByUDDT_oracle: the inverse, one name each
};

// Built once, on first use.
const OracleFieldTypeTables &OracleFieldTypeDictionaries();

class TAdmFieldDef_oracle : public TAdmFieldDef
{
public:
    std::shared_ptr<TAdmFieldDef> copy() const override;
    int compare(const TAdmFieldDef &other, const SQLContext *context) const override;
    QVariantMap encodeWithCoder() const override;
    void initWithCoder(const QVariantMap &archive) override;
    QList<int> GetSupportedPrivs() const override { return {16, 19, 29}; }

    bool typeHasLength(bool *hasLength, bool *hasDecimals) const override;
    QString typeWithLengthAndModifiers() const override;
    QString getFieldDefinition(bool withName, void *contextInfo, bool omitNullability) override;
    QString getAlterSQL(void *contextInfo, int status) override;
    int32_t GetOracleFieldNumber() const override;
    int32_t OracleInternalTypeID() const override;
    bool isNCharType() const override;

    QString typeSchema() const override { return m_typeSchema; }
    void setTypeSchema(const QString &v) override { m_typeSchema = v; }
    QString userDefinedType() const override { return m_userDefinedType; }
    void setUserDefinedType(const QString &v) override { m_userDefinedType = v; }
    QString sizeUnit() const override { return m_sizeUnit; }
    void setSizeUnit(const QString &v) override { m_sizeUnit = v; }
    QString formatedTypeSchema() const override;
    QString formatedUserDefinedType() const override;
    int32_t fractionalSecondPrecision() const override { return m_fractionalSecondPrecision; }
    void setFractionalSecondPrecision(int32_t v) override { m_fractionalSecondPrecision = v; }
    int32_t yearPrecision() const override { return m_yearPrecision; }
    void setYearPrecision(int32_t v) override { m_yearPrecision = v; }
    int32_t dayPrecision() const override { return m_dayPrecision; }
    void setDayPrecision(int32_t v) override { m_dayPrecision = v; }
    bool advancedSetting() const override { return m_advancedSetting; }
    void setAdvancedSetting(bool v) override { m_advancedSetting = v; }
    // Where a loaded column's NOT NULL comes from: a check the server made for it, or a check the user
    // named (made again as a check); else a key column's NOT NULL may be the primary key's alone.
    bool notNullChecked() const { return m_notNullChecked; }
    void setNotNullChecked(bool v) { m_notNullChecked = v; }
    bool notNullNamedCheck() const { return m_notNullNamedCheck; }
    void setNotNullNamedCheck(bool v) { m_notNullNamedCheck = v; }
    // An identity column's clause (12c), written in place of a default; empty for any other column.
    QString identityClause() const { return m_identityClause; }
    void setIdentityClause(const QString &v) { m_identityClause = v; }

private:
    // The default clause of the definition and of MODIFY: " DEFAULT NULL", " DEFAULT x", an identity
    // column's clause, or nothing.
    QString defaultClause() const;

    QString m_typeSchema = QStringLiteral("");
    QString m_userDefinedType = QStringLiteral("");
    QString m_sizeUnit = QStringLiteral("");
    int32_t m_dayPrecision = 0;
    int32_t m_yearPrecision = 0;
    int32_t m_fractionalSecondPrecision = 0;
    bool m_advancedSetting = false;
    bool m_notNullChecked = false;
    bool m_notNullNamedCheck = false;
    QString m_identityClause;
};
