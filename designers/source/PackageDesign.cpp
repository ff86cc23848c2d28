/*
 * Ties the editor of an Oracle package interface to the server object behind it: it supplies and
 * checks the text, finds the stored package again by name, and opens the body from the bottom bar.
 * A run passes checkRunnable first, then getRunSQL, which shows the input window and returns a
 * PL/SQL block; an empty block ends the run quietly. Execute shows the result of that block, while
 * Debug hands it to the debugger. InstallPackageDesigners makes both package designers known to
 * the registry and to autosave recovery.
 */
#include "designers/source/PackageDesign.h"

#include "access/SQLConnectionBase.h"
#include "designers/common/DesignerRegistry.h"
#include "designers/source/PackageBodyDesign.h"
#include "designers/source/PackageInputWindow.h"
#include "mainwindow/DebuggerStarter.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "model/oracle/TAdmOracleSource.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "query/editor/KRVQueryEditor.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>

PackageDesign::PackageDesign(const std::shared_ptr<TAdmPackage> &package, QObject *parent)
    : SourceUnitDesign(kPackageDesignKind, package, parent)
{
    updateButtomBarViewItems();
}

// The cast is unchecked, so the unit has to be a TAdmPackage; the constructor and bindToStoredUnit
// pass nothing else to the base class. A null unit stays null.
std::shared_ptr<TAdmPackage> PackageDesign::package() const
{
    return std::static_pointer_cast<TAdmPackage>(unit());
}

void PackageDesign::extraActionWhenPrepareShow()
{
    SourceUnitDesign::extraActionWhenPrepareShow();
    // Only a new unit gets the template, since setSourceText would replace the text of a stored
    // package.
    if (isNewUnit())
        DrawBodyTemplate();
    updateButtomBarViewItems();
}

void PackageDesign::DrawBodyTemplate()
{
    setSourceText(PackageTemplate());
}

void PackageDesign::reloadSource()
{
    package()->obtainObjectDetail();
}

int PackageDesign::checkDefinition() const
{
    return CheckPackageDefinition(editorView()->string());
}

// The name comes from the edited text and not from the unit, because the user can rename the
// package by editing the CREATE line.
QString PackageDesign::savedNameOfText() const
{
    return PackageNameFromText(editorView()->string());
}

// False leaves the current unit in place. It means there is no schema, no package of that name, or
// an object of another class, which the dynamic cast turns into null.
bool PackageDesign::bindToStoredUnit(const QString &name)
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    auto found = schema ? std::dynamic_pointer_cast<TAdmPackage>(schema->FindPackage(name)) : nullptr;
    if (!found)
        return false;
    setUnit(found);
    return true;
}

void PackageDesign::Save()
{
    SourceUnitDesign::Save();
    // Saving can change whether the unit is new, and the button depends on that, so the refresh
    // waits until the jobs have ended.
    whenJobsEnded([this] { updateButtomBarViewItems(); });
}

void PackageDesign::runCompileDebug()
{
    if (const std::shared_ptr<TAdmPackage> shown = package())
        CompilePackageForDebugging(*shown, QStringLiteral("COMPILE DEBUG"));
}

// The body's flag is set locally after the ALTER succeeds, without reading the package again. A
// refused ALTER leaves the flag as it was, and a package without a body has no flag to set.
bool CompilePackageForDebugging(TAdmPackage &package, const QString &clause)
{
    if (!package.runAlterAction(clause))
        return false;
    if (package.body())
        package.body()->setCompiledDebug(QStringLiteral("TRUE"));
    return true;
}

// A package with a body offers to edit it, and a saved one without a body offers to make it. A new
// unit without a body gets a disabled button, because ShowPackageBody refuses a package that is
// not stored yet.
void PackageDesign::updateButtomBarViewItems()
{
    const std::shared_ptr<TAdmPackage> shown = package();
    const bool hasBody = shown && shown->hasBody();
    packageBtn()->setText(
        Localized(hasBody ? QStringLiteral("editpackagebody") : QStringLiteral("newpackagebody")));
    packageBtn()->setEnabled(hasBody || !isNewUnit());
}

void PackageDesign::NewButton()
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    if (!schema)
        return;
    const std::shared_ptr<TAdmPackage> fresh = TAdmPackage::GetInstanceByContext(schema->sharedConnection());
    // The new package needs its schema before the designer opens on it.
    BindNewUnitToSchema(*fresh, schema);
    fresh->performNewAction(SharedMainWindowController());
}

void PackageDesign::ShowPackageBody()
{
    const std::shared_ptr<TAdmPackage> shown = package();
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    if (!shown || !schema || isNewUnit())
        return;
    BodyToDesign<TAdmPackageBody>(shown)->performDesignAction(SharedMainWindowController());
}

// Each way of ending without a block gives an empty string, so callers need a single test. The
// package's procfuncList has to be loaded by then, as the units offered come from it.
QString RunPackageInputWindow(const TAdmPackage &package, const FormatContext *connection, QWidget *parent,
                              const QString &titleKey, PackageProcList *procList, QString *selected)
{
    const PackageProcList units = PackageProcListOf(package.procfuncList());
    // Filled before the empty check, so the caller's list is replaced even when the package has no
    // unit.
    if (procList)
        *procList = units;
    if (units.isEmpty())
        return QString();
    PackageInputWindow window(units, titleKey, parent);
    window.setupInputWindow(units.firstKey());
    const bool ok = RunModal(&window) == QDialog::Accepted;
    // The chosen key is handed back after a cancel too, but stays untouched when the window was
    // never shown.
    if (selected)
        *selected = window.selectedProc();
    if (!ok)
        return QString();
    // value() returns a temporary; binding it to a const reference keeps it alive until the
    // function ends.
    const auto &[unit, parameters] = units.value(window.selectedProc());
    const std::shared_ptr<TAdmObjectSpace> schema = package.holder();
    return PackageRunBlock(schema ? schema->name() : package.owner(), package.name(), unit, parameters,
                           window.typedValues(), connection);
}

QString PackageDesign::getRunSQL(const QString &titleKey)
{
    const std::shared_ptr<TAdmPackage> shown = package();
    if (!shown)
        return QString();
    return RunPackageInputWindow(*shown, sqlConnection().get(), view()->window(), titleKey, &m_procList,
                                 &m_selectedProc);
}

// The tests run from local to remote state: unsaved text first, then the validity of the stored
// package, then its body. The first one that fails shows its alert and ends the check. The old
// result is cleared even when the run is refused.
bool PackageDesign::checkRunnable(const QString &titleKey)
{
    if (resultTextView())
        resultTextView()->clear();
    const std::shared_ptr<TAdmPackage> shown = package();
    // The server runs the stored package, so edits not yet saved would not take part in the run.
    if (isModified() || isNewUnit() || !shown) {
        showAlertSheet(Localized(titleKey), Localized(QStringLiteral("msgSavePackageFirst")));
        return false;
    }
    if (!shown->valid()) {
        showAlertSheet(Localized(QStringLiteral("error")), Localized(QStringLiteral("packageinvalid")));
        return false;
    }
    // A body that exists only as a new design item counts as missing, because the server has
    // nothing to run for it.
    if (!shown->body() || shown->body()->isNewDesignItem()) {
        showAlertSheet(Localized(QStringLiteral("error")), Localized(QStringLiteral("nopackagebody")));
        return false;
    }
    return true;
}

// The flag is ignored, so a run from the main window and one from the tab behave alike.
void PackageDesign::Execute(bool)
{
    if (!checkRunnable(QStringLiteral("execute")))
        return;
    const QString block = getRunSQL(QStringLiteral("execute"));
    if (!block.isEmpty())
        runAndShowResult(block);
}

void PackageDesign::Debug()
{
    if (refuseWhileDebugging())
        return;
    // An unsaved, invalid or bodiless package is refused before anything is asked or compiled.
    if (!checkRunnable(QStringLiteral("debug")))
        return;
    const std::shared_ptr<TAdmPackage> shown = package();
    const QString compiled = shown->bodyCompiledDebug();
    // Without the debug information the server never stops in the body.
    if (!compiled.isEmpty() && compiled.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0) {
        if (askOkCancel(QStringLiteral("debug"), QStringLiteral("compiledebugpackage"),
                        QStringLiteral("compiledebugpackage")))
            CompilePackageForDebugging(*shown, QStringLiteral("COMPILE DEBUG"));
    }
    const QString block = getRunSQL(QStringLiteral("debug"));
    if (!block.isEmpty())
        StartDebugger({sqlConnection(), shown, block});
}

bool PackageDesign::canRunShownEntity(const TAdmObject *object, bool) const
{
    return isEntityEqualTo(object);
}

void PackageDesign::runShownEntity(bool debug, QObject *)
{
    if (debug)
        Debug();
    else
        Execute(true);
}

QObject *PackageDesign::recoveryWithPath(const QString &path, const QVariantMap &info,
                                         AutosaveRecoveryHost &host)
{
    // Gives recovery the object to attach the text to. A name has to lead to a stored package, and
    // the result is null when none is found; without a name a fresh package is bound to the
    // schema.
    const auto unitOf = [](const AutosaveRecoveryTarget &target, const QString &name) -> TAdmObjectPtr {
        const std::shared_ptr<TAdmObjectSpace> schema = target.space;
        if (!name.isEmpty()) {
            // Asks the schema for its packages before the lookup by name.
            schema->GetPackages(false);
            return std::dynamic_pointer_cast<TAdmPackage>(schema->FindPackage(name));
        }
        const std::shared_ptr<TAdmPackage> package =
            TAdmPackage::GetInstanceByContext(schema->sharedConnection());
        BindNewUnitToSchema(*package, schema);
        return package;
    };
    // The static cast holds because unitOf returns nothing but packages or null.
    return RecoverSourceDesign(path, info, host, unitOf, [](const TAdmObjectPtr &unit) {
        return OpenSourceUnitDesign(&PackageDesign::staticMetaObject, kPackageDesignKind,
                                    std::static_pointer_cast<TAdmPackage>(unit));
    });
}

void InstallPackageDesigners()
{
    DesignerRegistry &registry = DesignerRegistry::shared();
    registry.registerDesigner(&PackageDesign::staticMetaObject,
                              [](const OracleDesignerRequest &request) -> ObjectDesignerTab * {
                                  // The registry passes a general object, so one of another class
                                  // yields no designer instead of a wrong cast.
                                  auto package = std::dynamic_pointer_cast<TAdmPackage>(request.object);
                                  return package ? new PackageDesign(package) : nullptr;
                              });
    registry.registerDesigner(&PackageBodyDesign::staticMetaObject,
                              [](const OracleDesignerRequest &request) -> ObjectDesignerTab * {
                                  auto body = std::dynamic_pointer_cast<TAdmPackageBody>(request.object);
                                  return body ? new PackageBodyDesign(body) : nullptr;
                              });
    // The autosave key is the class name in the same kind constant that the designer's constructor
    // gives to its base class.
    RegisterAutosaveClass(QString::fromLatin1(kPackageDesignKind.className),
                          &PackageDesign::recoveryWithPath);
    RegisterAutosaveClass(QString::fromLatin1(kPackageBodyDesignKind.className),
                          &PackageBodyDesign::recoveryWithPath);
}
