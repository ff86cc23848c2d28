#pragma once

// The quoting rules of an Oracle connection, without a connection: for statement builders' tests.

#include "model/format/FormatContext.h"

class OracleTestFormat : public FormatContext
{
public:
    int32_t serverType() const override { return 3; }
    int32_t serverVersion() const override { return 19; }
    QString schemaForUnqualifiedNames() const override { return {}; }
    QString EscStr(const QString &text) const override { return QString(text).replace("'", "''"); }
    QString stringFromBytes(const QByteArray &bytes) const override { return QString::fromUtf8(bytes); }
    QString serverValueLiteral(const QVariant &) const override { return {}; }
};
