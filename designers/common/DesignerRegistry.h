#pragma once

// The one place every designer registers: its class name and the factory that makes it for a model
// object. The registry is the object model's designer host: a request for a class it holds makes,
// prepares and shows that designer as a tab; a class not registered opens nothing (the caller tells
// the user the window is not available). Registering a class also registers it with the
// window-instance policy, so that one object opens in one designer of the class or its subclasses.

#include "model/oracle/TAdmOracleObject.h"

#include <QHash>
#include <QString>
#include <functional>

class KRVViewController;
class ObjectDesignerTab;
class QObject;
struct QMetaObject;
class TAdmObject;

// The window-instance policy's question (mainwindow/InstancePolicy.h), named again here so that the
// registry's includers do not see the policy; DesignerRegistry.cpp sees both, so a difference does
// not compile.
using ShowsInstance = bool (*)(const QObject *controller, const TAdmObject *object);

// Makes an unprepared designer bound to the request's object and connection; null when it cannot.
using DesignerFactory = std::function<ObjectDesignerTab *(const OracleDesignerRequest &request)>;
// The same for a designer built on another tab (the query window's view designer): ready to show.
using ViewDesignerFactory = std::function<KRVViewController *(const OracleDesignerRequest &request)>;

class DesignerRegistry : public OracleDesignerHost
{
public:
    static DesignerRegistry &shared();

    void registerDesigner(const QMetaObject *cls, DesignerFactory factory);
    // shows is the policy's question to the class's open tabs (ShowsInstanceOf<the class>()).
    void registerViewDesigner(const QMetaObject *cls, ShowsInstance shows, ViewDesignerFactory factory);
    bool holds(const QString &className) const
    {
        return m_factories.contains(className) || m_viewFactories.contains(className);
    }

    std::shared_ptr<OracleDesignerTab> makeDesigner(const OracleDesignerRequest &request) override;
    bool bringTabShowingEntityToFront(const QString &className, TAdmObject *object) override;
    // Shows the designer in a tab and enters it among its holder's windows.
    void addTab(const std::shared_ptr<OracleDesignerTab> &designer) override;

private:
    QHash<QString, DesignerFactory> m_factories;
    QHash<QString, ViewDesignerFactory> m_viewFactories;
};

// Installs the registry as the object model's designer host and the table designer opener of the
// main window and the table data window, which asks it for "TableDesign".
void InstallDesigners();
