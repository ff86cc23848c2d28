#pragma once

// The writing side of a transfer onto Oracle: a table's DROP and CREATE statements from the table
// model, a view's, a routine's and a sequence's from their models, in a file under their section
// comments, and the table's rows as INSERT statements. What depends on other tables (keys,
// constraints, indexes, triggers, comments, and last the foreign keys) is held back until every
// object and row is queued, so that a script never names a table it has not made yet.

#include "transfer/DTProcesses.h"
#include "transfer/DTRowStatements.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class SQLConnection;
class TAdmSchema;
class TAdmSequence_oracle;
class TAdmStoredProc_oracle;
class TAdmTable_oracle;
class TAdmView_oracle;

class DTTargetProcess_oracle : public DTTargetProcess
{
public:
    explicit DTTargetProcess_oracle(DTTransfer &transfer);
    ~DTTargetProcess_oracle() override;

    std::shared_ptr<TAdmObject> convertObject(const std::shared_ptr<TAdmObject> &object) override;
    void processObject(const std::shared_ptr<TAdmObject> &object) override;
    void processRemainData() override;
    void processReferringTable(const std::shared_ptr<TAdmTable> &table) override;
    void processUnseenReference(const QString &schema, const QString &table) override;
    void switchToHandleDataForTable(const std::shared_ptr<TAdmTable> &table) override;
    void setDataFields(const QList<SQLDatasetField> &fields) override;
    void runBeginOptionsForData() override;
    void processData(const QVariantList &row) override;
    bool takesRawRowsOf(DTDataResult &result) override;
    void processRawRow(const tabu_row &row, DTDataResult &result) override;
    void runEndOptionsForData() override;
    bool rowsGoAside() const override { return !m_rowsHeldIn.isEmpty(); }
    QString abandonRowsOfTable(bool begun) override;
    QStringList pendingParts() const override;
    QList<DTData> cleanupItems() const override;
    void checkMadeObjects() override;
    void nameStrayWorkTables() override;
    bool acceptsRowsOf(const TAdmTable &table) const override;

private:
    std::shared_ptr<TAdmObject> convertTable(const TAdmTable_oracle &table);
    // The view's triggers belong to the target schema's copy of the view.
    void convertViewTriggers(const TAdmView_oracle &view);
    void processTable(const std::shared_ptr<TAdmTable_oracle> &table);
    // Takes out of the table the foreign keys whose referenced key the dictionary does not give, each
    // named as left out.
    void leaveOutKeysWithoutReferencedKey(TAdmTable_oracle &table);
    void processView(TAdmView_oracle &view);
    void processRoutine(TAdmStoredProc_oracle &routine);
    void processSequence(const TAdmSequence_oracle &sequence);
    // The section comment and the blank line after it; a server gets neither.
    void addHeader(const QString &title);
    void addFooter();
    // A section queued after all objects and rows: in m_postData, or the foreign keys' in
    // m_foreignKeyData. Empty statements are left out, and with them an empty section.
    void addDeferredSection(QList<DTData> *list, const QString &title, const QStringList &statements,
                            const char *terminator);
    void addStatement(const QString &text, const char *terminator, uint64_t load = 0,
                      const QString &message = QString(), const QString &part = QString());
    // A table dropped before it is created on a server is made under a new name, filled, and put in
    // place of the old one only once every table's rows are in, so that a run that stops keeps the
    // target's tables as they were.
    bool replacesInPlace(int32_t tableType) const;
    void queueSwaps();
    static QString rowsPart(const QString &table, bool aside);
    QString targetName(const QString &name) const;
    // The schema the statements name: the target schema on a server, the source's own in a file.
    QString targetSchemaName() const;
    // The units the run made that the target's dictionary gives as invalid (type, name), and how the
    // read of the dictionary ended.
    RowsOutcome invalidUnits(QList<std::pair<QString, QString>> *invalid) const;

    std::shared_ptr<SQLConnection> m_connection;
    std::shared_ptr<TAdmSchema> m_schema;
    QList<DTData> m_postData;
    QList<DTData> m_foreignKeyData;
    std::shared_ptr<TAdmTable> m_table;
    DTRowStatements m_rows;
    struct Swap
    {
        QString table; // the table's own name
        QString loadedInto;
        // An index-organized table's key: its own name, and the one it has aside (a key's name is
        // its schema's once).
        QString key = {}, keyAside = {};
    };
    QList<Swap> m_swaps;
    QList<Swap> m_abandoned; // new tables whose rows did not all arrive
    // The deferred steps (keys, indexes, triggers, comment, ...) of each table made aside, by their parts:
    // a table whose new copy is abandoned keeps its old one, which none of them may touch.
    QHash<QString, QSet<QString>> m_stepsOfTable;
    QStringList m_notRun; // the parts of those steps taken off the queue
    bool m_swapsQueued = false;
    QStringList m_views;  // the views made, in order
    QString m_rowsHeldIn; // target name of the new table the rows being handled go into
    QString m_rowsPart;   // what of the run the rows being handled make
    // Tables whose structure could not be written: their rows stay out as well.
    QSet<QString> m_leftOutTables;
    // Tables the file drops with CASCADE CONSTRAINTS, which takes other tables' keys to them along.
    QSet<QString> m_droppedWithCascade;
    // The routines made, compiled again after every object.
    QStringList m_compiles;
    // Every unit the run made that may be left invalid (views, routines, triggers): type, name.
    QSet<std::pair<QString, QString>> m_units;
};
