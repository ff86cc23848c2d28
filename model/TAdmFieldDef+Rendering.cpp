// The SQL text pieces of a column: default value, type suffix, column clauses, change statement.
#include "Common/ServerType.h"
#include "access/SQLContext.h"
#include "access/UniversalDbDataType.h"
#include "model/TAdmFieldDef.h"
#include "model/format/FormatIdent.h"

namespace {
QString quoted(const QString &value, const SQLContext *connection)
{
    return QStringLiteral("'%1'").arg(connection ? connection->EscStr(value) : value);
}
} // namespace

QString TAdmFieldDef::_getFormattedDefaultValue() const
{
    const QString value = getDefaultValue();
    if (value.isNull())
        return QString();
    if (M_IsDefaultValueFormatted(modifiers()))
        return value;
    switch (UDDT_FormatForType(static_cast<UniversalDbDataType>(typeUDDT()))) {
    case 3:
        return value.isEmpty() ? QString() : quoted(value, context());
    case 4: {
        if (value.isEmpty())
            return QString();
        bool digitOrSpace = false;
        for (QChar c : value)
            digitOrSpace = digitOrSpace || c.isDigit() || c.isSpace();
        return digitOrSpace ? quoted(value, context()) : value;
    }
    default:
        return quoted(value, context());
    }
}

QString TAdmFieldDef::basedTypeModifiers(uint16_t word) const
{
    static const struct
    {
        uint16_t bit;
        const char *text;
    } words[] = {{FieldModUnsigned, "UNSIGNED"},
                 {FieldModZeroFill, "ZEROFILL"},
                 {FieldModWithTimeZone, "WITH TIME ZONE"},
                 {FieldModBinary, "BINARY"}};
    QString text;
    for (const auto &w : words) {
        if (word & w.bit)
            text += QLatin1Char(' ') + QLatin1String(w.text);
    }
    return text;
}

QString TAdmFieldDef::typeModifiers(uint16_t word) const
{
    QString text;
    if (typeUDDT() == 24 || typeUDDT() == 25)
        text = QStringLiteral("(%1)").arg(getEnumValueList());
    text += basedTypeModifiers(word);
    const int serverType = context() ? context()->serverType() : 0;
    if (word & FieldModCharset) {
        if (serverType == kServerTypeMariaDB && isVirtualColumn())
            text += QStringLiteral(" %1 %2").arg(QStringLiteral("CHARACTER SET"), getCharacterSet());
        else
            text +=
                QStringLiteral(" %1 %2%3")
                    .arg(QStringLiteral("CHARACTER SET"), getCharacterSet(),
                         getCollation().isEmpty() ? QString() : QStringLiteral(" COLLATE ") + getCollation());
    }
    if ((word & FieldModArray) && serverType == kServerTypePostgreSQL) {
        for (int i = 0; i < getArrayDimension(); ++i)
            text += QStringLiteral("[]");
    }
    return text;
}

QString TAdmFieldDef::typeModifiers() const
{
    return typeModifiers(FilterCompatibleModifiers(modifiers(), typeUDDT(), context()));
}

QString TAdmFieldDef::fieldModifiers(uint16_t word) const
{
    QString text = (word & FieldModNotNull) ? QStringLiteral("NOT NULL") : QStringLiteral("");
    if (word & FieldModAutoIncrement)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("AUTO_INCREMENT");
    const int serverType = context() ? context()->serverType() : 0;
    if (!comment().isEmpty() && IsMySQLFamily(serverType)) {
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("COMMENT ") +
                quoted(comment(), context());
    }
    return text;
}

QString TAdmFieldDef::fieldModifiersWithNotNullConstraint(bool withNotNull) const
{
    uint16_t word = FilterCompatibleModifiers(modifiers(), typeUDDT(), context());
    if (!withNotNull)
        word &= static_cast<uint16_t>(~FieldModNotNull);
    return fieldModifiers(word);
}

QString TAdmFieldDef::getSaveChangeSQL(int status, QStringList *, void *contextInfo)
{
    switch (status) {
    case ChangeStatusFullDefinition:
        return getFieldDefinition(true, contextInfo, false);
    case ChangeStatusDropped:
        return QStringLiteral("DROP COLUMN ") + FormatIdent0(oldname(), context());
    case ChangeStatusNew:
        return QStringLiteral("ADD COLUMN ") + getFieldDefinition(true, contextInfo, false);
    case ChangeStatusChanged:
    case ChangeStatusChangedLightly:
        return getAlterSQL(contextInfo, status);
    default:
        return QStringLiteral("");
    }
}
