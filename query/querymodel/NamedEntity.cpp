/*
 * Builds names as chains of shared owners, writes them as dotted paths and finds which entity a
 * path refers to. Searches compare the stored names, while written text goes through writtenName,
 * which quotes only during a quoting output session. Tables and selected columns build on this: an
 * alias is accepted, offered or left out depending on what the same path matching finds. The
 * session flags are shared by the whole process, so a session has to be locked before the text is
 * written and unlocked after it.
 */
#include "query/querymodel/NamedEntity.h"

#include "access/SQLConnection.h"
#include "model/TAdmFieldDef.h"
#include "model/format/FormatIdent.h"
#include "model/format/NonFlattenPath.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex m_OutputSessionLock;
// Both flags are atomic because outputQuotesNames reads them without taking the mutex.
std::atomic<bool> m_fIsOutputSessionLockOn{false};
std::atomic<bool> m_fOutputNeedQuoteWithTilde{false};

bool sameName(const QString &a, const QString &b, bool caseSensitive)
{
    return a.compare(b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

} // namespace

// Creation

void NamedEntity::initWithName(const QString &name, const NamedEntityPtr &owner, SQLConnection *conn)
{
    m_name = name.isNull() ? QString("") : UnFormatIdent(name, conn);
    m_owner = owner;
    m_connection = conn;
}

// Splits at the last dot and leaves the rest to entityWithPath, which comes back here until no dot
// is left: hr.emp.id becomes id, owned by emp, owned by hr.
void NamedEntity::initWithPath(const QString &path, SQLConnection *conn)
{
    m_connection = conn;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        m_name = UnFormatIdent(path, conn);
        m_owner = nullptr;
        return;
    }
    m_name = UnFormatIdent(path.mid(dot + 1), conn);
    m_owner = entityWithPath(path.left(dot), conn);
}

NamedEntityPtr NamedEntity::entityWithName(const QString &name, const NamedEntityPtr &owner,
                                           SQLConnection *conn)
{
    NamedEntityPtr entity(new NamedEntity);
    entity->initWithName(name, owner, conn);
    return entity;
}

NamedEntityPtr NamedEntity::entityWithPath(const QString &path, SQLConnection *conn)
{
    NamedEntityPtr entity(new NamedEntity);
    entity->initWithPath(path, conn);
    return entity;
}

// The copy is a plain NamedEntity whatever the type of the other, so an alias or aggregate is not
// carried over. The owner object is shared, so a later rename of the owner shows in both.
NamedEntityPtr NamedEntity::entityWithNamedEntity(const NamedEntity &other)
{
    NamedEntityPtr entity(new NamedEntity);
    entity->m_name = other.m_name;
    entity->m_owner = other.m_owner;
    entity->m_connection = other.m_connection;
    return entity;
}

// The connection is not taken over, so this entity keeps its own case and quoting rules.
void NamedEntity::swallowEntity(const NamedEntity &other)
{
    m_name = other.m_name;
    m_owner = other.m_owner;
}

void NamedEntity::setVoid()
{
    m_name = QString("");
    m_owner = nullptr;
}

// Paths

QString NamedEntity::writtenName() const
{
    // An expression is not an identifier, and quoting it would turn the whole text into one name.
    if (outputQuotesNames() && !isComplexExpression())
        return SmartFormatIdent(m_name, m_connection);
    return m_name;
}

QString NamedEntity::fullPath() const
{
    return m_owner ? m_owner->fullPath() + QLatin1Char('.') + writtenName() : writtenName();
}

// Looks only at dots inside the name itself and ignores the owner: the name hr.emp gives hr, a
// name without a dot gives null.
NamedEntityPtr NamedEntity::cutPath()
{
    const qsizetype dot = m_name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return nullptr;
    return entityWithPath(m_name.left(dot), m_connection);
}

// Without a connection names are compared exactly.
bool NamedEntity::isCaseSensitive() const
{
    return m_connection ? m_connection->isCaseSensitive() : true;
}

// Tries ever longer tails of the entity's path. For hr.emp.id these are id, emp.id and hr.emp.id;
// p.id does not match because only whole components are added.
bool PathCanReferToEntity(const QString &path, const NamedEntity &entity, bool caseSensitive)
{
    QString candidate = entity.name();
    const NamedEntity *current = &entity;
    for (;;) {
        if (sameName(candidate, path, caseSensitive))
            return true;
        current = current->owner().get();
        if (!current)
            return false;
        candidate = current->name() + QLatin1Char('.') + candidate;
    }
}

bool PathCanReferToNESelectedField(const QString &path, const NESelectedField &field, bool caseSensitive)
{
    if (!field.alias.isEmpty() && sameName(field.alias, path, caseSensitive))
        return true;
    return PathCanReferToEntity(path, field, caseSensitive);
}

// Only the first element is examined, so it decides for the whole list whether aliases take part
// in a search.
bool testIfArrayStoreNESelectedFields(const NamedEntityList &array)
{
    return !array.isEmpty() && dynamic_cast<const NESelectedField *>(array.first().get());
}

namespace {

// The raw path of an entity: searches compare names as stored, whatever the session.
QString rawPath(const NamedEntity &entity)
{
    // fullPath would not do here, because during a quoting session it could return quoted names
    // that no longer equal the stored ones.
    return entity.owner() ? rawPath(*entity.owner()) + QLatin1Char('.') + entity.name() : entity.name();
}

bool refersTo(const QString &path, const NamedEntityPtr &element, bool selected, bool caseSensitive)
{
    // The cast is repeated for each element, so one of another type in the list is still matched
    // by its path.
    if (selected)
        if (const auto *field = dynamic_cast<const NESelectedField *>(element.get()))
            return PathCanReferToNESelectedField(path, *field, caseSensitive);
    return PathCanReferToEntity(path, *element, caseSensitive);
}

} // namespace

NamedEntityPtr NamedEntity::findMatchedEntityInArray(const NamedEntityList &array) const
{
    const qsizetype at = indexOfEntityInArray(array);
    return at < 0 ? nullptr : array.at(at);
}

NamedEntityPtr NamedEntity::findUniquelyMatchedEntityInArray(const NamedEntityList &array) const
{
    const QString path = rawPath(*this);
    const bool selected = testIfArrayStoreNESelectedFields(array), caseSensitive = isCaseSensitive();
    NamedEntityPtr found;
    for (const NamedEntityPtr &element : array) {
        if (!refersTo(path, element, selected, caseSensitive))
            continue;
        // A second match makes the name ambiguous, so the search can stop at once.
        if (found)
            return nullptr;
        found = element;
    }
    return found;
}

qsizetype NamedEntity::indexOfEntityInArray(const NamedEntityList &array) const
{
    const QString path = rawPath(*this);
    const bool selected = testIfArrayStoreNESelectedFields(array), caseSensitive = isCaseSensitive();
    for (qsizetype i = 0; i < array.size(); ++i)
        if (refersTo(path, array.at(i), selected, caseSensitive))
            return i;
    return -1;
}

// The output session

void NamedEntity::LockSQLOutputSession(bool quote)
{
    // The mutex is held until UnlockSQLOutputSession, which must run on the same thread. It is not
    // recursive, so a session must not be opened inside another one.
    m_OutputSessionLock.lock();
    m_fIsOutputSessionLockOn = true;
    m_fOutputNeedQuoteWithTilde = quote;
}

void NamedEntity::UnlockSQLOutputSession()
{
    // The flags are cleared while the mutex is still held; done after the unlock, this could wipe
    // the flags of the next session.
    m_fIsOutputSessionLockOn = false;
    m_fOutputNeedQuoteWithTilde = false;
    m_OutputSessionLock.unlock();
}

bool NamedEntity::outputQuotesNames()
{
    return m_fIsOutputSessionLockOn && m_fOutputNeedQuoteWithTilde;
}

QString FormatIdentIfNecessary(const QString &name, SQLConnection *conn)
{
    return NamedEntity::outputQuotesNames() ? SmartFormatIdent(name, conn) : name;
}

QString FormatIdentIfNecessary2(const QString &name, bool complex, SQLConnection *conn)
{
    return complex ? name : FormatIdentIfNecessary(name, conn);
}

// Unlike the formatting functions above, this does not depend on the output session.
QString UnFormatIdentIfNecessary(const QString &name, SQLConnection *conn)
{
    return UnFormatIdent(name, conn);
}

// Tables

NETablePtr NETable::tableWithName(const QString &name, const NamedEntityPtr &owner, SQLConnection *conn)
{
    NETablePtr table(new NETable);
    table->initWithName(name, owner, conn);
    return table;
}

NETablePtr NETable::tableWithPath(const QString &path, SQLConnection *conn)
{
    NETablePtr table(new NETable);
    table->initWithPath(path, conn);
    return table;
}

QString NETable::declaration() const
{
    // The two-argument arg fills both places in one pass, so a % sequence inside a name is not
    // taken for a placeholder.
    if (m_originalEntity)
        return QStringLiteral("%1 %2").arg(m_originalEntity->stringValue(), stringValue());
    return stringValue();
}

QString NETable::originalName() const
{
    return m_originalEntity ? m_originalEntity->name() : name();
}

// While an alias is in use the table's own owner is null, and the schema is found only through the
// original entity.
NamedEntityPtr NETable::originalOwner() const
{
    return m_originalEntity ? m_originalEntity->owner() : owner();
}

QString NETable::originalPath() const
{
    return m_originalEntity ? m_originalEntity->fullPath() : fullPath();
}

// Renaming hr.emp to e keeps hr.emp as the original entity and leaves this table named e without
// an owner. An empty name, or one that already refers to the original such as emp, drops the alias
// instead.
bool NETable::renameToName(const QString &newName, const NamedEntityList &tables)
{
    const bool caseSensitive = isCaseSensitive();
    if (!newName.isEmpty() &&
        (!m_originalEntity || !PathCanReferToEntity(newName, *m_originalEntity, caseSensitive))) {
        if (entityWithName(newName, nullptr, m_connection)->findMatchedEntityInArray(tables))
            return false;
        // The copy must be taken before the owner and name are overwritten. On a change from one
        // alias to another the first original stays.
        if (!m_originalEntity)
            m_originalEntity = entityWithNamedEntity(*this);
        m_owner = nullptr;
        m_name = newName;
        return true;
    }
    if (!m_originalEntity)
        return true;
    // Without its alias the table answers to its original path again, so that path must not match
    // a table in the list.
    if (m_originalEntity->findMatchedEntityInArray(tables))
        return false;
    m_name = m_originalEntity->name();
    m_owner = m_originalEntity->owner();
    m_originalEntity = nullptr;
    return true;
}

// Columns

std::shared_ptr<NEInfoProvidedField>
NEInfoProvidedField::fieldWithFieldDef(const std::shared_ptr<TAdmFieldDef> &defn, const NamedEntityPtr &owner,
                                       SQLConnection *conn)
{
    std::shared_ptr<NEInfoProvidedField> field(new NEInfoProvidedField);
    // The name comes from the definition as it is, without unquoting; a null definition gives a
    // void field.
    field->m_name = defn ? defn->name() : QString("");
    field->m_owner = owner;
    field->m_connection = conn;
    field->m_defn = defn;
    return field;
}

NESelectedFieldPtr NESelectedField::fieldWithNEField(const NamedEntity &field,
                                                     const NamedEntityList &available)
{
    NESelectedFieldPtr selected(new NESelectedField);
    selected->m_name = field.name();
    selected->m_owner = field.owner();
    selected->m_connection = field.mySQLConnection();
    selected->alias = goodAliasForNEField(field, available);
    return selected;
}

NESelectedFieldPtr NESelectedField::entityWithComplexExpression(const QString &text, SQLConnection *conn)
{
    NESelectedFieldPtr field(new NESelectedField);
    // The text is stored verbatim, since unquoting is meant for identifiers and could alter an
    // expression.
    field->m_name = text.isNull() ? QString("") : text;
    field->m_connection = conn;
    field->fComplexExpression = true;
    return field;
}

// The bare column name serves as alias only if it matches exactly one available entity. With
// emp.id and dept.id both available, id is ambiguous and the result is empty.
QString NESelectedField::goodAliasForNEField(const NamedEntity &field, const NamedEntityList &available)
{
    const NamedEntityPtr bare = entityWithName(field.name(), nullptr, field.mySQLConnection());
    return bare->findUniquelyMatchedEntityInArray(available) ? field.name() : QString("");
}

QString NESelectedField::uniqueNameForNEField(const NamedEntity &field, const NamedEntityList &available)
{
    const QString alias = goodAliasForNEField(field, available);
    return alias.isEmpty() ? field.fullPath() : alias;
}

bool NESelectedField::hasAlias() const
{
    if (alias.isEmpty())
        return false;
    // An alias that merely repeats the end of the column's own path does not count: id on emp.id
    // needs no AS.
    return !PathCanReferToEntity(alias, *this, isCaseSensitive());
}

QString NESelectedField::quotedAlias() const
{
    return outputQuotesNames() ? SmartFormatIdent(alias, m_connection) : alias;
}

QString NESelectedField::stringValue() const
{
    // A column that is not shown has no AS entry to refer to, so it is written out in full.
    if (hasAlias() && fShowInOutput)
        return quotedAlias();
    if (aggregate.isEmpty())
        return fullPath();
    return QStringLiteral("%1(%2)").arg(aggregate, fullPath());
}

// Writes the defining form, for example SUM(emp.sal) AS total, where stringValue would give just
// total.
QString NESelectedField::declaration() const
{
    QString text = aggregate.isEmpty() ? fullPath() : QStringLiteral("%1(%2)").arg(aggregate, fullPath());
    if (hasAlias())
        text += QStringLiteral(" AS ") + quotedAlias();
    return text;
}

QString NESelectedField::stringValueBeforeAggregation() const
{
    // With an aggregate the alias names the aggregated result, so the text before aggregation has
    // to be the path.
    if (hasAlias() && aggregate.isEmpty() && fShowInOutput)
        return quotedAlias();
    return fullPath();
}

NonFlattenPath NonFlattenPathFromNamedEntity(const NamedEntity &entity)
{
    NonFlattenPath path;
    path.appendPathComponent(entity.name());
    for (NamedEntityPtr owner = entity.owner(); owner; owner = owner->owner())
        path.appendPathComponent(owner->name());
    // The walk goes from the name outwards and collects id, emp, hr; reversing gives hr, emp, id.
    path.reversePathComponents();
    return path;
}

NamedEntityPtr NamedEntityFromNonFlattenPath(const NonFlattenPath &path, int64_t first, int64_t last,
                                             SQLConnection *conn)
{
    // This check also ends the recursion: once last drops below first, the outermost component
    // gets a null owner. Testing first for a negative value ahead of the cast ensures that last is
    // not negative when it is converted to unsigned.
    if (last < first || first < 0 || static_cast<uint64_t>(last) >= path.numComponents())
        return nullptr;
    return NamedEntity::entityWithName(path.pathComponentAtIndex(last),
                                       NamedEntityFromNonFlattenPath(path, first, last - 1, conn), conn);
}
