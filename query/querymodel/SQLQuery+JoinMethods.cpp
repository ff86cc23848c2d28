// Join links and join groups. The links of a group are one contiguous run of the list; inside a run
// every link after the first brings in exactly one new table, its right table, so a group is written as
// one chain. A group's links form a tree of tables: a link that would close a cycle is merged into an
// existing link with AND, or refused.

#include "query/querymodel/SQLQuery.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<uint64_t> m_uiNextGroupID{0};

struct JoinWord
{
    const char *text;
    int type;
};

// Without a connection the answer is false, so STRAIGHT_JOIN then reads as an inner join.
bool isMySQLFamily(SQLConnection *conn)
{
    return conn && IsMySQLFamily(conn->serverType());
}

bool isPostgreSQL(SQLConnection *conn)
{
    return conn && conn->serverType() == kServerTypePostgreSQL;
}

// flagHandler: the walk's marks on a table.
bool TestFlag(const NETable &table, uint16_t bits)
{
    return (table.fVisit & bits) != 0;
}
void SetFlag(NETable &table, uint16_t bits)
{
    table.fVisit |= bits;
}
void ClearFlag(NETable &table)
{
    table.fVisit = 0;
}

// Stamps every link touching the table. A later visit overwrites the stamp, so a link ends up with
// the number of whichever of its tables was visited last: walking a-b, b-c from a leaves 2 on a-b
// and 3 on b-c. Two links between the same pair list the neighbour twice, which the cycle test
// relies on.
QList<NETablePtr> GetLinkedNodes(const NETablePtr &table, int16_t counter,
                                 const QList<NEJoinLinkagePtr> &links)
{
    QList<NETablePtr> neighbours;
    for (const NEJoinLinkagePtr &link : links) {
        if (link->leftTable() == table)
            neighbours << link->rightTable();
        else if (link->rightTable() == table)
            neighbours << link->leftTable();
        else
            continue;
        link->tVisit = counter;
    }
    return neighbours;
}

// Runs before each walk, because a stamp left from an earlier one would make a link look reached.
void DFSInitVisit(const NamedEntityList &tables, const QList<NEJoinLinkagePtr> &links)
{
    for (const NamedEntityPtr &table : tables)
        ClearFlag(static_cast<NETable &>(*table));
    // The cast above is unchecked, so the table list may hold nothing but NETable objects. Links
    // need both tables set, as they are dereferenced here.
    for (const NEJoinLinkagePtr &link : links) {
        link->tVisit = 0;
        // Tables of links that are not (yet) in the table list take part as well.
        ClearFlag(*link->leftTable());
        ClearFlag(*link->rightTable());
    }
}

bool DFSCycleTestEx(const NETablePtr &table, int16_t &counter, const QList<NEJoinLinkagePtr> &links,
                    std::pair<NETablePtr, NETablePtr> *closing)
{
    ++counter;
    // Bit 1 marks a table as entered, bit 2 as finished with all its neighbours.
    SetFlag(*table, 1);
    for (const NETablePtr &neighbour : GetLinkedNodes(table, counter, links)) {
        // In a tree a finished neighbour is not met again, so meeting one means a second path
        // leads to it. With a-b, b-c, c-a from a, c is finished below b and then turns up again as
        // a's own neighbour.
        if (TestFlag(*neighbour, 2)) {
            if (closing)
                *closing = {table, neighbour};
            return true;
        }
        // Entered but not finished is a table on the current path, often the one the walk came
        // from; it is not taken as a cycle.
        if (TestFlag(*neighbour, 1))
            continue;
        if (DFSCycleTestEx(neighbour, counter, links, closing))
            return true;
    }
    SetFlag(*table, 2);
    return false;
}

// Whether the operands of a and b are the same texts, in either order.
bool equalOperands(const OperationModel &a, const OperationModel &b)
{
    // Operands are compared as written text, so a.id = b.id matches b.id = a.id even when the
    // operand objects differ.
    const auto text = [](const OperationModel &op, const char *key) {
        const std::optional<Operand> value = op.objectForKey(key);
        return value ? itselfOrItsStringValue(*value) : QString();
    };
    const QString al = text(a, "left"), ar = text(a, "right"), bl = text(b, "left"), br = text(b, "right");
    return (al == bl && ar == br) || (al == br && ar == bl);
}

// Scanning from the last link: the last (or, with unique, the only) link touching the table; -1 when
// several touch it in unique mode, -2 when none does.
qsizetype indexOfMatchedNETableInJoinConditions(const NETablePtr &table, const QList<NEJoinLinkagePtr> &links,
                                                bool unique)
{
    qsizetype found = -2;
    for (qsizetype i = links.size() - 1; i >= 0; --i) {
        // Tables are compared as objects, not by name.
        if (links.at(i)->leftTable() != table && links.at(i)->rightTable() != table)
            continue;
        if (!unique)
            return i;
        if (found != -2)
            return -1;
        found = i;
    }
    return found;
}

void SwapLeftRightTable(NEJoinLinkage &link)
{
    // Both operands are copied before either key is written, as the first write would otherwise
    // lose the left one. Both keys must be present.
    const std::optional<Operand> left = link.objectForKey("left"), right = link.objectForKey("right");
    link.setObjectForKey(*right, "left");
    link.setObjectForKey(*left, "right");
}

int CompareTimeStamp(const NEJoinLinkagePtr &a, const NEJoinLinkagePtr &b)
{
    return a->tVisit < b->tVisit ? -1 : a->tVisit > b->tVisit ? 1 : 0;
}

int CompareGroupID(const NEJoinLinkagePtr &a, const NEJoinLinkagePtr &b)
{
    // Compared rather than subtracted, because a difference of unsigned numbers is never negative.
    return a->groupID < b->groupID ? -1 : a->groupID > b->groupID ? 1 : 0;
}

} // namespace

// The words must match exactly, in upper case with single spaces. STRAIGHT_JOIN and FULL JOIN
// count on their own servers alone.
int JoinTypeFromString(const QString &text, SQLConnection *conn)
{
    static const JoinWord words[] = {
        {"JOIN", 0},
        {"INNER JOIN", 0},
        {"LEFT JOIN", 1},
        {"LEFT OUTER JOIN", 1},
        {"RIGHT JOIN", 2},
        {"RIGHT OUTER JOIN", 2},
        {"CROSS JOIN", 3},
        {"NATURAL JOIN", 10},
        {"NATURAL LEFT JOIN", 11},
        {"NATURAL LEFT OUTER JOIN", 11},
        {"NATURAL RIGHT JOIN", 12},
    };
    for (const JoinWord &word : words)
        if (text == QLatin1String(word.text))
            return word.type;
    if (text == QLatin1String("STRAIGHT_JOIN") && isMySQLFamily(conn))
        return 4;
    if ((text == QLatin1String("FULL JOIN") || text == QLatin1String("FULL OUTER JOIN")) &&
        isPostgreSQL(conn))
        return 5;
    // Anything unknown counts as an inner join: FULL JOIN on a MySQL connection gives 0, and
    // StringFromQJoinType turns that into INNER JOIN.
    return 0;
}

// Writes one spelling per type, so LEFT JOIN read as 1 comes back as LEFT OUTER JOIN. Types 4 and
// 5 become INNER JOIN on servers whose words they are not.
QString StringFromQJoinType(int type, SQLConnection *conn)
{
    switch (type) {
    case 1:
        return QStringLiteral("LEFT OUTER JOIN");
    case 2:
        return QStringLiteral("RIGHT OUTER JOIN");
    case 3:
        return QStringLiteral("CROSS JOIN");
    case 4:
        return isMySQLFamily(conn) ? QStringLiteral("STRAIGHT_JOIN") : QStringLiteral("INNER JOIN");
    case 5:
        return isPostgreSQL(conn) ? QStringLiteral("FULL JOIN") : QStringLiteral("INNER JOIN");
    case 10:
        return QStringLiteral("NATURAL JOIN");
    case 11:
        return QStringLiteral("NATURAL LEFT JOIN");
    case 12:
        return QStringLiteral("NATURAL RIGHT JOIN");
    default:
        return QStringLiteral("INNER JOIN");
    }
}

bool JoinTypeHasExpression(int type)
{
    // The same limit is written out in mergeCondition and in stringValueForNETableJoinDeclaration;
    // a new type code has to fit all three.
    return type < 6;
}

uint64_t SQLQuery::acquireGroupID()
{
    // The atomic increment gives concurrent callers different numbers.
    return m_uiNextGroupID++;
}

// The link is not yet in the list. Its fresh group number holds until addJoinCondition attaches it
// to an existing group.
NEJoinLinkagePtr SQLQuery::makeJoinConditionForTable(const NETablePtr &left, const NETablePtr &right,
                                                     int type, const OperationModelPtr &condition) const
{
    auto link = std::make_shared<NEJoinLinkage>();
    link->setObjectForKey(NamedEntityPtr(left), "left");
    link->setObjectForKey(StringFromQJoinType(type, m_lnkActiveDBConn.get()), "op");
    link->setObjectForKey(NamedEntityPtr(right), "right");
    link->setObjectForKey(QString("ON"), "op2");
    // Without a condition an empty operation is stored, so condition() is not null and a later
    // merge can go ahead. Making it also clears the column-resolution context.
    link->setObjectForKey(condition ? condition : OperationModel::operation(), "extra");
    link->groupID = acquireGroupID();
    return link;
}

// Leaves its result on the links and tables: a stamp other than 0 marks a reached link, and the
// table flags feed the orientation step. Callers must use both before the next walk resets them.
void SQLQuery::walkFrom(const NETablePtr &start, std::pair<NETablePtr, NETablePtr> *closing)
{
    DFSInitVisit(referenceTables, joinConditions);
    int16_t counter = 0;
    DFSCycleTestEx(start, counter, joinConditions, closing);
}

// Appends the condition of from to that of into and returns into, so a caller must go on with the
// returned link. Null means refused, with nothing changed: a natural join, a missing condition or
// a duplicate.
NEJoinLinkagePtr SQLQuery::mergeCondition(const NEJoinLinkagePtr &from, const NEJoinLinkagePtr &into)
{
    SQLConnection *conn = m_lnkActiveDBConn.get();
    if (JoinTypeFromString(from->joinWords(), conn) > 5 || JoinTypeFromString(into->joinWords(), conn) > 5)
        return nullptr;
    const OperationModelPtr c = from->condition();
    OperationModelPtr d = into->condition();
    if (!c || !d)
        return nullptr;
    OperationModelPtr r;
    OperationModelPtr g = d;
    const auto isAnd = [](const OperationModelPtr &op) {
        const std::optional<Operand> word = op ? op->objectForKey("op") : std::nullopt;
        return word && itselfOrItsStringValue(*word) == QLatin1String("AND");
    };
    const auto operand = [](const OperationModelPtr &op, const char *key) -> OperationModelPtr {
        const std::optional<Operand> value = op->objectForKey(key);
        const auto *inner = value ? std::get_if<OperationModelPtr>(&*value) : nullptr;
        return inner ? *inner : nullptr;
    };
    // AND chains nest to the right, so the loop checks each left operand for a duplicate and steps
    // down, with r as the last AND passed. For x AND y plus z it ends with r as the whole chain
    // and g as y.
    while (isAnd(g)) {
        if (const OperationModelPtr left = operand(g, "left"); left && equalOperands(*left, *c))
            return nullptr;
        r = g;
        g = operand(g, "right");
        if (!g)
            return nullptr;
    }
    // The last operand of the chain is not covered by the loop.
    if (equalOperands(*g, *c))
        return nullptr;
    const OperationModelPtr both = OperationModel::operationWithLeft(g, c, "AND");
    // In the example y AND z replaces y, giving x AND (y AND z). Without any AND the pair becomes
    // the link's whole condition.
    if (r)
        r->setObjectForKey(both, "right");
    else
        into->setObjectForKey(both, "extra");
    return into;
}

// Returns the link that now carries the condition, which may be an existing one, or null when
// refused. The link's left and right tables may be swapped on the way.
NEJoinLinkagePtr SQLQuery::addJoinCondition(const NEJoinLinkagePtr &link)
{
    if (!link)
        return nullptr;
    const NETablePtr a = link->leftTable(), b = link->rightTable();
    const qsizetype iA = indexOfMatchedNETableInJoinConditions(a, joinConditions, false);
    const qsizetype iB = indexOfMatchedNETableInJoinConditions(b, joinConditions, false);
    // Neither table is joined yet, so the link starts a group at the end of the list under its own
    // number.
    if (iA < 0 && iB < 0) {
        joinConditions.append(link);
        return link;
    }
    // Both indexes being negative was handled above, so equal ones mean a link that both tables
    // touch.
    if (iA == iB)
        return mergeCondition(link, joinConditions.at(iA));
    // The new link goes behind the later of the two matches, where the anchor table has already
    // been brought in. With a-b, b-c and a new d-c the anchor is 1, the link is turned into c-d
    // and lands at index 2.
    const qsizetype anchor = std::max(iA, iB);
    const qsizetype other = iA >= 0 && iB >= 0 ? std::min(iA, iB) : -1;
    const NETablePtr anchorTable = anchor == iA ? a : b;
    if (link->leftTable() != anchorTable)
        SwapLeftRightTable(*link);
    link->groupID = joinConditions.at(anchor)->groupID;
    // Inserted before the cycle test so that the walk sees it; it is taken out again when it
    // closes a cycle.
    joinConditions.insert(anchor + 1, link);
    std::pair<NETablePtr, NETablePtr> closing;
    // With a-b, b-c and a new a-c the walk starts at c, finishes a by way of b and meets it again
    // over the new link, so closing is c and a. No link joins that pair directly, and the
    // condition goes to b-c.
    walkFrom(link->leftTable(), &closing);
    if (closing.first) {
        joinConditions.removeAt(anchor + 1);
        const bool ownPair =
            (closing.first == a && closing.second == b) || (closing.first == b && closing.second == a);
        if (!ownPair)
            return nullptr;
        // The condition goes to the group's link between the two tables wherever it lies in the run;
        // without one, to the group's last link, where every table of the group is in. Never to a link
        // of another group.
        const JoinRange group = rangeOfJoinGroupAtIndex(other >= 0 ? other : anchor);
        qsizetype target = group.location + group.length - 1;
        for (qsizetype i = group.location; i < group.location + group.length; ++i) {
            const NEJoinLinkagePtr &candidate = joinConditions.at(i);
            if ((candidate->leftTable() == a && candidate->rightTable() == b) ||
                (candidate->leftTable() == b && candidate->rightTable() == a)) {
                target = i;
                break;
            }
        }
        return mergeCondition(link, joinConditions.at(target));
    }
    // One table was new, so the group has just grown by a link at the right place.
    if (other < 0)
        return link;
    // The link joins two groups into one: the other group moves behind the anchor's and both sort by
    // the walk's time stamps.
    const JoinRange anchorRange = rangeOfJoinGroupAtIndex(anchor + 1);
    const JoinRange otherRange = rangeOfJoinGroupAtIndex(other);
    // Both ranges were taken before this because they are read off the group numbers; two adjacent
    // groups would look like one run once renumbered.
    if (joinConditions.at(other)->groupID != link->groupID)
        for (const NEJoinLinkagePtr &reached : joinConditions)
            if (reached->tVisit != 0)
                reached->groupID = link->groupID;
    const QList<NEJoinLinkagePtr> moved = joinConditions.mid(otherRange.location, otherRange.length);
    joinConditions.remove(otherRange.location, otherRange.length);
    qsizetype anchorStart = anchorRange.location;
    // Taking out the other group shifts the anchor's run to the left. With other {0, 2} and anchor
    // {3, 2} the run starts at 1, the moved links go in at 3, and {1, 4} is sorted.
    if (otherRange.location < anchorStart)
        anchorStart -= otherRange.length;
    const qsizetype insertAt = anchorStart + anchorRange.length;
    for (qsizetype i = 0; i < moved.size(); ++i)
        joinConditions.insert(insertAt + i, moved.at(i));
    // Uses the stamps and flags of the walk above, so no other walk may come in between.
    performJoinGroupClusteringInRange({anchorStart, anchorRange.length + otherRange.length}, true,
                                      CompareTimeStamp);
    return link;
}

// Looks at neighbouring numbers alone, so it finds the whole group just while the group is
// contiguous. An index outside the list gives length 0.
JoinRange SQLQuery::rangeOfJoinGroupAtIndex(qsizetype index) const
{
    if (index < 0 || index >= joinConditions.size())
        return {index, 0};
    const uint64_t group = joinConditions.at(index)->groupID;
    qsizetype start = index, end = index + 1;
    while (start > 0 && joinConditions.at(start - 1)->groupID == group)
        --start;
    while (end < joinConditions.size() && joinConditions.at(end)->groupID == group)
        ++end;
    return {start, end - start};
}

// Works on the stamps of the latest walk; false means that walk reached no link.
bool SQLQuery::assignGroupIDToVisitedJoinLinks(uint64_t group)
{
    bool any = false;
    for (const NEJoinLinkagePtr &link : joinConditions)
        if (link->tVisit != 0) {
            link->groupID = group;
            any = true;
        }
    return any;
}

void SQLQuery::performJoinGroupClusteringInRange(JoinRange range, bool adjustOrientation,
                                                 const JoinCompare &compare)
{
    if (range.location < 0 || range.length <= 0 || range.location + range.length > joinConditions.size())
        return;
    auto begin = joinConditions.begin() + range.location;
    // The sort is stable, so links with the same group number keep their order within the group.
    std::stable_sort(
        begin, begin + range.length,
        [&compare](const NEJoinLinkagePtr &a, const NEJoinLinkagePtr &b) { return compare(a, b) < 0; });
    if (!adjustOrientation)
        return;
    // A table still flagged by the walk is not yet placed.
    for (qsizetype i = range.location; i < range.location + range.length; ++i) {
        NEJoinLinkage &link = *joinConditions.at(i);
        // After a full walk all reached tables are flagged, and placing a link clears its two. A
        // right table without a flag is therefore already in, and the link is turned: after a-b, a
        // link c-b becomes b-c.
        if (!(link.rightTable()->fVisit != 0))
            SwapLeftRightTable(link);
        ClearFlag(*link.leftTable());
        ClearFlag(*link.rightTable());
    }
}

// Removing a link splits its tree in two. Both parts may then lie mixed within the returned range,
// which is one shorter, so the caller has to sort it by group number.
JoinRange SQLQuery::removeJoinConditionAtIndexWithoutRearranging(qsizetype index)
{
    JoinRange range = rangeOfJoinGroupAtIndex(index);
    if (index < 0 || index >= joinConditions.size())
        return range;
    // Kept before the removal, as the walk starts from this table to find the links still
    // connected to it.
    const NETablePtr left = joinConditions.at(index)->leftTable();
    joinConditions.removeAt(index);
    const uint64_t fresh = acquireGroupID();
    walkFrom(left, nullptr);
    // The part of the group on the removed link's left side takes the fresh number.
    for (qsizetype i = range.location; i < range.location + range.length - 1; ++i)
        if (joinConditions.at(i)->tVisit != 0)
            joinConditions.at(i)->groupID = fresh;
    --range.length;
    return range;
}

void SQLQuery::removeJoinConditionAtIndex(qsizetype index)
{
    if (index < 0 || index >= joinConditions.size())
        return;
    // The removal runs first, as the argument, and its range is what gets sorted. A group of one
    // link leaves length 0, which the sort ignores.
    performJoinGroupClusteringInRange(removeJoinConditionAtIndexWithoutRearranging(index), false,
                                      CompareGroupID);
}

void SQLQuery::removeNETableParticipationInJoin(const NETablePtr &table)
{
    // Runs from the end so that a removal does not shift the indexes still to be visited.
    for (qsizetype i = joinConditions.size() - 1; i >= 0; --i)
        if (joinConditions.at(i)->leftTable() == table || joinConditions.at(i)->rightTable() == table)
            removeJoinConditionAtIndexWithoutRearranging(i);
    // One sort over the whole list gathers the split parts, and also puts all groups in order of
    // their numbers.
    performJoinGroupClusteringInRange({0, joinConditions.size()}, false, CompareGroupID);
}

int SQLQuery::isNETableParticipatedInJoin(const NETablePtr &table) const
{
    return isNETableParticipatedInJoin(table, {0, joinConditions.size()});
}

// 2 when the first touching link has the table on its left, 1 when on its right, 0 when none in
// the range touches it. A range reaching past the list is clipped.
int SQLQuery::isNETableParticipatedInJoin(const NETablePtr &table, JoinRange range) const
{
    const qsizetype end = std::min(range.location + range.length, joinConditions.size());
    for (qsizetype i = std::max<qsizetype>(range.location, 0); i < end; ++i) {
        if (joinConditions.at(i)->leftTable() == table)
            return 2;
        if (joinConditions.at(i)->rightTable() == table)
            return 1;
    }
    return 0;
}

// Searches downwards from the given index, so passing the returned index minus 1 finds the next
// match. The position uses the same 2 and 1 and is left alone when nothing is found.
qsizetype SQLQuery::indexOfNextNETableParticipatedInJoin(const NETablePtr &table, int *position,
                                                         qsizetype from) const
{
    for (qsizetype i = std::min(from, joinConditions.size() - 1); i >= 0; --i) {
        if (joinConditions.at(i)->leftTable() == table || joinConditions.at(i)->rightTable() == table) {
            if (position)
                *position = joinConditions.at(i)->leftTable() == table ? 2 : 1;
            return i;
        }
    }
    return -1;
}

bool SQLQuery::testClusteringConstrainForGroup(uint64_t group, JoinRange range) const
{
    for (qsizetype i = 0; i < joinConditions.size(); ++i)
        if (joinConditions.at(i)->groupID == group &&
            (i < range.location || i >= range.location + range.length))
            return false;
    return true;
}

// Steps through the list one run at a time from the end. Group numbers 3, 5, 3 fail: the run at
// index 2 has length 1 while index 0 carries 3 as well. An empty list passes.
bool SQLQuery::testAllClusteringConstrain() const
{
    for (qsizetype i = joinConditions.size() - 1; i >= 0;) {
        const JoinRange range = rangeOfJoinGroupAtIndex(i);
        if (!testClusteringConstrainForGroup(joinConditions.at(i)->groupID, range))
            return false;
        i = range.location - 1;
    }
    return true;
}
