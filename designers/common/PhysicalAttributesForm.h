#pragma once

// The physical attributes sheet's rules without a widget: the form's texts, the checks OK runs in
// their order, the controls an option mask disables, and the copies between the form and the
// model. Every value is text, as the model keeps it.

#include <QList>
#include <QString>
#include <optional>

class TAdmPhysicalAttributes;

// The sheet's controls, in the order OK checks them.
enum PhysicalAttributesControl : int {
    kPAPctFree,
    kPAPctUsed,
    kPAIniTrans,
    kPAMaxTrans,
    kPAInitial,
    kPAInitialUnit,
    kPANext,
    kPANextUnit,
    kPAMinExtents,
    kPAMaxExtents,
    kPAPctIncrease,
    kPABufferPool,
    kPAFreelists,
    kPAFreelistGroups,
};

struct PhysicalAttributesForm
{
    QString pctFree, pctUsed, iniTrans, maxTrans;
    QString initial, initialUnit, next, nextUnit;
    QString minExtents, maxExtents;
    bool maxUnlimited = false;
    QString pctIncrease;
    QString bufferPool; // empty: the default pool
    QString freelists, freelistGroups;
    bool operator==(const PhysicalAttributesForm &) const = default;
};

// No character outside 0-9; the empty text passes.
bool DigitsOnly(const QString &text);

// The first refusal of OK: the alert's key and the control whose text is selected for retyping
// (none for the sum of the two percentages).
struct PhysicalAttributesRefusal
{
    QString key;
    std::optional<PhysicalAttributesControl> control;
    bool operator==(const PhysicalAttributesRefusal &) const = default;
};
std::optional<PhysicalAttributesRefusal> CheckPhysicalAttributesForm(const PhysicalAttributesForm &form);

// The controls a designer's option mask disables (0, 1, 3, 7 in use).
QList<PhysicalAttributesControl> ControlsDisabledByOptions(int mask);

// The form showing the model: its units as stored, an UNLIMITED maximum as the box on with an
// empty field, the DEFAULT pool as the empty item. None: an empty form.
PhysicalAttributesForm FormOfPhysicalAttributes(const TAdmPhysicalAttributes *attributes);
// OK's write-back of a form that passed the checks.
void WritePhysicalAttributesForm(const PhysicalAttributesForm &form, TAdmPhysicalAttributes *attributes);
