/*
 * Creates sequences and ties each to its schema through a weak link; the connection, the parent
 * node and the drop all go through that link and answer null or false once the schema is gone.
 */
#include "model/TAdmSequence.h"

#include "model/EntityKinds.h"
#include "model/TAdmObjectSpace.h"
#include "model/oracle/TAdmSequence_oracle.h"

std::shared_ptr<TAdmSequence> TAdmSequence::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmSequence_oracle>(context);
}

bool TAdmSequence::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    return true;
}

TAdmObject *TAdmSequence::parentNode() const
{
    // The raw pointer does not keep the schema alive, so it must not be stored.
    return holder().get();
}

std::shared_ptr<SQLConnectionBase> TAdmSequence::sharedConnection() const
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    return schema ? schema->sharedConnection() : nullptr;
}

bool TAdmSequence::drop()
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    return schema && schema->DropEntity(ObjectIdentityInSchema(name(), schema.get()),
                                        QStringLiteral("sequence"), QStringLiteral(""));
}

void TAdmSequence::copySequenceFieldsTo(TAdmSequence &target) const
{
    target.setName(name());
    // The copy points to the same schema, again without owning it.
    target.m_holder = m_holder;
#define KORVANE_SEQUENCE_COPY(field, Setter) target.m_##field = m_##field;
    KORVANE_SEQUENCE_TEXTS(KORVANE_SEQUENCE_COPY)
#undef KORVANE_SEQUENCE_COPY
    target.m_cycle = m_cycle;
}
