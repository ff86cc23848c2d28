#pragma once

// The INSERT statement of each row a transfer reads. A dump file gets every value as an Oracle literal
// (dates and times through TO_DATE and its kin, data as HEXTORAW, server files as BFILENAME); a target
// server gets numbered bind markers, so that large and binary values travel as data. The fields are
// either the result fields of the source (the rows keep their server type) or, when the rows change
// server type, the target's column definitions (conversion mode). A file that skips large objects
// leaves their columns out. Each item's size is its statement plus the bytes of its bound values, so
// the queue budget bounds the memory of rows waiting to be written.

#include "access/SQLDatasetField.h"
#include "access/tabu_table.h"
#include "transfer/DTData.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>
#include <string>

class DTDataResult;
class FormatContext;
class TAdmDataTransferProfile;
class TAdmFieldDef;

class DTRowStatements
{
public:
    struct Options
    {
        bool toServer = false;
        bool ignoreBLOB = false;
        bool useCompleteInsert = false;
        bool includeSchemaName = false;
    };
    static Options OptionsOfProfile(const TAdmDataTransferProfile &profile, bool toServer);
    // The rows change server type: the target's type differs from the source's.
    static bool IsConversionMode(const TAdmDataTransferProfile &profile, bool toServer);

    DTRowStatements(const Options &options, const FormatContext *target, const QString &targetSchema);

    // The table whose rows follow; its first row carries the start message.
    // Rows of the table; they are written into writtenInto when that is given.
    void switchToTable(const QString &tableName, const QString &writtenInto = QString());
    // One of the two for every page; the pattern is built here, not per row.
    void setDataFields(const QList<SQLDatasetField> &fields);
    void setColumnDefinitions(const QList<std::shared_ptr<TAdmFieldDef>> &columns);
    // The statement up to its values: "INSERT INTO name (columns) VALUES (".
    const QString &insertFormat() const { return m_insertFormat; }

    // The row's item; none when every column is left out.
    std::optional<DTData> itemForRow(const QVariantList &row);
    // A file of the source's own server type takes the rows of the result from their fetched bytes
    // (after setDataFields): plain values are copied as they are, the others converted as above.
    bool takeRawRowsOf(DTDataResult &result);
    // The row's statement appended to out; NO (out holding a part of it) when every column is left out.
    bool appendRawRow(QString &out, const tabu_row &row, DTDataResult &result);
    // The message of the table's first row while no row of it is written.
    std::optional<QString> startMessage() const;

    bool ignoreField(const SQLDatasetField &field) const;
    bool ignoreTAdmField(const TAdmFieldDef &column) const;

private:
    void formatLiteralsOfTarget();
    bool skipping() const { return !m_options.toServer && m_options.ignoreBLOB; }
    void buildInsertFormat(const QStringList &columnNames);
    void appendFileLiteral(QString &out, const SQLDatasetField &field, const QVariant &value) const;
    void appendFileLiteral(QString &out, const TAdmFieldDef &column, const QVariant &value) const;
    void appendCall(QString &out, QLatin1StringView function, const QVariant &value,
                    const QString *format) const;

    struct Values;
    std::optional<DTData> finishItem(QString &statement, Values &values, bool anyLiteral);
    DTData rowItem(DTData item, uint64_t boundBytes);
    // A server's rows that bind every column share one statement and one list of bind types, built
    // once for the table instead of once a row; none while a column is written into the text.
    void buildBoundShape();
    std::optional<DTData> boundItemForRow(const QVariantList &row);
    QVariant boundValue(const TAdmFieldDef &column, const QVariant &value) const;
    bool appendRawLiteral(std::string &out, qsizetype column, const char *bytes, uint64_t length) const;
    void bindField(Values &values, const SQLDatasetField &field, const QVariant &value) const;
    void bindColumn(Values &values, const TAdmFieldDef &column, const QVariant &value) const;

    Options m_options;
    const FormatContext *m_target;
    QString m_targetSchema;
    QString m_tableName;
    QString m_writtenInto;
    bool m_firstRecord = true;
    QList<SQLDatasetField> m_fields;
    QList<std::shared_ptr<TAdmFieldDef>> m_columns;
    bool m_conversion = false;
    QString m_insertFormat;
    qsizetype m_lastStatementLength = 0;
    struct BoundShape
    {
        QString statement;
        QList<int> types;
        QList<bool> nchars;
    };
    std::optional<BoundShape> m_bound;
    QString m_formatLiterals[4];                         // by OracleDateTimeFormat kind
    std::optional<std::string> m_asciiFormatLiterals[4]; // the same as bytes, when they are ASCII
    std::string m_asciiLiterals;                         // a raw row's plain literals, reused
    enum class RawLiteral : uint8_t { Converted, Left, Number, Date, Timestamp, Text, Data };
    QList<RawLiteral> m_rawLiterals; // by field, for takeRawRowsOf's result
    bool m_plainTextIsLiteral = false;
};
