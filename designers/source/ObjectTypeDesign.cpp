/*
 * Backs the editor tab of an object type and registers it, together with the body's tab, for
 * opening and for autosave recovery. The base class drives loading and saving and calls the
 * overrides here to check the text, to find the stored type and to reload it. The item in the
 * bottom bar follows the state of the type, so it is refreshed after construction, preparation,
 * tab selection and the end of a save's jobs. A new type must be bound to a schema and flagged as
 * an object type before a designer is asked for.
 */
#include "designers/source/ObjectTypeDesign.h"

#include "Common/ObjectTypeId.h"
#include "access/SQLConnectionBase.h"
#include "designers/common/DesignerRegistry.h"
#include "designers/source/ObjectTypeBodyDesign.h"
#include "designers/source/ObjectTypeDesignRules.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "model/TAdmObjectSpace.h"
#include "model/oracle/TAdmType_oracle.h"
#include "platform/Localized.h"
#include "query/editor/KRVQueryEditor.h"

#include <QToolButton>

// The class name is also the key under which InstallObjectTypeDesigners registers the recovery, so
// both uses change together.
const SourceUnitDesignKind kObjectTypeDesignKind = {"ObjectTypeDesign", "TYPE",           "TYPEDESIGN",
                                                    kTypeIdType,        "invalidtypesql", false};
const SourceUnitDesignKind kObjectTypeBodyDesignKind = {
    "ObjectTypeBodyDesign", "TYPE BODY", "TYPEBODYDESIGN", kTypeIdType, "invalidtypebodysql", true};

ObjectTypeDesign::ObjectTypeDesign(const std::shared_ptr<TAdmType_oracle> &type, QObject *parent)
    : SourceUnitDesign(kObjectTypeDesignKind, type, parent)
{
    // A type declaration neither runs nor debugs.
    executeBtn()->hide();
    saveAsDebugBtn()->hide();
    // The same widget as the base's packageBtn(), reused here for the body.
    newTypeBodyBtn()->setObjectName(QStringLiteral("newTypeBodyBtn"));
    updateButtomBarViewItems();
}

std::shared_ptr<TAdmType_oracle> ObjectTypeDesign::type() const
{
    // The cast is unchecked: it relies on the constructor and bindToStoredUnit handing over
    // nothing but a TAdmType_oracle.
    return std::static_pointer_cast<TAdmType_oracle>(unit());
}

void ObjectTypeDesign::extraActionWhenPrepareShow()
{
    SourceUnitDesign::extraActionWhenPrepareShow();
    useServerDialect();
    editorView()->setEnableBreakPoint(false);
    if (isNewUnit())
        DrawBodyTemplate();
    updateButtomBarViewItems();
}

void ObjectTypeDesign::DrawBodyTemplate()
{
    // Goes through setSourceText, so the template does not count as an edit; a new type can be
    // saved all the same, because saveChange lets a new unit through unmodified.
    setSourceText(ObjectTypeTemplate());
}

void ObjectTypeDesign::reloadSource()
{
    type()->obtainObjectDetail();
}

void ObjectTypeDesign::reloadHolderList(TAdmObjectSpace &holder)
{
    holder.GetTypes(false);
}

int ObjectTypeDesign::checkDefinition() const
{
    return CheckObjectTypeDefinition(editorView()->string());
}

QString ObjectTypeDesign::savedNameOfText() const
{
    return ObjectTypeNameFromText(editorView()->string());
}

bool ObjectTypeDesign::bindToStoredUnit(const QString &name)
{
    // Without a schema, or when the name belongs to no Oracle type, the tab keeps its present unit
    // and the caller gets false.
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    auto found = schema ? std::dynamic_pointer_cast<TAdmType_oracle>(schema->FindType(name)) : nullptr;
    if (!found)
        return false;
    setUnit(found);
    return true;
}

void ObjectTypeDesign::Save()
{
    SourceUnitDesign::Save();
    // The save's work may still be running when Save() returns; reading hasBody() and
    // canHaveBody() at once could show the state from before it.
    whenJobsEnded([this] { updateButtomBarViewItems(); });
}

void ObjectTypeDesign::updateButtomBarViewItems()
{
    const std::shared_ptr<TAdmType_oracle> shown = type();
    // A new type reads "newtypebody" and is disabled; a stored type with a body reads
    // "edittypebody".
    const bool hasBody = shown && shown->hasBody() && !isNewUnit();
    newTypeBodyBtn()->setText(
        Localized(hasBody ? QStringLiteral("edittypebody") : QStringLiteral("newtypebody")));
    // A type without methods (or a collection) has nothing for a body to hold: the server refuses one.
    newTypeBodyBtn()->setEnabled(!isNewUnit() && shown && shown->canHaveBody());
}

void ObjectTypeDesign::NewButton()
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    if (!schema)
        return;
    const std::shared_ptr<TAdmType_oracle> fresh =
        TAdmType_oracle::GetInstanceByContext(schema->sharedConnection());
    BindNewUnitToSchema(*fresh, schema);
    // The factory registered below makes a designer only for a type with this flag.
    fresh->setIsObjectType(true);
    fresh->performNewAction(SharedMainWindowController());
}

void ObjectTypeDesign::ShowTypeBody()
{
    const std::shared_ptr<TAdmType_oracle> shown = type();
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    // The method is public, so it tests for itself the conditions under which the bar enables the
    // item.
    if (!shown || !schema || isNewUnit() || !shown->canHaveBody())
        return;
    BodyToDesign<TAdmObjectTypeBody>(shown)->performDesignAction(SharedMainWindowController());
}

QObject *ObjectTypeDesign::recoveryWithPath(const QString &path, const QVariantMap &info,
                                            AutosaveRecoveryHost &host)
{
    // A recorded name leads to the stored type, and a name no longer found gives null, so no tab
    // opens. An empty name means the type was never saved, and a fresh one is built as in
    // NewButton.
    const auto unitOf = [](const AutosaveRecoveryTarget &target, const QString &name) -> TAdmObjectPtr {
        const std::shared_ptr<TAdmObjectSpace> schema = target.space;
        if (!name.isEmpty()) {
            schema->GetTypes(false);
            return std::dynamic_pointer_cast<TAdmType_oracle>(schema->FindType(name));
        }
        const std::shared_ptr<TAdmType_oracle> type =
            TAdmType_oracle::GetInstanceByContext(schema->sharedConnection());
        BindNewUnitToSchema(*type, schema);
        type->setIsObjectType(true);
        return type;
    };
    return RecoverSourceDesign(path, info, host, unitOf, [](const TAdmObjectPtr &unit) {
        return OpenSourceUnitDesign(&ObjectTypeDesign::staticMetaObject, kObjectTypeDesignKind,
                                    std::static_pointer_cast<TAdmType_oracle>(unit));
    });
}

void InstallObjectTypeDesigners()
{
    DesignerRegistry &registry = DesignerRegistry::shared();
    registry.registerDesigner(&ObjectTypeDesign::staticMetaObject,
                              [](const OracleDesignerRequest &request) -> ObjectDesignerTab * {
                                  auto type = std::dynamic_pointer_cast<TAdmType_oracle>(request.object);
                                  // Null tells the registry there is no designer here, as for a
                                  // collection type without the object flag.
                                  return type && type->isObjectType() ? new ObjectTypeDesign(type) : nullptr;
                              });
    registry.registerDesigner(&ObjectTypeBodyDesign::staticMetaObject,
                              [](const OracleDesignerRequest &request) -> ObjectDesignerTab * {
                                  auto body = std::dynamic_pointer_cast<TAdmObjectTypeBody>(request.object);
                                  return body ? new ObjectTypeBodyDesign(body) : nullptr;
                              });
    RegisterAutosaveClass(QString::fromLatin1(kObjectTypeDesignKind.className),
                          &ObjectTypeDesign::recoveryWithPath);
    RegisterAutosaveClass(QString::fromLatin1(kObjectTypeBodyDesignKind.className),
                          &ObjectTypeBodyDesign::recoveryWithPath);
}
