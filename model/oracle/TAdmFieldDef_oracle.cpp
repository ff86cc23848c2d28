#include "model/oracle/TAdmFieldDef_oracle.h"

#include "access/SQLContext.h"
#include "model/format/FormatIdent.h"

const OracleFieldTypeTables &OracleFieldTypeDictionaries()
{
    static const OracleFieldTypeTables dictionaries = [] {
        OracleFieldTypeTables d;
        const std::pair<const char *, const char *> aliases[] = {
            {"varchar", "varchar2"},
            {"character varying", "varchar2"},
            {"char varying", "varchar2"},
            {"numeric", "number"},
            {"decimal", "number"},
            {"dec", "number"},
            {"integer", "int"},
            {"smallint", "int"},
            {"double precision", "float"},
            {"real", "float"},
            {"long varchar", "long"},
            {"character", "char"},
            {"national character varying", "nvarchar2"},
            {"national char varying", "nvarchar2"},
            {"nchar varying", "nvarchar2"},
            {"national character", "nchar"},
            {"national char", "nchar"},
        };
        for (const auto &[alias, standard] : aliases)
            d.aliasToStandard.insert(QString::fromLatin1(alias), QString::fromLatin1(standard));
        // Distinct numbers inside the universal classes, so that every number names one type.
        const std::pair<const char *, int32_t> names[] = {
            {"int", 3},
            {"binary_float", 6},
            {"float", 7},
            {"binary_double", 8},
            {"number", 9},
            {"timestamp", 10},
            {"timestamp with local time zone", 11},
            {"timestamp with time zone", 12},
            {"date", 13},
            {"interval day to second", 16},
            {"interval year to month", 17},
            {"raw", 27},
            {"long raw", 28},
            {"char", 29},
            {"varchar2", 30},
            {"nchar", 31},
            {"nvarchar2", 32},
            {"clob", 33},
            {"long", 34},
            {"nclob", 35},
            {"rowid", 36},
            {"blob", 41},
            {"urowid", 42},
            {"bfile", 43},
        };
        for (const auto &[name, number] : names) {
            d.standardToNumber.insert(QString::fromLatin1(name), number);
            d.numberToStandard.insert(number, QString::fromLatin1(name));
        }
        return d;
    }();
    return dictionaries;
}

std::shared_ptr<TAdmFieldDef> TAdmFieldDef_oracle::copy() const
{
    auto column = std::make_shared<TAdmFieldDef_oracle>();
    column->bindWithContext(getSQLContext());
    column->init();
    copyFieldsTo(*column);
    return column;
}

int TAdmFieldDef_oracle::compare(const TAdmFieldDef &other, const SQLContext *) const
{
    const bool same = name() == other.name() && _rephrasedType() == other._rephrasedType() &&
                      getLength() == other.getLength() && getDecimals() == other.getDecimals() &&
                      isAllowNull() == other.isAllowNull() && compareString(getDefaultValue(), other.getDefaultValue()) &&
                      compareString(comment(), other.comment());
    return same ? TAdmCompareUnchanged : TAdmCompareChanged;
}

bool TAdmFieldDef_oracle::typeHasLength(bool *hasLength, bool *hasDecimals) const
{
    const QString type = _rephrasedType();
    const bool length = type == QLatin1String("varchar2") || type == QLatin1String("nvarchar2") ||
                        type == QLatin1String("char") || type == QLatin1String("nchar") ||
                        type == QLatin1String("raw") || type == QLatin1String("number") ||
                        type == QLatin1String("float") || type == QLatin1String("urowid");
    const bool decimals = type == QLatin1String("number");
    if (hasLength)
        *hasLength = length;
    if (hasDecimals)
        *hasDecimals = decimals;
    return length || decimals;
}

QString TAdmFieldDef_oracle::typeWithLengthAndModifiers() const
{
    bool hasLength = false, hasDecimals = false;
    typeHasLength(&hasLength, &hasDecimals);
    QString text = type().toUpper();
    if (hasLength && getLength() > 0) {
        if (hasDecimals && getDecimals() != 0)
            text += QStringLiteral("(%1,%2)").arg(getLength()).arg(getDecimals());
        else
            text += QStringLiteral("(%1)").arg(getLength());
    }
    return text + typeModifiers();
}

QString TAdmFieldDef_oracle::getFieldDefinition(bool withName, void *, bool allowNull)
{
    QString text;
    if (withName)
        text = FormatIdent0(name(), context()) + QLatin1Char(' ');
    text += typeWithLengthAndModifiers();
    const QString value = _getFormattedDefaultValue();
    if (!value.isNull())
        text += QStringLiteral(" DEFAULT ") + value;
    if (!isAllowNull() && !allowNull)
        text += QStringLiteral(" NOT NULL");
    return text;
}

bool TAdmFieldDef_oracle::isNCharType() const
{
    const QString type = _rephrasedType();
    return type == QLatin1String("nchar") || type == QLatin1String("nvarchar2") || type == QLatin1String("nclob");
}
