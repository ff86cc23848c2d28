#include "model/oracle/TAdmStoredProc_oracle.h"

std::shared_ptr<TAdmStoredProc> TAdmStoredProc_oracle::copyProc() const
{
    std::shared_ptr<TAdmStoredProc> copy = TAdmStoredProc::copyProc();
    auto *routine = dynamic_cast<TAdmStoredProc_oracle *>(copy.get());
    if (!routine)
        return copy;
        // The aggregate flag stays with the routine as loaded.
#define KORVANE_ROUTINE_COPY(getter, Setter) routine->m_##getter = m_##getter;
    KORVANE_ORACLE_ROUTINE_TEXTS(KORVANE_ROUTINE_COPY)
#undef KORVANE_ROUTINE_COPY
    routine->m_aggregate = QStringLiteral("");
    routine->m_valid = m_valid;
    routine->setOid(oid());
    return copy;
}
