#pragma once

// The names of the visual query model: a bare name, the chain of owners that qualifies it (a column's
// owner is its table, a table's is its schema) and the connection whose rules decide case sensitivity
// and quoting. Tables take and give up aliases, selected columns keep their alias and aggregate, and
// one process-wide output session switches quoting on while a SELECT text is written.

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class SQLConnection;
class TAdmFieldDef;

class NamedEntity;
using NamedEntityPtr = std::shared_ptr<NamedEntity>;
using NamedEntityList = QList<NamedEntityPtr>;

class NamedEntity : public std::enable_shared_from_this<NamedEntity>
{
public:
    virtual ~NamedEntity() = default;
    // initWithName:owner:conn:: the name is unquoted for the connection; a null name is empty.
    static NamedEntityPtr entityWithName(const QString &name, const NamedEntityPtr &owner,
                                         SQLConnection *conn);
    // initWithPath:conn:: the text split at its dots into the name and an owner chain.
    static NamedEntityPtr entityWithPath(const QString &path, SQLConnection *conn);
    // initWithNamedEntity:: the other's name, owner (shared) and connection.
    static NamedEntityPtr entityWithNamedEntity(const NamedEntity &other);

    QString name() const { return m_name; }
    NamedEntityPtr owner() const { return m_owner; }
    SQLConnection *mySQLConnection() const { return m_connection; }
    void setOwner(const NamedEntityPtr &owner) { m_owner = owner; }
    void swallowEntity(const NamedEntity &other);
    void setVoid();
    bool isVoid() const { return m_name.isEmpty(); }

    QString fullPath() const;
    virtual QString stringValue() const { return fullPath(); }
    // The owner part of the current name split at its last ".", or null.
    NamedEntityPtr cutPath();
    bool isCaseSensitive() const;
    virtual bool isComplexExpression() const { return false; }

    // The first element this entity's path can refer to; the only one, or null when none or several.
    NamedEntityPtr findMatchedEntityInArray(const NamedEntityList &array) const;
    NamedEntityPtr findUniquelyMatchedEntityInArray(const NamedEntityList &array) const;
    qsizetype indexOfEntityInArray(const NamedEntityList &array) const; // -1: none

    // The output session: one at a time in the process; names are quoted in it when quote is set.
    static void LockSQLOutputSession(bool quote);
    static void UnlockSQLOutputSession();
    // Whether names are quoted right now.
    static bool outputQuotesNames();

protected:
    NamedEntity() = default;
    void initWithName(const QString &name, const NamedEntityPtr &owner, SQLConnection *conn);
    void initWithPath(const QString &path, SQLConnection *conn);
    // The name as fullPath writes it (quoted during a quoting session unless complex).
    QString writtenName() const;

    QString m_name;
    NamedEntityPtr m_owner;
    SQLConnection *m_connection = nullptr;
};

class NETable : public NamedEntity
{
public:
    static std::shared_ptr<NETable> tableWithName(const QString &name, const NamedEntityPtr &owner,
                                                  SQLConnection *conn);
    static std::shared_ptr<NETable> tableWithPath(const QString &path, SQLConnection *conn);

    NamedEntityPtr originalEntity() const { return m_originalEntity; }
    // "<table> <alias>" while an alias is in use, else the table's path.
    QString declaration() const;
    QString originalName() const;
    NamedEntityPtr originalOwner() const;
    QString originalPath() const;
    // A new alias, or the empty text to drop the alias; NO (nothing changed) on a clash.
    bool renameToName(const QString &newName, const NamedEntityList &tables);

    uint16_t fVisit = 0; // the join walk's flags: 1 entered, 2 finished

private:
    NamedEntityPtr m_originalEntity;
};
using NETablePtr = std::shared_ptr<NETable>;

class NEInfoProvidedField : public NamedEntity
{
public:
    static std::shared_ptr<NEInfoProvidedField> fieldWithFieldDef(const std::shared_ptr<TAdmFieldDef> &defn,
                                                                  const NamedEntityPtr &owner,
                                                                  SQLConnection *conn);
    std::shared_ptr<TAdmFieldDef> defn() const { return m_defn; }

private:
    std::shared_ptr<TAdmFieldDef> m_defn;
};

class NESelectedField : public NamedEntity
{
public:
    // initWithNEField:fromArray:: a selected column made from an available one, with its default alias.
    static std::shared_ptr<NESelectedField> fieldWithNEField(const NamedEntity &field,
                                                             const NamedEntityList &available);
    // entityWithComplexExpression:conn:: an expression text, shown, without owner or alias.
    static std::shared_ptr<NESelectedField> entityWithComplexExpression(const QString &text,
                                                                        SQLConnection *conn);
    static QString goodAliasForNEField(const NamedEntity &field, const NamedEntityList &available);
    static QString uniqueNameForNEField(const NamedEntity &field, const NamedEntityList &available);

    bool hasAlias() const;
    QString stringValue() const override;
    QString declaration() const;
    QString stringValueBeforeAggregation() const;
    bool isComplexExpression() const override { return fComplexExpression && !m_owner; }

    bool fShowInOutput = true;
    QString alias;
    QString aggregate;
    QString sortOrderForGrouping;
    bool fSortInOrderByStmt = false;
    bool fComplexExpression = false;

private:
    QString quotedAlias() const;
};
using NESelectedFieldPtr = std::shared_ptr<NESelectedField>;

// An ORDER BY entry of the model: the sorted item and "ASC" or "DESC".
struct Pair
{
    NamedEntityPtr value1;
    QString value2;
};

// A path refers to an entity when it equals a dotted tail of the entity's full path, under the case rule;
// a selected column also answers to its alias.
bool PathCanReferToEntity(const QString &path, const NamedEntity &entity, bool caseSensitive);
bool PathCanReferToNESelectedField(const QString &path, const NESelectedField &field, bool caseSensitive);
bool testIfArrayStoreNESelectedFields(const NamedEntityList &array);
QString FormatIdentIfNecessary(const QString &name, SQLConnection *conn);
QString FormatIdentIfNecessary2(const QString &name, bool complex, SQLConnection *conn);
QString UnFormatIdentIfNecessary(const QString &name, SQLConnection *conn);

class NonFlattenPath;
// A name and its owners as a path that starts at the outermost owner, and back: components first to
// last, the last one the name (null when last < first or outside the path).
NonFlattenPath NonFlattenPathFromNamedEntity(const NamedEntity &entity);
NamedEntityPtr NamedEntityFromNonFlattenPath(const NonFlattenPath &path, int64_t first, int64_t last,
                                             SQLConnection *conn);
