#pragma once

// The HTML structure report of tables: one section per database and schema, one titled table per
// database table with each column's name, type, null rule, default and a mark for key columns. It
// lives in the model library because it reads tables and schemas. Every name, type and default is
// HTML-escaped, so server text can never become markup.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

class SQLConnectionBase;
class TAdmObject;
class TAdmSchema;
class TAdmTable;
class TAdmFieldDef;

class SchemaOutputChannel
{
public:
    // Writes the header and the timestamp line at once. path may be empty, data may be null.
    SchemaOutputChannel(const QString &path, QByteArray *dataToAppendTo,
                        const std::shared_ptr<SQLConnectionBase> &connectionToQuery);
    ~SchemaOutputChannel();
    SchemaOutputChannel(const SchemaOutputChannel &) = delete;
    SchemaOutputChannel &operator=(const SchemaOutputChannel &) = delete;

    // An empty list means the tables of each schema.
    void writeDatabaseSpec(TAdmObject *objectSpace, const QList<std::shared_ptr<TAdmTable>> &tables);
    void writeSchemaSpec(TAdmSchema *schema, const QList<std::shared_ptr<TAdmTable>> &tables);
    void writeTableSpec(TAdmTable *table);
    void writeFieldSpec(TAdmFieldDef *field);
    void outputColumnHeader();
    void outputColumns(const QStringList &cells, bool keyField);
    void outputLines(const QString &text);
    void closeChannel();
    // The first table definition that could not be read whole; empty while all were.
    const QString &readFailure() const { return m_readFailure; }

    static const QVariantMap *GetFormatDictionaryForFormat(const QString &format);
    static QString GetWidthOfColumn(const QString &columnFormat) { return columnFormat.left(2); }
    static QString GetNameOfColumn(const QString &columnFormat);
    static QString YesNoFromBool(bool flag) { return flag ? QStringLiteral("Yes") : QStringLiteral("No"); }

    bool fOutputTableNameWithSchemaName = false;

private:
    QString format(const char *key) const;

    std::shared_ptr<SQLConnectionBase> m_connToGetInfo;
    std::unique_ptr<QFile> m_fileToWrite;
    QByteArray *m_dataToWrite = nullptr;
    const QVariantMap *m_pDictForFormating = nullptr;
    QString m_readFailure;
};
