#pragma once

// The source designer of an Oracle procedure or function: the routine's CREATE OR REPLACE text,
// a new routine written from the parameter window's template, the check before each save, the
// routine found again under the name its text stores, runs with typed parameter values, and the
// autosave of unsaved edits with their recovery at the next start.

#include "designers/source/OracleSourceDesign.h"
#include "query/window/AutosaveController.h"

#include <functional>

class ParameterWindow;
class TAdmStoredProc;

class StoredProcedureView_oracle : public OracleSourceDesign, public AutosaveObjectProtocol
{
    Q_OBJECT
public:
    explicit StoredProcedureView_oracle(const std::shared_ptr<TAdmStoredProc> &routine,
                                        QObject *parent = nullptr);
    ~StoredProcedureView_oracle() override;

    std::shared_ptr<TAdmStoredProc> originalFunction() const { return m_originalFunction; }
    std::shared_ptr<TAdmStoredProc> modifiedFunction() const { return m_modifiedFunction; }
    bool isEntityEqualTo(const TAdmObject *object) const override;
    std::shared_ptr<TAdmObjectSpace> holder() const override;

    void NewButton() override;
    // Runs the parameter window of a new routine and writes its template.
    void showParameterWindow();
    // Writes the template from the window's fields; without the list when the window was cancelled.
    void DrawBodyFramework(bool withParameters);
    ParameterWindow *parameterWindow() const { return m_parameterWindow; }

    void Execute(bool fromMainWindow) override;
    // Runs the routine's block in the debugger window.
    void Debug();
    bool canRunShownEntity(const TAdmObject *object, bool debug) const override;
    void runShownEntity(bool debug, QObject *sender) override;
    // Reads the routine's arguments as a job, asks for the IN values, then gets the run block; nothing
    // when there is nothing to run.
    // The values asked in a window titled by the title key.
    void withRunSQL(const QString &titleKey, std::function<void(const QString &block)> then);
    bool showConfirmBox() const { return m_showConfirmBox; }

    QVariantMap autosaveInfo() const override;
    QString autosaveDirectory() const override;
    bool autosaveWithPath(const QString &path) override;
    static QObject *recoveryWithPath(const QString &path, const QVariantMap &info,
                                     AutosaveRecoveryHost &host);

    void tabWillClose() override;

protected:
    TAdmNamedObject *designedObject() const override;
    bool isRoutineDesigner() const override { return true; }
    int designIconTypeId() const override;
    QString documentForm() const override;
    void reloadHolderList(TAdmObjectSpace &holder) override;
    void extraActionWhenPrepareShow() override;
    void refreshDesignView() override;
    int checkDefinition() const override;
    bool isNewUnit() const override;
    QString getSqlToRun() override;
    QString savedNameOfText() const override;
    QString refreshAction() const override { return QStringLiteral("RefreshStoredProc:"); }
    bool bindToStoredUnit(const QString &name) override;
    void keepSentUnit(const QString &name) override;
    QString storedUnitKind() const override;
    void markModified(bool modified) override;

private:
    // Saved and valid; else the alert says why not.
    bool checkRunnable(const QString &titleKey);

    std::shared_ptr<TAdmStoredProc> m_originalFunction;
    std::shared_ptr<TAdmStoredProc> m_modifiedFunction;
    ParameterWindow *m_parameterWindow = nullptr;
    bool m_showConfirmBox = false;
};
