// The model written back as one SELECT: the select list one item a line after the first, join groups as
// chains (a continuing link on its own line after a tab), standalone tables after them, then WHERE,
// GROUP BY, HAVING and ORDER BY. Names are quoted where the server needs it on servers above 3.23.5.

#include "query/querymodel/SQLQuery.h"

#include "access/SQLConnection.h"

namespace {

bool hasCondition(const OperationModelPtr &criterion)
{
    if (!criterion)
        return false;
    const std::optional<QString> text = criterion->getString();
    return !text || !text->isEmpty();
}

} // namespace

void SQLQuery::updateAttributes()
{
    if (!m_fSelectStmt && m_siDirtyFlag == 0)
        return;
    m_fSelectStmt = true;
    SQLConnection *conn = m_lnkActiveDBConn.get();
    NamedEntity::LockSQLOutputSession(conn && conn->version > 32305);
    QString text = QStringLiteral("SELECT ");
    if (isDistinct)
        text += QStringLiteral("DISTINCT ");
    bool firstItem = true;
    for (const NamedEntityPtr &entity : projectionFields) {
        const auto *item = static_cast<const NESelectedField *>(entity.get());
        if (!item->fShowInOutput)
            continue;
        if (!firstItem)
            text += QStringLiteral(", \n\t");
        text += item->declaration();
        firstItem = false;
    }
    QString from;
    const NEJoinLinkage *previous = nullptr;
    for (const NEJoinLinkagePtr &link : joinConditions) {
        if (previous && previous->groupID == link->groupID) {
            // The chain goes on: the left table is already written.
            const std::optional<Operand> left = link->objectForKey("left");
            link->setObjectForKey(QString(""), "left");
            from += QStringLiteral("\n\t") + link->stringValueForNETableJoinDeclaration(conn);
            link->setObjectForKey(*left, "left");
        } else {
            if (previous)
                from += QStringLiteral(", \n\t");
            from += link->stringValueForNETableJoinDeclaration(conn);
        }
        previous = link.get();
    }
    bool standalone = false;
    for (const NamedEntityPtr &entity : referenceTables) {
        const auto table = std::static_pointer_cast<NETable>(entity);
        if (isNETableParticipatedInJoin(table) != 0)
            continue;
        if (standalone)
            from += QStringLiteral(", ");
        else if (previous)
            from += QStringLiteral(", \n\t");
        from += table->declaration();
        standalone = true;
    }
    if (!from.isEmpty()) {
        text += QStringLiteral("\nFROM ") + from;
        if (hasCondition(selectionCriterion))
            text += QStringLiteral("\nWHERE ") + selectionCriterion->stringValue();
        if (hasCondition(groupByCriterion))
            text += QStringLiteral("\nGROUP BY ") + groupByCriterion->stringValue();
        if (hasCondition(groupingCriterion))
            text += QStringLiteral("\nHAVING ") + groupingCriterion->stringValue();
        if (!sortingPreference.isEmpty()) {
            QStringList entries;
            for (const Pair &entry : sortingPreference)
                entries << QStringLiteral("%1 %2").arg(entry.value1->stringValue(), entry.value2);
            text += QStringLiteral("\nORDER BY ") + entries.join(QStringLiteral(", "));
        }
    }
    if (text == QLatin1String("SELECT "))
        text = QString("");
    NamedEntity::UnlockSQLOutputSession();
    if (!m_psWholeQuery)
        m_psWholeQuery = std::make_shared<QString>();
    *m_psWholeQuery = text;
}
