#pragma once

// JSON import files: the record list is found under a tag (a member name, "RECORDS" as the program's
// own export writes it), and each record object's members become fields; nested objects and arrays
// become text. The records are read from the file one at a time, never held as one document.

#include "transfer/import/JsonRecordStream.h"
#include "transfer/import/RecordsFileReader_Base.h"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <optional>

// A member name and where it first stands in the file, to order the field names.
struct JsonKeyAndLocationPair
{
    QString key;
    qsizetype loc = 0;
};

// An object or array as the text a column shows: {"name": value, ...}, [value, ...]; strings quoted
// and escaped as JSON requires, numbers as written, null as NULL.
std::string toString(const OrderedJson &value);

class RecordsFileReader_JSON : public RecordsFileReader_Base
{
public:
    explicit RecordsFileReader_JSON(ImportStatementTarget *importObject = nullptr);

    void setJsonTag(const QString &tag) { m_tag = tag; }
    QString jsonTag() const { return m_tag; }
    QString parserError() const { return m_parserError; }

    static bool openFile(const QString &path);
    // The whole record list (numbers as parsed values), or none with the parser error set; lists every
    // member name met.
    std::optional<OrderedJson> getJSONList(const QString &path);
    const OrderedJson *findValueInDict(const OrderedJson &value, const QString &tag, QStringList &tags);
    QStringList loadJSONTags();

    bool analysisFileContent() override;
    bool openStream() override;
    bool readRecord() override;
    void closeStream() override;
    double fileCurrentPosition() const override { return 100; }

private:
    // Where the records start: past the list's '[', or past the one record object's '{'.
    struct RecordsPlace
    {
        long start = 0;
        bool single = false;
    };
    std::optional<RecordsPlace> locateRecords(const QString &path);
    void setColumnFromValue(uint32_t index, const OrderedJson &value);
    void orderFieldNames(const OrderedJson &firstRecord, const QByteArray &text);

    QString m_parserError;
    std::unique_ptr<JsonRecordStream> m_records;
    QStringList m_allTags;
    QString m_tag = QStringLiteral("RECORDS");
};
