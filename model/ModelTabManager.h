#pragma once

// What the object model asks of the tab system above it. The tab manager installs itself when it is
// created; before that (and in runs without windows) ModelTabs() is null and nothing is open.

#include <QList>
#include <QStringList>
#include <cstdint>

class QObject;
class TAdmObject;

// An open PL/SQL source designer (procedure or function, package, package body) as the debugger's
// breakpoint lists reach it: the object it shows and its code editor.
class ModelSourceDesigner
{
public:
    virtual ~ModelSourceDesigner() = default;
    virtual TAdmObject *designedObject() const = 0;
    // The procedure and function designer, the only one asked for identifiers.
    virtual bool isRoutineDesigner() const = 0;
    // Breakpoint markers of the editor (status 1: set).
    virtual void addBreakPointMarker(int64_t line, int status) = 0;
    virtual void removeBreakPointMarker(int64_t line) = 0;
    virtual void setEditable(bool editable) = 0;
    virtual void findBarAllowReplace(bool allow) = 0;
    virtual QStringList getIdentifiers() const = 0;
    virtual QStringList getIdentifiersAtLine(int64_t line) const = 0;
};

class ModelTabManager
{
public:
    virtual ~ModelTabManager() = default;

    // Closes every tab that belongs to the connection or object space through the pending-close
    // run; a tab may refuse. True when all closed.
    virtual bool closeObjectSpace(TAdmObject *objectSpace) = 0;

    // When an open document tab shows the object and runs it (debugs it when debug), brings it to
    // the front, runs it with sender and answers true.
    virtual bool runInOpenTabShowingEntity(TAdmObject *object, bool debug, QObject *sender) = 0;

    // The source designers open in any tab window, of every connection.
    virtual QList<ModelSourceDesigner *> openSourceDesigners() const { return {}; }
};

ModelTabManager *ModelTabs();
void SetModelTabManager(ModelTabManager *manager);
