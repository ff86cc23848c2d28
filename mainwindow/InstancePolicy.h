#pragma once

// One object opens in one designer or viewer tab of a class: asking again brings that tab (in
// whichever tab window) to the front, unless the preference "AllowMultipleInstances" allows several.
// Only the registered designer and viewer classes take part; each answers isEntityEqualTo for the
// very instance it shows. This is a library of its own so that openers below the main window can
// ask it.
//
// The question travels with the registration rather than through a base class, so that a comment
// edit here recompiles the few files that register, not every file that sees a designer or viewer.

#include <QObject>
#include <QString>

struct QMetaObject;
class TAdmNamedObject;
class TAdmObject;

// Whether an open tab's controller shows the very instance (pointer identity).
using ShowsInstance = bool (*)(const QObject *controller, const TAdmObject *object);

// The question put to a class that answers isEntityEqualTo; its subclasses answer through it.
template <class Controller> ShowsInstance ShowsInstanceOf()
{
    return [](const QObject *controller, const TAdmObject *object) {
        const auto *shown = qobject_cast<const Controller *>(controller);
        return shown && shown->isEntityEqualTo(object);
    };
}

// Each designer's or viewer's file registers its class once, with the question its tabs answer.
void RegisterInstancePolicyClass(const QMetaObject *cls, ShowsInstance shows);
template <class Controller> void RegisterInstancePolicyClass()
{
    RegisterInstancePolicyClass(&Controller::staticMetaObject, ShowsInstanceOf<Controller>());
}
bool IsInstancePolicyClass(const QMetaObject *cls);
const QMetaObject *InstancePolicyClassNamed(const QString &className);

bool isAllowMultipleInstances();
// YES when the caller is to create a new window; NO when an open tab was brought forward.
bool ShouldCreateNewInstance(const QMetaObject *cls, const TAdmObject *object);
bool ShouldCreateNewInstanceAndSelect(const QMetaObject *cls, const TAdmObject *object, bool select);
// YES when an open tab of exactly that class shows the object (it was brought forward).
bool ShowExistingWindowIfAny(const QMetaObject *cls, const TAdmObject *object, bool select);
// The open window or view controller of that class showing the object; nothing is brought forward.
QObject *findDesignViewOfEntity(const QMetaObject *cls, const TAdmObject *object);
// The open view-controller tabs of that class showing the object: counted for QueryView only.
int numberOfDesignViewOfEntity(const QMetaObject *cls, const TAdmObject *object);
// Every open tab that follows renames (RenameFollower) is told that renamed, until now oldName, is newName.
void TellOpenTabsRenamed(const TAdmNamedObject &renamed, const QString &oldName, const QString &newName);
