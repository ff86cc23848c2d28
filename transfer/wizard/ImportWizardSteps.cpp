/*
 * Decides whether the wizard may move to another step and what has to be done on the way, driving
 * the job through its interface. A request enters at setCurStep, which runs the entry checks of a
 * forward move or the clean-up of a backward one, and changes the current step only once nothing
 * has refused. The prepared flags let a return visit skip work already done, and change() clears
 * them when an earlier choice is edited. Steps are bits of one mask, bit 1 for step 1, so a
 * skipped step is simply never set.
 */
#include "transfer/wizard/ImportWizardSteps.h"

#include "transfer/TAdmImportProfile.h"

#include <array>

namespace {

struct ChangeRule
{
    ImportWizardChange change;
    bool clearsFiles;
    bool clearsMapping;
    int resetTo; // 0: the step list stays
};

// For example, Encoding keeps the files flag, drops the mapping and leaves steps 1 and 2 enabled.
constexpr std::array<ChangeRule, 9> kChangeRules{{
    {ImportWizardChange::Format, true, true, 1},
    {ImportWizardChange::Encoding, false, true, 2},
    {ImportWizardChange::Sources, true, true, 0},
    {ImportWizardChange::FormatOption, false, true, 3},
    {ImportWizardChange::RowTag, false, true, 0},
    {ImportWizardChange::CheckMenu, false, true, 0},
    {ImportWizardChange::ValueFormat, false, true, 4},
    {ImportWizardChange::TargetTable, false, true, 5},
    {ImportWizardChange::FieldMappingText, false, false, 6},
}};

using B = ImportWizardButtons;
// Rows are indexed by status, so their order must stay that of the Status enum. The values in a
// row follow the field order of ImportWizardButtons.
constexpr std::array<ImportWizardButtons, 4> kStatusButtons{{
    {B::Shown, B::Hidden, B::Shown, B::Shown, B::Hidden, B::Disabled, B::Hidden, nullptr, nullptr},
    {B::Hidden, B::Shown, B::Shown, B::Disabled, B::Hidden, B::Shown, B::Hidden, nullptr, nullptr},
    {B::Hidden, B::Shown, B::Hidden, B::Hidden, B::Shown, B::Shown, B::Hidden, "stop", "pause"},
    {B::Hidden, B::Shown, B::Hidden, B::Hidden, B::Hidden, B::Shown, B::Shown, "close", "pause"},
}};

} // namespace

ImportWizardButtons ImportWizardSteps::buttonsForStatus(int status)
{
    // A status outside 0 to 3 gets the row of Choosing.
    return kStatusButtons[static_cast<size_t>(status >= 0 && status <= 3 ? status : 0)];
}

char ImportWizardSteps::formatPageLetter(int32_t type)
{
    switch (type) {
    case kImportXML:
    case kImportJSON:
        return 'b';
    case kImportXLS:
    case kImportXLSX:
        return 'c';
    case kImportAccess:
        return 'd';
    case kImportODBC:
        return 'e';
    default:
        return 'a';
    }
}

QString ImportWizardSteps::pageName() const
{
    if (m_curStep >= kMaxStep)
        return QStringLiteral("stepMax");
    QString name = QStringLiteral("step%1").arg(m_curStep);
    if (m_curStep == 3)
        name += QLatin1Char(formatPageLetter(m_job.importType()));
    return name;
}

// Moves the selection but not the current step. Step 3 gives bits 1, 2 and 3, a mask of 14; the
// last step enables itself alone.
void ImportWizardSteps::resetStepMatrixTo(int step)
{
    m_selected = step;
    if (step < kMaxStep) {
        m_enabled = 0;
        for (int i = 1; i <= step; ++i)
            m_enabled |= 1u << i;
    } else {
        m_enabled = 1u << step;
    }
}

void ImportWizardSteps::change(ImportWizardChange what)
{
    for (const ChangeRule &rule : kChangeRules) {
        if (rule.change != what)
            continue;
        if (rule.clearsFiles)
            m_filesPrepared = false;
        if (rule.clearsMapping)
            m_mappingPrepared = false;
        if (rule.resetTo > 0)
            resetStepMatrixTo(rule.resetTo);
        return;
    }
}

// Refuses steps outside 1 to 8. The into functions may replace the target, because some formats
// skip pages.
bool ImportWizardSteps::setCurStep(int step)
{
    if (step < 1 || step > kMaxStep)
        return false;
    int target = step;
    if (step > m_curStep) {
        if (step == 3 && !intoStep3(target))
            return false;
        if (step == 4 && !intoStep4(target))
            return false;
        if (step != 3 && step != 4 && !moveForward(step))
            return false;
        // Only the step reached is added: dBase going from 2 to 5 leaves 3 and 4 disabled.
        m_enabled |= 1u << target;
    } else {
        // Mirrors the forward skips: Back from 5 asks for 4, which dBase and Access never show.
        if (step == 4 && m_job.importType() == kImportDBase)
            target = 2;
        else if (step == 4 && m_job.importType() == kImportAccess)
            target = 3;
        moveBackward(step);
    }
    m_selected = target;
    m_curStep = target;
    return true;
}

bool ImportWizardSteps::intoStep3(int &target)
{
    target = m_job.importType() == kImportDBase ? 5 : 3;
    m_job.takeEncoding();
    if (!m_filesPrepared) {
        if (!m_job.prepareSources())
            return false;
        // New import objects invalidate the mapping and need their reference tables again. The
        // flag stays set even if step 5 then refuses, so a retry does not read the sources twice.
        m_filesPrepared = true;
        m_mappingPrepared = false;
        m_referencesGiven = false;
    }
    m_job.showFormatOptions();
    return target != 5 || intoStep5();
}

bool ImportWizardSteps::intoStep4(int &target)
{
    target = m_job.importType() == kImportAccess ? 5 : 4;
    // Options are taken again only after a change has cleared the mapping flag.
    if (!m_mappingPrepared && !m_job.takeFormatOptions())
        return false;
    return target != 5 || intoStep5();
}

bool ImportWizardSteps::intoStep5()
{
    // Nothing is taken while the server is away: the same move goes on once it is back.
    if (!m_job.reachServer())
        return false;
    // The flag is first set on entering step 6, so until then each entry to step 5 sets the
    // parameters up again.
    if (!m_mappingPrepared && !m_job.setupParameters())
        return false;
    // Coming back to step 5 must not turn a target typed there back into the reference table.
    if (m_referencesGiven) {
        m_job.showTargetTables();
    } else {
        m_job.setReferenceTables();
        m_referencesGiven = true;
    }
    return true;
}

bool ImportWizardSteps::moveForward(int step)
{
    switch (step) {
    case 2:
        m_job.takeFormat();
        return true;
    case 5:
        return intoStep5();
    case 6:
        m_job.endTableEditing();
        if (!m_job.reachServer())
            return false;
        // Mappings are built once and then kept, so edits on page 6 survive going back and forth
        // until a change clears the flag.
        if (!m_mappingPrepared) {
            m_job.setupFieldMappings();
            m_mappingPrepared = true;
        }
        m_job.showFieldMappings();
        return true;
    case 7:
        m_job.endFieldEditing();
        if (!m_job.checkFieldsMapped())
            return false;
        m_job.enableModes();
        return true;
    case 8:
        // A job whose statements cannot be prepared would only fail once started.
        if (!m_job.setupImportMode())
            return false;
        m_status = Ready;
        return true;
    default:
        return true;
    }
}

// Takes the step being entered: 5 means page 6 is being left. Going back to 7 withdraws the Ready
// status that step 8 set.
void ImportWizardSteps::moveBackward(int step)
{
    if (step == 5)
        m_job.endTableEditing();
    else if (step == 6)
        m_job.endFieldEditing();
    else if (step == 7)
        m_status = Choosing;
}
