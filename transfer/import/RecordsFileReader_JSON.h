#pragma once

// JSON import files: the whole file is parsed, the record list is found under a tag (a member name,
// "RECORDS" as the program's own export writes it), and each record object's members become fields;
// nested objects and arrays become text.

#include "transfer/import/RecordsFileReader_Base.h"

#include <QByteArray>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

using OrderedJson = nlohmann::ordered_json;

// A member name and where it first stands in the file, to order the field names.
struct JsonKeyAndLocationPair
{
    QString key;
    qsizetype loc = 0;
};

// An object or array as the text a column shows: {"name": value, ...}, [value, ...]; strings quoted
// and escaped as JSON requires, null as NULL.
std::string toString(const OrderedJson &value);

class RecordsFileReader_JSON : public RecordsFileReader_Base
{
public:
    explicit RecordsFileReader_JSON(ImportStatementTarget *importObject = nullptr);

    void setJsonTag(const QString &tag) { m_tag = tag; }
    QString jsonTag() const { return m_tag; }
    QString parserError() const { return m_parserError; }
    const QStringList &orderedCol() const { return m_orderedCol; }
    void setOrderedCol(const QStringList &names) { m_orderedCol = names; }

    static bool openFile(const QString &path);
    std::optional<QByteArray> getFileData(const QString &path);
    // The record list, or none with the parser error set; lists every member name met.
    std::optional<OrderedJson> getJSONList(const QString &path);
    const OrderedJson *findValueInDict(const OrderedJson &value, const QString &tag, QStringList &tags);
    QStringList loadJSONTags();

    // When the analysis answers NO, the title and text of the message the wizard shows.
    QString analysisErrorTitle() const { return m_analysisErrorTitle; }
    QString analysisErrorText() const { return m_analysisErrorText; }

    bool analysisFileContent() override;
    bool openStream() override;
    bool readRecord() override;
    void closeStream() override;
    double fileCurrentPosition() const override { return 100; }

private:
    void setColumnFromValue(uint32_t index, const OrderedJson &value);
    void orderFieldNames(const OrderedJson &firstRecord);

    int64_t currentRecordIdx = 0;
    QString m_parserError;
    QByteArray m_fileData;
    std::optional<OrderedJson> jsonResult;
    QStringList m_orderedCol;
    QStringList m_allTags;
    QString m_tag = QStringLiteral("RECORDS");
    QString m_analysisErrorTitle;
    QString m_analysisErrorText;
};
