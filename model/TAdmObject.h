#pragma once

// Root of the object model. Every model object is a std::shared_ptr object created as
//   auto object = NewModelObject<TAdmTable_oracle>(context);   // allocate, bindWithContext, init
// A holder owns the lists of its children; references up the tree are weak or plain pointers.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QObject;
class SQLContext;
class SQLConnectionBase;
class TAdmObject;
class TAdmNamedObject;

using TAdmObjectPtr = std::shared_ptr<TAdmObject>;

// Result of compare: of an edited copy against the object as loaded.
enum TAdmCompareResult : int {
    TAdmCompareUnchanged = -1,
    TAdmCompareChanged = 13,
    TAdmCompareChangedLightly = 29,
};

// Change status of an edited column, key or constraint definition.
enum TAdmChangeStatus : int {
    ChangeStatusUnchanged = -1,
    ChangeStatusFullDefinition = 0,
    ChangeStatusDropped = 9,
    ChangeStatusNew = 12,
    ChangeStatusChanged = 13,
    ChangeStatusChangedLightly = 29,
};

// The accumulated status becomes the bitwise AND of itself and the new one; -1 is the neutral start.
inline void CombineChangeStatus(int *accumulated, int status)
{
    *accumulated &= status;
}

// Model interfaces (a protocol is an abstract class; dynamic_cast asks whether an object adopts one).
class TAdmDesignableItemBase
{
public:
    virtual ~TAdmDesignableItemBase() = default;
    virtual bool isNewDesignItem() const = 0;
    virtual void setAsNewDesignItem() = 0;
};

class TAdmDesignableItem
{
public:
    virtual ~TAdmDesignableItem() = default;
    virtual bool shouldOpenNewDesignView() = 0;
    virtual bool openDesignView(QObject *controller) = 0;
};

// Objects that can be run or debugged in a designer of their own (routines).
class TAdmRunnableItem
{
public:
    virtual ~TAdmRunnableItem() = default;
    virtual bool executeDesignView(QObject *sender) = 0;
    virtual bool debugDesignView(QObject *sender) = 0;
};

class TAdmChangableDefItem
{
public:
    virtual ~TAdmChangableDefItem() = default;
    virtual QString getOriginalKey() const = 0;
    virtual void setOriginalKey(const QString &key) = 0;
    virtual int getChangeStatus() const = 0;
    virtual void setChangeStatus(int status) = 0;
};

class SaveChangeSQLGeneration
{
public:
    virtual ~SaveChangeSQLGeneration() = default;
    // The main statement for a change status; further statements go to overflowQueries.
    virtual QString getSaveChangeSQL(int status, QStringList *overflowQueries, void *contextInfo) = 0;
};

// A node of the object tree.
class DEMObject
{
public:
    virtual ~DEMObject() = default;
    virtual TAdmObject *parentNode() const = 0;
    virtual std::shared_ptr<SQLConnectionBase> sharedConnection() const = 0;
};

class TAdmObjectInformation
{
public:
    virtual ~TAdmObjectInformation() = default;
    virtual QStringList getObjectLabels() { return {}; }
    virtual QVariantList getObjectValues() { return {}; }
};

class TAdmObjectDDL
{
public:
    virtual ~TAdmObjectDDL() = default;
    virtual QString getObjectDDL() = 0;
};

class TAdmObject : public std::enable_shared_from_this<TAdmObject>
{
public:
    TAdmObject() = default;
    virtual ~TAdmObject() = default;
    TAdmObject(const TAdmObject &) = delete;
    TAdmObject &operator=(const TAdmObject &) = delete;

    // A null context binds the shared empty context.
    TAdmObject *bindWithContext(const std::shared_ptr<SQLContext> &context);
    virtual bool init() { return true; }

    void setSQLContext(const std::shared_ptr<SQLContext> &context);
    std::shared_ptr<SQLContext> getSQLContext() const { return m_SQLContext; }
    static std::shared_ptr<SQLContext> sharedEmptyContext();

    virtual QString objectType() const { return QStringLiteral("?"); }
    virtual int objectTypeEnum() const { return 0; }
    virtual bool canHaveOwner() const { return true; }
    virtual bool canHaveComment() const { return false; }

    bool isSystemObject() const { return m_fSystem; }
    void setSystemObject(bool v) { m_fSystem = v; }
    bool isForcedVisible() const { return m_fForcedVisible; }
    void setForcedVisible(bool v) { m_fForcedVisible = v; }
    bool isVisible() const { return m_fForcedVisible || !m_fSystem; }
    QVariant oid() const { return m_oid; }
    void setOid(const QVariant &oid) { m_oid = oid; }

    void copyAdmObject(const TAdmObject &other);

    // 0 success, 1 not applicable, 2 not connected, 3 a statement failed (the rest were not run).
    int saveChange(int status, void *contextInfo, SQLConnectionBase *connection);

    // Item actions (TAdmItemAction); each answers whether it was carried out.
    // Designs the object; kinds with a data viewer of their own open it instead.
    virtual bool performOpenAction(QObject *sender);
    bool performDesignAction(QObject *sender);
    bool performNewAction(QObject *sender);
    bool performExecuteAction(QObject *sender);
    bool performDebugAction(QObject *sender);
    bool performRunAction(QObject *sender, bool debug);

    // The object type id of the kind (see GetTypeIdForEntity) and the context that serves the
    // object (see GetContextForEntity); each kind answers its own.
    virtual int entityTypeId() const { return -1; }
    virtual std::shared_ptr<SQLContext> contextForEntity() const { return nullptr; }

private:
    std::shared_ptr<SQLContext> m_SQLContext;
    bool m_fSystem = false;
    bool m_fForcedVisible = false;
    QVariant m_oid;
};

class TAdmNamedObject : public TAdmObject, public TAdmDesignableItemBase
{
public:
    bool init() override;

    QString name() const { return m_name; }
    virtual void setName(const QString &name) { m_name = name; }
    // Within one holder, objects of this kind are found by name alone.
    virtual bool nameIsUnique() const { return true; }

    bool isNewDesignItem() const override { return !m_name.isNull() && m_name.isEmpty(); }
    void setAsNewDesignItem() override;

    virtual QString objectSignature() const;
    QString objectSignatureWithLocation() const;
    // The name as lists and questions show it; objects kept in files show a stored ":" as "/".
    virtual QString displayName() const { return m_name; }
    QString objectDisplayName(bool qualified) const;

    bool hasEqualScopeWith(const TAdmNamedObject &other) const;
    int compareScopeWith(const TAdmNamedObject &other, Qt::CaseSensitivity options) const;
    bool hasEqualIDWith(const TAdmNamedObject &other) const;
    int compareIDWith(const TAdmNamedObject &other, Qt::CaseSensitivity options) const;
    int compareIDWith(const TAdmNamedObject &other) const { return compareIDWith(other, Qt::CaseSensitive); }
    int compareCaseInsensitiveIDWith(const TAdmNamedObject &other) const
    {
        return compareIDWith(other, Qt::CaseInsensitive);
    }

    // Lifecycle defaults refuse: each kind overrides what it supports.
    virtual bool drop() { return false; }
    virtual bool duplicate() { return false; }
    virtual bool rename(const QString &newName)
    {
        (void)newName;
        return false;
    }
    virtual bool duplicateTo(TAdmObject *target)
    {
        (void)target;
        return false;
    }

    void setCategoryHolder(TAdmObject *holder) { m_categoryHolder = holder; }
    TAdmObject *categoryHolder() const { return m_categoryHolder; }
    virtual QString apparentHolder() const { return QString(); }
    // The connection object the object lives under (a connection answers itself).
    virtual TAdmObject *server() const { return nullptr; }
    void alertError(const QString &message) const;

    bool expandedInConnectionTree = false;

private:
    QString m_name;
    TAdmObject *m_categoryHolder = nullptr;
};

using TAdmNamedObjectPtr = std::shared_ptr<TAdmNamedObject>;

// allocate, bindWithContext, init; null when init fails.
template <class T> std::shared_ptr<T> NewModelObject(const std::shared_ptr<SQLContext> &context)
{
    auto object = std::make_shared<T>();
    object->bindWithContext(context);
    if (!object->init())
        return nullptr;
    return object;
}

// nil-safe text equality: both null, or equal texts (a null and an empty text differ).
bool compareString(const QString &a, const QString &b);
