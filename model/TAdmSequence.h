#pragma once

// A sequence of a schema: its numbers as the server prints them (texts from loading to statement,
// never converted) and its cycle flag. The generic answers are neutral; the factory makes the
// Oracle sequence (TAdmSequence_oracle), which does the work.

#include "model/DefinitionRead.h"
#include "model/TAdmObject.h"

class TAdmObjectSpace;

// The sequence's texts, as (getter, Setter) pairs.
#define KORVANE_SEQUENCE_TEXTS(X)                                                                            \
    X(owner, Owner)                                                                                          \
    X(oldName, OldName)                                                                                      \
    X(incrementBy, IncrementBy)                                                                              \
    X(maxValue, MaxValue)                                                                                    \
    X(minValue, MinValue)                                                                                    \
    X(cache, Cache)                                                                                          \
    X(lastNumber, LastNumber)

class TAdmSequence : public TAdmNamedObject, public DEMObject
{
public:
    // A new Oracle sequence bound to the context.
    static std::shared_ptr<TAdmSequence> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    // A new sequence has the empty name (a new design item).
    bool init() override;
    int entityTypeId() const override { return 22; }

    // The holder schema is not owned (it owns its sequences).
    std::shared_ptr<TAdmObjectSpace> holder() const { return m_holder.lock(); }
    void setHolder(const std::shared_ptr<TAdmObjectSpace> &holder) { m_holder = holder; }
    TAdmObject *parentNode() const override;
    std::shared_ptr<SQLConnectionBase> sharedConnection() const override;
    std::shared_ptr<SQLContext> contextForEntity() const override { return getSQLContext(); }

#define KORVANE_SEQUENCE_TEXT(field, Setter)                                                                 \
    QString field() const                                                                                    \
    {                                                                                                        \
        return m_##field;                                                                                    \
    }                                                                                                        \
    void set##Setter(const QString &value)                                                                   \
    {                                                                                                        \
        m_##field = value;                                                                                   \
    }
    KORVANE_SEQUENCE_TEXTS(KORVANE_SEQUENCE_TEXT)
#undef KORVANE_SEQUENCE_TEXT
    bool cycle() const
    {
        return m_cycle;
    }
    void setCycle(bool v)
    {
        m_cycle = v;
    }

    // Neutral answers of the generic sequence.
    virtual QList<int> GetSupportedPrivs() const
    {
        return {};
    }
    // The attributes as the server holds them, with how their read ended.
    virtual DefinitionRead GetSequenceInfo()
    {
        return DefinitionRead::failed(QString());
    }
    virtual std::shared_ptr<TAdmSequence> copySequence() const
    {
        return nullptr;
    }
    virtual int compare(const TAdmSequence &) const
    {
        return TAdmCompareUnchanged;
    }
    virtual QString GetAddChangeSQL(const TAdmSequence *, const QString &) const
    {
        return QStringLiteral("");
    }
    virtual bool order() const
    {
        return false;
    }
    virtual void setOrder(bool) {}
    virtual bool hasCache() const
    {
        return false;
    }
    virtual void setHasCache(bool) {}
    bool drop() override;

protected:
    void copySequenceFieldsTo(TAdmSequence &target) const;

private:
    std::weak_ptr<TAdmObjectSpace> m_holder;
#define KORVANE_SEQUENCE_FIELD(field, Setter) QString m_##field = QStringLiteral("");
    KORVANE_SEQUENCE_TEXTS(KORVANE_SEQUENCE_FIELD)
#undef KORVANE_SEQUENCE_FIELD
    bool m_cycle = false;
};

using TAdmSequencePtr = std::shared_ptr<TAdmSequence>;
