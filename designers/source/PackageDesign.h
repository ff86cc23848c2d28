#pragma once

// The source designer of an Oracle package interface: the template of a new package, the
// check before each save, the package found again under the name its text stores, the body opened
// or made from the bottom bar, and runs of one of its procedures or functions with typed values.

#include "designers/source/PackageDesignRules.h"
#include "designers/source/SourceUnitDesign.h"

class PackageInputWindow;
class TAdmPackage;

class PackageDesign : public SourceUnitDesign
{
    Q_OBJECT
public:
    explicit PackageDesign(const std::shared_ptr<TAdmPackage> &package, QObject *parent = nullptr);

    std::shared_ptr<TAdmPackage> package() const;
    std::shared_ptr<TAdmPackage> originalPackage() const { return package(); }

    void Save() override;
    void NewButton() override;
    // Opens the body's designer, making the body first when the package has none.
    void ShowPackageBody();
    void Execute(bool fromMainWindow) override;
    // Runs the unit chosen in the input window in the debugger window, after offering to compile the
    // body for debugging.
    void Debug();
    // The run block of the unit chosen in the input window; empty when nothing runs.
    QString getRunSQL(const QString &titleKey);
    const PackageProcList &procList() const { return m_procList; }
    QString selectedProc() const { return m_selectedProc; }

    // A body saved in its own tab since: the Package button reads "editpackagebody" again.
    void tabDidSelect() override { updateButtomBarViewItems(); }
    bool canRunShownEntity(const TAdmObject *object, bool debug) const override;
    void runShownEntity(bool debug, QObject *sender) override;

    static QObject *recoveryWithPath(const QString &path, const QVariantMap &info,
                                     AutosaveRecoveryHost &host);

protected:
    void extraActionWhenPrepareShow() override;
    int checkDefinition() const override;
    QString savedNameOfText() const override;
    bool bindToStoredUnit(const QString &name) override;
    void reloadSource() override;
    void packageButtonClicked() override { ShowPackageBody(); }
    void runCompileDebug() override;

private:
    void DrawBodyTemplate();
    // Saved, valid and with a body; else the alert says why not.
    bool checkRunnable(const QString &titleKey);
    void updateButtomBarViewItems();

    PackageProcList m_procList;
    QString m_selectedProc = QStringLiteral("");
};

// The run block of a unit of the package the user chooses in the input window; empty when the
// package has no unit or the window was cancelled. procList and selected, when given, get the
// units offered and the key chosen.
QString RunPackageInputWindow(const TAdmPackage &package, const FormatContext *connection, QWidget *parent,
                              const QString &titleKey, PackageProcList *procList = nullptr,
                              QString *selected = nullptr);

// Runs ALTER PACKAGE with the COMPILE DEBUG clause given; on success the body reads as compiled for
// debugging. The server's refusal is shown by the package.
bool CompilePackageForDebugging(TAdmPackage &package, const QString &clause);

// Registers both package designers with the registry and the window-instance policy, and their
// recoveries with the autosave controller.
void InstallPackageDesigners();
