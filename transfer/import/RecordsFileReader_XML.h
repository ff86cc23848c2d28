#pragma once

// XML import files read record by record with libxml2's streaming reader, so that files of any size
// are read without a document tree. A record is an element at the record depth; its fields are its
// child elements and, when asked, its attributes. Nothing is fetched from the network and no entity,
// DTD or XInclude is loaded.

#include "transfer/import/RecordsFileReader_CSV.h"

#include <QByteArray>
#include <QHash>
#include <cstdio>
#include <optional>
#include <vector>

typedef struct _xmlTextReader xmlTextReader;
typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

class RecordsFileReader_XML : public RecordsFileReader_CSV
{
public:
    explicit RecordsFileReader_XML(ImportStatementTarget *importObject = nullptr);
    ~RecordsFileReader_XML() override;

    void setRecordTagName(const QString &name) { m_recordTagName = name; }
    void setIncludeTagAttributes(bool on) { m_includeTagAttributes = on; }

    // The root, its first child, that child's first child and so on: the wizard's record tag choices.
    static QStringList GetSomeTagNamesByQuickScanFromFile(const QString &path, uint64_t encoding);
    // Decodes Base64 in place; *length becomes the decoded byte count (0 when it cannot be decoded).
    static void decodeBase64(char *bytes, size_t *length);

    bool analysisFileContent() override;
    bool openStream() override;
    bool readRecord() override;
    void closeStream() override;
    double fileCurrentPosition() const override;

    // A message of the parser, with the elements it had open, innermost last (none when the message
    // came from outside the parser).
    void logError(const char *message, int line, std::optional<std::vector<const xmlNode *>> open);

    // What the parser's read callback reads from: the file and how many pieces it has handed over.
    struct PieceSource
    {
        int fd = -1;
        int reads = 0;
    };

private:
    bool openParser();
    void closeParser();
    // The next node; false at the end of the document or on an error.
    bool nextNode();
    // After a fault, the nodes the parser built before it, read on from the last one delivered.
    bool walkOnAfterFault();
    bool atFault() const;
    int entityLine() const;
    bool isRecordElement() const;
    int fieldIndex(const char *name) const;
    void collectFieldNames();
    void sampleFieldTypes();

    FILE *m_fileHandle = nullptr;
    xmlTextReader *m_xmlReader = nullptr;
    PieceSource m_pieceSource;
    QString m_recordTagName;
    bool m_includeTagAttributes = false;
    int32_t m_recordTagDepth = 2;
    // A record start already read that ended the record before it.
    bool m_pendingNode = false;
    QHash<QByteArray, int> m_fieldIndex;
    QString m_pendingError;
    std::optional<std::vector<const xmlNode *>> m_openAtFault;
    // The last node the parser delivered, and its kind (an element's start and end are one node).
    const xmlNode *m_lastNode = nullptr;
    int m_lastKind = 0;
    // Once the parser has stopped at a fault: it, and the tree it built, which m_xmlReader walks.
    xmlTextReader *m_faultedReader = nullptr;
    xmlDoc *m_faultedDoc = nullptr;
    bool m_faultReached = false;
};
