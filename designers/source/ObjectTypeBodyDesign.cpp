/*
 * Edits the body of an Oracle object type on top of the common source designer. A body has no name
 * of its own here: checking, saving and finding it again all go through the name of the type it
 * implements. A new body gets its text from DrawBodyTemplate, which reads the type's methods in a
 * job and fills the editor when they arrive. Autosave recovery starts from the type as well, and
 * takes its stored body or makes a new one.
 */
#include "designers/source/ObjectTypeBodyDesign.h"

#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "designers/source/ObjectTypeDesign.h"
#include "designers/source/ObjectTypeDesignRules.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "model/TAdmObjectSpace.h"
#include "model/oracle/TAdmType_oracle.h"
#include "platform/Localized.h"
#include "query/editor/KRVQueryEditor.h"

#include <QToolButton>

ObjectTypeBodyDesign::ObjectTypeBodyDesign(const std::shared_ptr<TAdmObjectTypeBody> &body, QObject *parent)
    : SourceUnitDesign(kObjectTypeBodyDesignKind, body, parent)
{
    executeBtn()->hide();
    newBtn()->hide();
    saveAsDebugBtn()->hide();
    typeBtn()->setObjectName(QStringLiteral("typeBtn"));
    typeBtn()->setText(Localized(QStringLiteral("type")));
}

// The cast is unchecked, so whatever is set as this designer's unit must be a type body; the
// constructor's parameter sees to that at the start.
std::shared_ptr<TAdmObjectTypeBody> ObjectTypeBodyDesign::typebody() const
{
    return std::static_pointer_cast<TAdmObjectTypeBody>(unit());
}

std::shared_ptr<TAdmType_oracle> ObjectTypeBodyDesign::objectType() const
{
    const std::shared_ptr<TAdmObjectTypeBody> body = typebody();
    return body ? body->interface() : nullptr;
}

QString ObjectTypeBodyDesign::interfaceName() const
{
    const std::shared_ptr<TAdmType_oracle> type = objectType();
    return type ? type->name() : QString();
}

void ObjectTypeBodyDesign::extraActionWhenPrepareShow()
{
    SourceUnitDesign::extraActionWhenPrepareShow();
    useServerDialect();
}

void ObjectTypeBodyDesign::reloadSource()
{
    typebody()->obtainObjectDetail();
}

// Bodies hang on their types, so it is the schema's types that are read again.
void ObjectTypeBodyDesign::reloadHolderList(TAdmObjectSpace &holder)
{
    holder.GetTypes(false);
}

void ObjectTypeBodyDesign::DrawBodyTemplate()
{
    const std::shared_ptr<TAdmType_oracle> type = objectType();
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    const std::shared_ptr<SQLConnectionBase> connection = sqlConnection();
    if (!type || !schema || !connection)
        return;
    // The query is built for this server version and its rows are read by the same one, so the
    // value is kept for both steps.
    const int version = connection->version;
    const QString statement = TypeMethodQuery(schema->name(), type->name(), version, connection.get());
    // The statement is captured as finished text, and the job uses the connection it is given,
    // which hides the outer one of the same name. The second lambda holds the type, schema and
    // connection, so they outlive the wait.
    runJob<QList<QVariantMap>>(
        [statement](SQLConnectionBase &connection) {
            // A failed query leaves the body without methods.
            QList<QVariantMap> rows;
            std::unique_ptr<SQLResult> result = connection.queryString(statement);
            if (!result || !connection.getLastErrorMessage().isEmpty())
                return rows;
            RowReader reader(std::move(result));
            for (QVariantMap row; reader.nextDictionary(&row);)
                rows << row;
            // A list cut part-way leaves the body without methods too.
            if (reader.outcome().isCut())
                rows.clear();
            return rows;
        },
        [this, type, schema, connection, version](QList<QVariantMap> rows) {
            // What the user typed meanwhile stays.
            if (!editorView()->string().isEmpty())
                return;
            setSourceText(ObjectTypeBodyTemplate(type->name(), typebody()->owner(), schema->name(),
                                                 TypeMethodsOfRows(rows, version), version,
                                                 connection.get()));
        });
}

int ObjectTypeBodyDesign::checkDefinition() const
{
    // The text is checked against the type's name, which is empty when no type is bound.
    return CheckObjectTypeBodyDefinition(editorView()->string(), interfaceName());
}

QString ObjectTypeBodyDesign::savedNameOfText() const
{
    return interfaceName();
}

// The stored body has to be set first, because typebody() then returns it and the name goes to the
// right object. When the type or its body is not found, the present unit stays and takes the name.
bool ObjectTypeBodyDesign::bindToStoredUnit(const QString &name)
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    auto found = schema ? std::dynamic_pointer_cast<TAdmType_oracle>(schema->FindType(name)) : nullptr;
    if (found && found->body())
        setUnit(found->body());
    // A body saved the first time is no longer new.
    typebody()->setName(name);
    return true;
}

void ObjectTypeBodyDesign::DesignType()
{
    if (const std::shared_ptr<TAdmType_oracle> type = objectType())
        type->performDesignAction(SharedMainWindowController());
}

QObject *ObjectTypeBodyDesign::recoveryWithPath(const QString &path, const QVariantMap &info,
                                                AutosaveRecoveryHost &host)
{
    const QString interface = info.value(QStringLiteral("interface")).toString();
    const auto unitOf = [&interface](const AutosaveRecoveryTarget &target,
                                     const QString &name) -> TAdmObjectPtr {
        const std::shared_ptr<TAdmObjectSpace> schema = target.space;
        // The types are read again first, as FindType looks for the owner among the schema's
        // types.
        schema->GetTypes(false);
        auto owner = std::dynamic_pointer_cast<TAdmType_oracle>(schema->FindType(interface));
        if (!owner)
            return nullptr;
        // A saved name means the body was on the server, so the type's stored body is taken.
        if (!name.isEmpty())
            return owner->body();
        // A body never saved reopens as a new body of its type.
        const std::shared_ptr<TAdmObjectTypeBody> body =
            TAdmObjectTypeBody::GetInstanceByContext(schema->sharedConnection());
        // The new body needs both its schema and its type: interfaceName and the template start
        // from the type.
        BindNewUnitToSchema(*body, schema);
        body->setInterface(owner);
        return body;
    };
    return RecoverSourceDesign(path, info, host, unitOf, [](const TAdmObjectPtr &unit) {
        return OpenSourceUnitDesign(&ObjectTypeBodyDesign::staticMetaObject, kObjectTypeBodyDesignKind,
                                    std::static_pointer_cast<TAdmObjectTypeBody>(unit));
    });
}
