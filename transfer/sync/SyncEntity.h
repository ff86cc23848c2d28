#pragma once

// What the synchronizers walk and address. An entity is a QVariant: a model object (TAdmObjectPtr), a
// key range (BranchPtr), a fetched row (RowDataPtr), a NonFlattenPath, a text or a number. A URL is
// either a list (the connection first, then the names and entities below it) or a text path whose
// components end with "/".

#include <QList>
#include <QMetaType>
#include <QVariant>
#include <memory>

class Branch;
class RowData;
class SQLConnectionBase;
class TAdmObject;

using SyncConnectionPtr = std::shared_ptr<SQLConnectionBase>;
using BranchPtr = std::shared_ptr<Branch>;
using RowDataPtr = std::shared_ptr<RowData>;
using SyncModelObjectPtr = std::shared_ptr<TAdmObject>;

Q_DECLARE_METATYPE(SyncConnectionPtr)
Q_DECLARE_METATYPE(BranchPtr)
Q_DECLARE_METATYPE(RowDataPtr)
Q_DECLARE_METATYPE(SyncModelObjectPtr)

// A stream of entities in the delegate's identity order; the walk without reordering reads it once.
class SyncEntityEnumerator
{
public:
    virtual ~SyncEntityEnumerator() = default;
    // The next entity, or false after the last.
    virtual bool nextObject(QVariant *entity) = 0;
};

// An enumerator over a list held in memory.
class SyncListEnumerator : public SyncEntityEnumerator
{
public:
    explicit SyncListEnumerator(QVariantList entities) : m_entities(std::move(entities)) {}
    bool nextObject(QVariant *entity) override;

private:
    QVariantList m_entities;
    qsizetype m_next = 0;
};

bool IsListUrl(const QVariant &url);
bool IsTextUrl(const QVariant &url);
// The connection at the head of a list URL, or none.
SyncConnectionPtr ConnectionAtHeadOfUrl(const QVariant &url);
QVariant ConnectionEntity(const SyncConnectionPtr &connection);
BranchPtr BranchOfEntity(const QVariant &entity);
RowDataPtr RowDataOfEntity(const QVariant &entity);
SyncModelObjectPtr ModelObjectOfEntity(const QVariant &entity);
// A total order for values of any kind: NULL first, then by value where the kinds compare, else by kind
// and text, so that two different values never count as the same key. -1, 0 or 1.
int CompareSyncValues(const QVariant &first, const QVariant &second);
