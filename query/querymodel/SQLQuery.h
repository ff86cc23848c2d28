#pragma once

// The model of one SELECT as a visual query builder sees it: the FROM tables with their aliases, the
// columns they offer, the select list, the join links between tables (kept in join groups, see
// SQLQuery+JoinMethods.cpp), WHERE, GROUP BY and HAVING, ORDER BY and DISTINCT. Linking a text reads
// it through the query analyser; updateAttributes writes the model back as one SELECT text.

#include "query/NamedValue.h"
#include "query/querymodel/OperationModel.h"

#include <QMap>
#include <functional>

struct DParser;
struct DParserTab;
struct DParserExpr;
struct DParserSelectModel;
class ParseTreeEnumerator;

// Join types: 0 inner, 1 left outer, 2 right outer, 3 cross, 4 straight (MySQL family), 5 full
// (PostgreSQL), 10 natural, 11 natural left, 12 natural right.
int JoinTypeFromString(const QString &upperText, SQLConnection *conn);
QString StringFromQJoinType(int type, SQLConnection *conn);
bool JoinTypeHasExpression(int type);

// A location and a length in the join list.
struct JoinRange
{
    qsizetype location = 0;
    qsizetype length = 0;
};

class SQLQuery
{
public:
    SQLQuery();

    // Reading and the text
    void setLinkedStorage(const std::shared_ptr<QString> &storage);
    std::shared_ptr<QString> linkedStorage() const { return m_psWholeQuery; }
    QString stringValue() const { return m_psWholeQuery ? *m_psWholeQuery : QString(); }
    void rescanQuery(const QString &text);
    bool representsACorrectModel() const { return m_fFullModel && m_fSelectStmt; }
    // The SELECT model of a text holding exactly one error-free query that is not compound, or null.
    static DParserSelectModel *queryModelOf(DParser *parser);
    bool interpretDParser(DParser *parser);
    NETablePtr interpretDParserReferenceTable(DParserTab *node);
    OperationModelPtr interpretDParserJoinCondition(DParserExpr *node);
    // Reads a parse tree of the default SELECT grammar (SQLQuery+ParseTree.cpp).
    void interpretParseTree(const NamedValuePtr &tree);
    // The index in tables[range] of the table holding the column path, or -1; finds nothing yet.
    qsizetype matchFieldPath(const QString &path, const NamedEntityList &tables, JoinRange range,
                             qsizetype *fieldIndex) const;
    // Writes the model back into the storage as one SELECT.
    void updateAttributes();

    // Tables and columns
    bool addTable(const NETablePtr &table);
    bool addTableWithKnownFieldNames(const NETablePtr &table, const QStringList &names);
    bool tableWasReferenced(const NETablePtr &table) const;
    void addAvailableFieldsForTable(const NETablePtr &table);
    void addAvailableFieldNames(const QStringList *names, const NETablePtr &table);
    NESelectedFieldPtr addField(const NamedEntityPtr &entity);
    void ProjectAllFields();
    void removeFieldAtIndex(qsizetype index);
    bool removeField(const NamedEntityPtr &entity);
    bool removeSortPrefAtIndex(qsizetype index);
    bool removeTable(const NETablePtr &table);
    static QStringList SetOfAggregateFunction();

    // Join links (SQLQuery+JoinMethods.cpp)
    NEJoinLinkagePtr makeJoinConditionForTable(const NETablePtr &left, const NETablePtr &right, int type,
                                               const OperationModelPtr &condition) const;
    // The link added, the link its condition was merged into, or null when refused.
    NEJoinLinkagePtr addJoinCondition(const NEJoinLinkagePtr &link);
    void removeJoinConditionAtIndex(qsizetype index);
    JoinRange removeJoinConditionAtIndexWithoutRearranging(qsizetype index);
    void removeNETableParticipationInJoin(const NETablePtr &table);
    // 2: the first link touching the table has it on the left, 1: on the right, 0: none.
    int isNETableParticipatedInJoin(const NETablePtr &table) const;
    int isNETableParticipatedInJoin(const NETablePtr &table, JoinRange range) const;
    qsizetype indexOfNextNETableParticipatedInJoin(const NETablePtr &table, int *position,
                                                   qsizetype from) const;
    JoinRange rangeOfJoinGroupAtIndex(qsizetype index) const;
    bool assignGroupIDToVisitedJoinLinks(uint64_t group);
    using JoinCompare = std::function<int(const NEJoinLinkagePtr &, const NEJoinLinkagePtr &)>;
    void performJoinGroupClusteringInRange(JoinRange range, bool adjustOrientation,
                                           const JoinCompare &compare);
    bool testClusteringConstrainForGroup(uint64_t group, JoinRange range) const;
    bool testAllClusteringConstrain() const;
    static uint64_t acquireGroupID();

    NamedEntityList referenceTables; // NETable
    QMap<QString, QStringList> availableFieldsForTable;
    QMap<QString, QStringList> projectionFieldsForTable;
    bool isDistinct = false;
    QList<NEJoinLinkagePtr> joinConditions;
    NamedEntityList availableFields;
    NamedEntityList projectionFields; // NESelectedField
    OperationModelPtr selectionCriterion, groupByCriterion, groupingCriterion;
    QList<Pair> sortingPreference;
    bool m_fSelectStmt = true;
    bool m_fFullModel = true;
    uint16_t m_siDirtyFlag = 0;
    // The connection: it decides the dialect, quoting and case rules and reads table columns.
    std::shared_ptr<SQLConnection> m_lnkActiveDBConn;

private:
    void clearForReading();
    // A sort entry of the uniquely matching select-list item, else of the entity itself.
    void addSortEntry(const NamedEntityPtr &entity, const QString &order);
    void walkFrom(const NETablePtr &start, std::pair<NETablePtr, NETablePtr> *closing);
    NEJoinLinkagePtr mergeCondition(const NEJoinLinkagePtr &from, const NEJoinLinkagePtr &into);
    std::shared_ptr<QString> m_psWholeQuery;
};

// Reads the next "Table+Alias" child of the enumerator's node into a table of the query, with its alias.
NETablePtr ParseAndAddTable(SQLQuery &query, ParseTreeEnumerator &enumerator);
// The leaf texts of the following children, up to the first child that is not a leaf.
QString AccumulatedStringUntilNonStringNode(ParseTreeEnumerator &enumerator);
// Flattens parentheses around joins in the FROM clause: 0 with the text replaced, -1 when joins nest
// in a way that flattening would change.
int RemoveParenthesesInJoins(QString &text, SQLConnection *conn);
