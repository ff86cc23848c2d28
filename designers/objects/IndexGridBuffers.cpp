#include "designers/objects/IndexGridBuffers.h"

#include "model/oracle/TAdmIndex_oracle.h"

namespace {

QString entryText(const QVariant &entry, const char *key)
{
    return entry.toMap().value(QLatin1String(key)).toString();
}

void fillJoin(const QVariantList &list, QStringList *schemas, QStringList *tables, QStringList *fields)
{
    schemas->clear();
    tables->clear();
    fields->clear();
    for (const QVariant &entry : list) {
        *schemas << entryText(entry, "schema");
        *tables << entryText(entry, "table");
        *fields << entryText(entry, "column");
    }
}

QVariantList joinList(const QStringList &schemas, const QStringList &tables, const QStringList &fields)
{
    QVariantList list;
    for (qsizetype i = 0; i < fields.size(); ++i)
        list.append(QVariantMap{{QStringLiteral("schema"), schemas.value(i)},
                                {QStringLiteral("table"), tables.value(i)},
                                {QStringLiteral("column"), fields.value(i)}});
    return list;
}

template <class List> void moveEntry(List &list, int from, int to)
{
    if (from < list.size() && to < list.size())
        list.move(from, to);
}

} // namespace

void IndexGridBuffers::fillFrom(const TAdmIndex_oracle &index)
{
    fieldnames.clear();
    orders.clear();
    for (const QVariant &entry : index.columns) {
        fieldnames << entryText(entry, "column");
        orders << entryText(entry, "order");
    }
    fillJoin(index.joinColumns(), &joinSchemas, &joinTables, &joinFields);
    fillJoin(index.joinLeftColumns(), &joinLeftSchemas, &joinLeftTables, &joinLeftFields);
    fillJoin(index.joinRightColumns(), &joinRightSchemas, &joinRightTables, &joinRightFields);
    const auto emptyCells = [](qsizetype rows) { return QList<QStringList>(rows); };
    joinTableCells = joinColumnCells = emptyCells(joinFields.size());
    leftTableCells = leftColumnCells = rightTableCells = rightColumnCells = emptyCells(joinLeftFields.size());
}

void IndexGridBuffers::updateModifiedColumns(TAdmIndex_oracle &index) const
{
    QVariantList list;
    for (qsizetype i = 0; i < fieldnames.size(); ++i)
        list.append(QVariantMap{{QStringLiteral("column"), fieldnames[i]},
                                {QStringLiteral("order"), orders.value(i)}});
    index.columns = list;
}

void IndexGridBuffers::updateModifiedJoinColumns(TAdmIndex_oracle &index) const
{
    index.joinColumns() = joinList(joinSchemas, joinTables, joinFields);
}

void IndexGridBuffers::updateModifiedJoinLeftColumns(TAdmIndex_oracle &index) const
{
    index.joinLeftColumns() = joinList(joinLeftSchemas, joinLeftTables, joinLeftFields);
}

void IndexGridBuffers::updateModifiedJoinRightColumns(TAdmIndex_oracle &index) const
{
    index.joinRightColumns() = joinList(joinRightSchemas, joinRightTables, joinRightFields);
}

void IndexGridBuffers::appendColumn()
{
    fieldnames << QString();
    orders << QString();
}

void IndexGridBuffers::appendJoinColumn(const QStringList &tables)
{
    joinSchemas << QString();
    joinTables << QString();
    joinFields << QString();
    joinTableCells << tables;
    joinColumnCells << QStringList();
}

void IndexGridBuffers::appendCondition(const QStringList &tables)
{
    for (QStringList *buffer : {&joinLeftSchemas, &joinLeftTables, &joinLeftFields, &joinRightSchemas,
                                &joinRightTables, &joinRightFields})
        *buffer << QString();
    leftTableCells << tables;
    rightTableCells << tables;
    leftColumnCells << QStringList();
    rightColumnCells << QStringList();
}

void IndexGridBuffers::removeColumn(int row)
{
    if (row < 0 || row >= fieldnames.size())
        return;
    fieldnames.removeAt(row);
    orders.removeAt(row);
}

void IndexGridBuffers::removeJoinColumn(int row)
{
    if (row < 0 || row >= joinFields.size())
        return;
    for (QStringList *buffer : {&joinSchemas, &joinTables, &joinFields})
        buffer->removeAt(row);
    for (QList<QStringList> *cells : {&joinTableCells, &joinColumnCells})
        if (row < cells->size())
            cells->removeAt(row);
}

void IndexGridBuffers::removeCondition(int row)
{
    if (row < 0 || row >= joinLeftFields.size())
        return;
    for (QStringList *buffer : {&joinLeftSchemas, &joinLeftTables, &joinLeftFields, &joinRightSchemas,
                                &joinRightTables, &joinRightFields})
        buffer->removeAt(row);
    for (QList<QStringList> *cells : {&leftTableCells, &leftColumnCells, &rightTableCells, &rightColumnCells})
        if (row < cells->size())
            cells->removeAt(row);
}

bool IndexGridBuffers::reorderColumn(bool join, int from, int to)
{
    const int rows = keyRowCount(join);
    if (from < 0 || to < 0 || from >= rows || to >= rows)
        return false;
    if (!join) {
        fieldnames.move(from, to);
        orders.move(from, to);
        return true;
    }
    for (QStringList *buffer : {&joinSchemas, &joinTables, &joinFields})
        buffer->move(from, to);
    moveEntry(joinTableCells, from, to);
    moveEntry(joinColumnCells, from, to);
    return true;
}
