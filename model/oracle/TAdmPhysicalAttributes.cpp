/*
 * Turns a set of segment attributes into the text at the end of a CREATE or ALTER statement. One
 * table drives everything: each row names the getters for a value and its unit, and the SQL
 * builder walks the rows in order, asks a filter whether the clause applies, and appends it. The
 * original attributes, or null, select the mode: null means CREATE, otherwise the two sets are
 * compared.
 */
#include "model/oracle/TAdmPhysicalAttributes.h"

void TAdmPhysicalAttributes::setBufferPool(const QString &value)
{
    m_bufferPool = value.isEmpty() ? QStringLiteral("DEFAULT") : value;
}

namespace {
enum class Mode { Create, Alter };

// One clause of the table below: where it goes, its keyword, its value and unit, and when it is
// written in each mode.
struct Clause
{
    bool storage;
    const char *keyword;
    QString (TAdmPhysicalAttributes::*value)() const;
    QString (TAdmPhysicalAttributes::*unit)() const;
    bool inCreate, inAlter;
};

// Row order is output order within the plain clauses and within STORAGE. INITIAL and FREELIST
// GROUPS have inAlter false, so a change to either yields no ALTER text.
const Clause kClauses[] = {
    {false, "PCTFREE", &TAdmPhysicalAttributes::pctFree, nullptr, true, true},
    {false, "PCTUSED", &TAdmPhysicalAttributes::pctUsed, nullptr, true, true},
    {false, "INITRANS", &TAdmPhysicalAttributes::iniTrans, nullptr, true, true},
    {false, "MAXTRANS", &TAdmPhysicalAttributes::maxTrans, nullptr, true, true},
    {true, "INITIAL", &TAdmPhysicalAttributes::initialExtent, &TAdmPhysicalAttributes::initialExtentUnit,
     true, false},
    {true, "NEXT", &TAdmPhysicalAttributes::nextExtent, &TAdmPhysicalAttributes::nextExtentUnit, true, true},
    {true, "MINEXTENTS", &TAdmPhysicalAttributes::minExtents, nullptr, true, true},
    {true, "MAXEXTENTS", &TAdmPhysicalAttributes::maxExtents, nullptr, true, true},
    {true, "PCTINCREASE", &TAdmPhysicalAttributes::pctIncrease, nullptr, true, true},
    {true, "BUFFER_POOL", &TAdmPhysicalAttributes::bufferPool, nullptr, true, true},
    {true, "FREELISTS", &TAdmPhysicalAttributes::freelists, nullptr, true, true},
    {true, "FREELIST GROUPS", &TAdmPhysicalAttributes::freelistGroups, nullptr, true, false},
};

bool written(const Clause &clause, const TAdmPhysicalAttributes &attributes,
             const TAdmPhysicalAttributes *original)
{
    const QString value = (attributes.*clause.value)();
    const bool bufferPool = clause.value == &TAdmPhysicalAttributes::bufferPool;
    // The buffer pool is never empty, so DEFAULT plays the part that empty text plays for the
    // other values.
    if (!original)
        return clause.inCreate && (bufferPool ? value != QLatin1String("DEFAULT") : !value.isEmpty());
    if (!clause.inAlter)
        return false;
    // Values compare as typed: 10 and 010 differ, and so do 1 M and 1048576.
    bool changed = value != (original->*clause.value)();
    // NEXT going from 1 K to 1 M keeps the value 1, so only the unit shows the change.
    if (clause.unit)
        changed = changed || (attributes.*clause.unit)() != (original->*clause.unit)();
    // A change back to DEFAULT is written; a cleared value leaves the segment's value.
    return changed && (bufferPool || !value.isEmpty());
}
} // namespace

QString TAdmPhysicalAttributes::sqlWithOriginalPhyAttrs(const TAdmPhysicalAttributes *original) const
{
    QString head = QStringLiteral("");
    const QString storageStart = QStringLiteral(" STORAGE(");
    // Storage clauses collect apart from the others. PCTFREE 10, INITIAL 64 K and NEXT 1 M give "
    // PCTFREE 10 STORAGE( INITIAL 64 K NEXT 1 M)"; if none was added, the bare opening is dropped.
    QString storage = storageStart;
    for (const Clause &clause : kClauses) {
        if (!written(clause, *this, original))
            continue;
        QString text = QStringLiteral(" %1 %2").arg(QLatin1String(clause.keyword), (this->*clause.value)());
        if (clause.unit && !(this->*clause.unit)().isEmpty())
            text += QLatin1Char(' ') + (this->*clause.unit)();
        (clause.storage ? storage : head) += text;
    }
    return storage == storageStart ? head : head + storage + QLatin1Char(')');
}
