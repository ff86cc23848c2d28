/*
 * Moves values between the model and a form of plain texts, and decides whether a form may be
 * stored. FormOfPhysicalAttributes and WritePhysicalAttributesForm mirror each other, so an
 * attribute added to one needs its line in the other. The write does no checking of its own and
 * relies on CheckPhysicalAttributesForm having returned no refusal first.
 */
#include "designers/common/PhysicalAttributesForm.h"

#include "model/oracle/TAdmPhysicalAttributes.h"

namespace {

// Compared when reading and stored when writing, so both directions must share this one text.
const QString kUnlimited = QStringLiteral("UNLIMITED");

// A percentage of the form: digits only, and when given 0 to 99.
std::optional<PhysicalAttributesRefusal> percentageRefusal(const QString &text,
                                                           PhysicalAttributesControl control)
{
    if (!DigitsOnly(text))
        return PhysicalAttributesRefusal{QStringLiteral("inputnotnumerical"), control};
    bool ok = true;
    // toInt runs before ok is read. A number too large for an int, such as 99999999999, yields 0
    // with ok false, so the second test refuses what the first lets through.
    if (!text.isEmpty() && (text.toInt(&ok) > 99 || !ok))
        return PhysicalAttributesRefusal{QStringLiteral("inputmustbetween0and99"), control};
    return std::nullopt;
}

} // namespace

bool DigitsOnly(const QString &text)
{
    // Compares with the ASCII digits because QChar::isDigit also accepts digits of other scripts.
    // A sign, a space or a decimal point fails too, as in -5 or 1.5.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

std::optional<PhysicalAttributesRefusal> CheckPhysicalAttributesForm(const PhysicalAttributesForm &f)
{
    if (auto refusal = percentageRefusal(f.pctFree, kPAPctFree))
        return refusal;
    if (auto refusal = percentageRefusal(f.pctUsed, kPAPctUsed))
        return refusal;
    // Both texts are known to be 0 to 99 here, so toInt cannot fail. 60 and 40 pass, 60 and 41 are
    // refused; with one of them empty there is no sum to check.
    if (!f.pctFree.isEmpty() && !f.pctUsed.isEmpty() && f.pctFree.toInt() + f.pctUsed.toInt() > 100)
        return PhysicalAttributesRefusal{QStringLiteral("freeusedsummustbe100"), std::nullopt};
    // With the unlimited box on, the maximum's entry is null and skipped, since the write ignores
    // that text. These values are never converted to a number, so their size is not limited here.
    const QList<std::pair<const QString *, PhysicalAttributesControl>> numbers = {
        {&f.iniTrans, kPAIniTrans},
        {&f.maxTrans, kPAMaxTrans},
        {&f.initial, kPAInitial},
        {&f.next, kPANext},
        {&f.minExtents, kPAMinExtents},
        {f.maxUnlimited ? nullptr : &f.maxExtents, kPAMaxExtents},
        {&f.pctIncrease, kPAPctIncrease},
        {&f.freelists, kPAFreelists},
        {&f.freelistGroups, kPAFreelistGroups},
    };
    for (const auto &[text, control] : numbers)
        if (text && !DigitsOnly(*text))
            return PhysicalAttributesRefusal{QStringLiteral("inputnotnumerical"), control};
    return std::nullopt;
}

QList<PhysicalAttributesControl> ControlsDisabledByOptions(int mask)
{
    // A control is disabled when the mask shares a bit with its test value.
    static const std::pair<PhysicalAttributesControl, int> kTests[] = {
        {kPAPctUsed, 1},    {kPAIniTrans, 2},  {kPAMaxTrans, 3},
        {kPABufferPool, 4}, {kPAFreelists, 5}, {kPAFreelistGroups, 6},
    };
    QList<PhysicalAttributesControl> disabled;
    // Mask 1 disables PCTUSED, MAXTRANS and FREELISTS, as 1, 3 and 5 share its lowest bit. Mask 3
    // adds INITRANS and FREELIST GROUPS, and 7 also BUFFER_POOL.
    for (const auto &[control, test] : kTests)
        if (mask & test)
            disabled << control;
    return disabled;
}

PhysicalAttributesForm FormOfPhysicalAttributes(const TAdmPhysicalAttributes *a)
{
    PhysicalAttributesForm f;
    if (!a)
        return f;
    f.pctFree = a->pctFree();
    f.pctUsed = a->pctUsed();
    f.iniTrans = a->iniTrans();
    f.maxTrans = a->maxTrans();
    f.initial = a->initialExtent();
    f.initialUnit = a->initialExtentUnit();
    f.next = a->nextExtent();
    f.nextUnit = a->nextExtentUnit();
    f.minExtents = a->minExtents();
    // One model text is split into a box and a field here; the write joins them again.
    f.maxUnlimited = a->maxExtents() == kUnlimited;
    f.maxExtents = f.maxUnlimited ? QString() : a->maxExtents();
    f.pctIncrease = a->pctIncrease();
    f.bufferPool = a->bufferPool() == QLatin1String("DEFAULT") ? QString() : a->bufferPool();
    f.freelists = a->freelists();
    f.freelistGroups = a->freelistGroups();
    return f;
}

void WritePhysicalAttributesForm(const PhysicalAttributesForm &f, TAdmPhysicalAttributes *a)
{
    if (!a)
        return;
    a->setPctFree(f.pctFree);
    a->setPctUsed(f.pctUsed);
    a->setIniTrans(f.iniTrans);
    a->setMaxTrans(f.maxTrans);
    a->setInitialExtent(f.initial);
    a->setInitialExtentUnit(f.initialUnit);
    a->setNextExtent(f.next);
    a->setNextExtentUnit(f.nextUnit);
    a->setMinExtents(f.minExtents);
    a->setMaxExtents(f.maxUnlimited ? kUnlimited : f.maxExtents);
    a->setPctIncrease(f.pctIncrease);
    a->setBufferPool(f.bufferPool);
    a->setFreelists(f.freelists);
    a->setFreelistGroups(f.freelistGroups);
}
