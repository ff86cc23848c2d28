#include "query/KorvaneSplitter.h"

#include "Common/ConnType.h"
#include "MacOSX/parser/API/src/ksplitter.h"
#include "access/SQLConnection.h"

#include <QStringDecoder>

QString TrimBlanksAndLineEnds(const QString &text)
{
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

int DialectCodeOfServerType(int32_t serverType)
{
    switch (serverType) {
    case kServerTypeMySQL:
    case kServerTypeMariaDB:
        return ConnTypeMySQL;
    case kServerTypePostgreSQL:
        return ConnTypePostgreSQL;
    case kServerTypeOracle:
        return ConnTypeOracle;
    case kServerTypeSQLite:
        return ConnTypeSQLite;
    case kServerTypeSQLServer:
        return ConnTypeMSSQL;
    default:
        return 0;
    }
}

KorvaneSplitter::KorvaneSplitter(SQLConnection *connection, const QString &query, const QString &delimiter)
{
    const int32_t serverType = connection ? connection->serverType() : 0;
    const int dialect = DialectCodeOfServerType(serverType);
    if (dialect == 0)
        return;
    splitter = ksplitter_create(dialect);
    if (!splitter)
        return;
    const QByteArray utf8 = query.toUtf8();
    if (IsMySQLFamily(serverType)) {
        const QByteArray d = TrimBlanksAndLineEnds(delimiter).toUtf8();
        if (!d.isEmpty())
            ksplitter_add_delimiter(splitter, d.constData());
    }
    ksplitter_split_statements_from_pos(splitter, utf8.constData(), static_cast<uint64_t>(utf8.size()), 0);
    const uint64_t count = ksplitter_number_of_statements(splitter);
    for (uint64_t i = 0; i < count; ++i) {
        const SplitStatementRange *range = ksplitter_statement_at(splitter, i);
        if (!range)
            break;
        m_offsetLastEOS = range->end + 1;
        if (range->end < range->start || range->end >= static_cast<uint64_t>(utf8.size()))
            continue;
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text =
            decoder.decode(QByteArrayView(utf8.constData() + range->start, range->end - range->start + 1));
        if (decoder.hasError())
            continue;
        const QString statement = TrimBlanksAndLineEnds(text);
        if (!statement.isEmpty())
            m_queries.append(statement);
    }
}

KorvaneSplitter::~KorvaneSplitter()
{
    ksplitter_free(splitter);
}

QString KorvaneSplitter::delimiter() const
{
    const char *d = splitter ? ksplitter_current_delimiter(splitter) : nullptr;
    return d ? QString::fromUtf8(d) : QStringLiteral(";");
}
