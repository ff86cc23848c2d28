/*
 * Edits, saves and runs an Oracle package body, which is identified throughout by the package it
 * implements. The package, reached through the body, supplies the name the text is checked
 * against, the name looked up after a save, the routines of the generated template and the target
 * of compile and run. The shared save road calls the check first and binds to the stored unit
 * afterwards. A body without a package is tolerated in most steps: template, debug compile and
 * opening the interface then do nothing, and a run is refused.
 */
#include "designers/source/PackageBodyDesign.h"

#include "access/SQLConnectionBase.h"
#include "designers/source/PackageDesign.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "model/TAdmObjectSpace.h"
#include "model/oracle/TAdmOracleSource.h"
#include "platform/Localized.h"
#include "query/editor/KRVQueryEditor.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>

PackageBodyDesign::PackageBodyDesign(const std::shared_ptr<TAdmPackageBody> &body, QObject *parent)
    : SourceUnitDesign(kPackageBodyDesignKind, body, parent)
{
    // NewButton does nothing for a body, so its button is not shown.
    newBtn()->hide();
    packageBtn()->setText(Localized(QStringLiteral("package")));
}

std::shared_ptr<TAdmPackageBody> PackageBodyDesign::originalPackageBody() const
{
    return std::static_pointer_cast<TAdmPackageBody>(unit());
}

void PackageBodyDesign::runCompileDebug()
{
    // The statement is issued on the package, but BODY limits the recompilation to the body and
    // leaves the specification as it is.
    if (const std::shared_ptr<TAdmPackage> owner = package())
        CompilePackageForDebugging(*owner, QStringLiteral("COMPILE DEBUG BODY"));
}

std::shared_ptr<TAdmPackage> PackageBodyDesign::package() const
{
    // Null when no body is set or the body has no interface; callers must test the result.
    const std::shared_ptr<TAdmPackageBody> body = originalPackageBody();
    return body ? body->interface() : nullptr;
}

QString PackageBodyDesign::interfaceName() const
{
    const std::shared_ptr<TAdmPackage> owner = package();
    return owner ? owner->name() : QString();
}

void PackageBodyDesign::extraActionWhenPrepareShow()
{
    SourceUnitDesign::extraActionWhenPrepareShow();
    // The body holds the executable lines: its margin records breakpoints, in the body's namespace.
    watchBreakPointClicks();
}

void PackageBodyDesign::reloadSource()
{
    originalPackageBody()->obtainObjectDetail();
}

void PackageBodyDesign::DrawBodyTemplate()
{
    // Without the package there is no routine list to build from, and the editor keeps its text.
    const std::shared_ptr<TAdmPackage> owner = package();
    if (!owner)
        return;
    const std::shared_ptr<TAdmPackageBody> body = originalPackageBody();
    setSourceText(
        PackageBodyTemplate(owner->name(), body->owner(), owner->procfuncList(), sqlConnection().get()));
}

int PackageBodyDesign::checkDefinition() const
{
    return CheckPackageBodyDefinition(editorView()->string(), interfaceName());
}

QString PackageBodyDesign::savedNameOfText() const
{
    // A body shares its package's name, so the save looks up the package and takes the body from
    // it.
    return interfaceName();
}

// Binding comes before naming, so the name lands on the body found in the schema. If the package
// or its body is not found, the body already held is kept and named, and the result is still true.
bool PackageBodyDesign::bindToStoredUnit(const QString &name)
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    auto found = schema ? std::dynamic_pointer_cast<TAdmPackage>(schema->FindPackage(name)) : nullptr;
    if (found && found->body())
        setUnit(found->body());
    // A body saved the first time is no longer new.
    originalPackageBody()->setName(name);
    return true;
}

void PackageBodyDesign::DesignPackage()
{
    if (const std::shared_ptr<TAdmPackage> owner = package())
        owner->performDesignAction(SharedMainWindowController());
}

void PackageBodyDesign::Execute(bool)
{
    if (resultTextView())
        resultTextView()->clear();
    // A run calls the units stored on the server, so text not yet saved would not be what
    // executes.
    if (isModified() || isNewUnit()) {
        showAlertSheet(Localized(QStringLiteral("execute")),
                       Localized(QStringLiteral("msgSavePackageBodyFirst")));
        return;
    }
    const std::shared_ptr<TAdmPackage> owner = package();
    if (!owner || !owner->valid()) {
        showAlertSheet(Localized(QStringLiteral("error")), Localized(QStringLiteral("packageinvalid")));
        return;
    }
    const QString block =
        RunPackageInputWindow(*owner, sqlConnection().get(), view()->window(), QStringLiteral("execute"));
    // An empty block from the input window means there is nothing to run.
    if (!block.isEmpty())
        runAndShowResult(block);
}

QObject *PackageBodyDesign::recoveryWithPath(const QString &path, const QVariantMap &info,
                                             AutosaveRecoveryHost &host)
{
    const QString interface = info.value(QStringLiteral("interface")).toString();
    const auto unitOf = [&interface](const AutosaveRecoveryTarget &target,
                                     const QString &name) -> TAdmObjectPtr {
        // Null is returned when the interface is not in the schema, and then no designer opens.
        const std::shared_ptr<TAdmObjectSpace> schema = target.space;
        schema->GetPackages(false);
        auto owner = std::dynamic_pointer_cast<TAdmPackage>(schema->FindPackage(interface));
        if (!owner)
            return nullptr;
        // A recorded name means the body had been stored, so the package's own body is reopened.
        if (!name.isEmpty())
            return owner->body();
        // A body never saved reopens as a new body of its package.
        const std::shared_ptr<TAdmPackageBody> body =
            TAdmPackageBody::GetInstanceByContext(schema->sharedConnection());
        // The new body needs both its schema and its interface before the designer opens, because
        // the name check and the template read the package through it.
        BindNewUnitToSchema(*body, schema);
        body->setInterface(owner);
        return body;
    };
    return RecoverSourceDesign(path, info, host, unitOf, [](const TAdmObjectPtr &unit) {
        return OpenSourceUnitDesign(&PackageBodyDesign::staticMetaObject, kPackageBodyDesignKind,
                                    std::static_pointer_cast<TAdmPackageBody>(unit));
    });
}
