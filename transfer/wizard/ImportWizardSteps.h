#pragma once

// The import wizard's step engine without a window: which step is current, which steps the step list
// still reaches, the two "prepared" flags that keep later pages' edits while nothing they depend on
// changed, the run status with the buttons it shows, and what each move checks and hands to the job.

#include <QString>
#include <cstdint>

// What the moves ask of the pages and the job. A check that refuses has shown its own message.
class ImportStepJob
{
public:
    virtual ~ImportStepJob() = default;
    virtual int32_t importType() const = 0;
    // Into 2: the format list's choice becomes the job's type; page 2 is set up for it.
    virtual void takeFormat() = 0;
    // Into 3: the encoding is taken; the sources are read and the import objects made.
    virtual void takeEncoding() = 0;
    virtual bool prepareSources() = 0;
    virtual void showFormatOptions() = 0;
    // Into 4: the delimiters go to the job; the worksheet and table formats need one ticked.
    virtual bool takeFormatOptions() = 0;
    // Into 5: the row range and value formats go to the job, which sets up its objects.
    virtual bool setupParameters() = 0;
    // Into 5 and 6, which read the schema's tables and a target's columns: the schema's session proven
    // (or opened again); false when the server cannot be reached, the failure shown once.
    virtual bool reachServer() = 0;
    // Gives the reference tables to the import objects as their targets and shows the targets; the
    // second only shows them, keeping targets the user has chosen since.
    virtual void setReferenceTables() = 0;
    virtual void showTargetTables() = 0;
    // Into 6, 7 and 8.
    virtual void endTableEditing() = 0;
    virtual void setupFieldMappings() = 0;
    virtual void showFieldMappings() = 0;
    virtual void endFieldEditing() = 0;
    virtual bool checkFieldsMapped() = 0;
    virtual void enableModes() = 0;
    virtual bool setupImportMode() = 0;
};

// The buttons of one run status: shown means visible and enabled.
struct ImportWizardButtons
{
    enum State { Hidden, Shown, Disabled }; // Disabled: visible but not enabled
    State cancel, save, firstBack, nextLast, pause, start, viewLog;
    const char *startTitle; // localisation keys; null: left as it is
    const char *pauseTitle;
    bool operator==(const ImportWizardButtons &) const = default;
};

// The values a page change clears and where the step list is reset to.
enum class ImportWizardChange {
    Format,          // step 1
    Encoding,        // step 2
    Sources,         // step 2: added or removed
    FormatOption,    // step 3: delimiter, qualifier, separator, tag attributes, ticked sheet or table
    RowTag,          // step 3: a row tag typed or chosen
    CheckMenu,       // step 3: the check menu of the worksheet and table lists
    ValueFormat,     // step 4
    TargetTable,     // step 5
    FieldMappingText // step 6
};

class ImportWizardSteps
{
public:
    static constexpr int kMaxStep = 8;
    enum Status { Choosing = 0, Ready = 1, Running = 2, Finished = 3 };

    explicit ImportWizardSteps(ImportStepJob &job) : m_job(job) {}

    int curStep() const { return m_curStep; }
    int selectedStep() const { return m_selected; }
    bool isStepEnabled(int step) const { return step >= 1 && step <= kMaxStep && (m_enabled >> step) & 1; }
    bool filesPrepared() const { return m_filesPrepared; }
    bool mappingPrepared() const { return m_mappingPrepared; }
    void setPrepared(bool files, bool mapping)
    {
        m_filesPrepared = files;
        m_mappingPrepared = mapping;
        m_referencesGiven = files; // a loaded profile's targets hold
    }
    int status() const { return m_status; }
    void setStatus(int status) { m_status = status; }

    // A request to move to step n; false when a check refused (the step stays).
    bool setCurStep(int step);
    void resetStepMatrixTo(int step);
    void change(ImportWizardChange what);

    // The buttons: each answers whether a move was accepted; Last and First stop at a refusal, and
    // show() runs after each accepted move of the walk.
    template <typename Show> void next(Show show)
    {
        if (m_curStep < kMaxStep)
            setCurStep(m_curStep + 1);
        show();
    }
    template <typename Show> void back(Show show)
    {
        if (m_curStep > 1)
            setCurStep(m_curStep - 1);
        show();
    }
    template <typename Show> void walkTo(int target, Show show)
    {
        const bool forward = target > m_curStep;
        while ((forward ? m_curStep < target : m_curStep > target) &&
               setCurStep(m_curStep + (forward ? 1 : -1)))
            show();
        show();
    }
    // A click in the step list: nothing while the progress page shows or on the current step.
    template <typename Show> void selectStep(int step, bool progressShowing, Show show)
    {
        if (progressShowing || step == m_curStep || step < 1 || step > kMaxStep)
            return;
        walkTo(step, show);
    }
    // Before a run starts the step list reaches only the last step.
    void disableStepsBeforeLast() { m_enabled &= 1u << kMaxStep; }

    // The page of the current step ("step1" .. "step7", step 3 with its format's letter, "stepMax").
    QString pageName() const;
    static char formatPageLetter(int32_t importType);
    // Whether Back and First, and Next and Last, are offered on the current page.
    bool offersBack() const { return m_curStep > 1; }
    bool offersNext() const { return m_curStep < kMaxStep; }
    static ImportWizardButtons buttonsForStatus(int status);

private:
    bool moveForward(int step);
    void moveBackward(int step);
    bool intoStep3(int &target);
    bool intoStep4(int &target);
    bool intoStep5();

    ImportStepJob &m_job;
    int m_curStep = 1;
    int m_selected = 1;
    uint32_t m_enabled = 1u << 1;
    bool m_filesPrepared = false;
    bool m_mappingPrepared = false;
    bool m_referencesGiven = false; // once per set of import objects
    int m_status = Choosing;
};
