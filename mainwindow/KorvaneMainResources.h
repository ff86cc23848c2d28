#pragma once

// The main window's resources for the application's server type: its File and View menus, the
// View-menu items whose states the main window reads, the tree and list icons, the context menus
// of tree rows and the default detail columns.

#include <QIcon>
#include <QObject>
#include <QVariantMap>
#include <memory>

class KorvaneMain;
class QAction;
class QMenu;
class SQLContext;
class TAdmNamedObject;
class TAdmObject;
class TAdmProject;
class TAdmQuery;
class TAdmServer;

class KorvaneMainResources : public QObject
{
    Q_OBJECT
public:
    // The resources of the application's server type (Oracle).
    static KorvaneMainResources *GetInstanceByContext();
    ~KorvaneMainResources() override;

    // Installs the File and View menus in the controller's window with the controller as target.
    virtual void setKorvaneMain(KorvaneMain *controller);
    QMenu *fileMenu() const { return m_fileMenu; }
    QMenu *viewMenu() const { return m_viewMenu; }
    QMenu *helpMenu() const { return m_helpMenu; }

    // View-menu items (checkable; mainShowOutlineTree does not exist here).
    QAction *mainShowConnectionTree = nullptr;
    QAction *mainShowOutlineTree = nullptr;
    QAction *mainShowStatusItem = nullptr;
    QAction *mainViewListItem = nullptr;
    QAction *mainViewDetailItem = nullptr;
    QAction *mainViewDiagramItem = nullptr;
    QAction *mainViewSortByItem = nullptr;
    QAction *mainViewSortByAscendingItem = nullptr;
    QAction *mainViewSortByDescendingItem = nullptr;
    QAction *mainViewCustomizeColumnsItem = nullptr;
    QAction *mainViewObjectInformationItem = nullptr;
    QAction *mainViewConnectionInformationItem = nullptr;
    QAction *mainShowProjectActivityLog = nullptr;
    QAction *mainViewFlattenConnectionItem = nullptr;
    QAction *mainViewFlattenObjectListItem = nullptr;
    // The object-kind items of the View menu and of its "others" submenu, tagged as listed kinds.
    const QList<QAction *> &viewMenuKindItems() const { return m_viewMenuKindItems; }

    // Icons
    QIcon getConnectionTreeIcon(bool cloud) const;
    QIcon connectionIconByTAdmServer(const TAdmServer *server, bool active) const;
    QIcon schemaIcon(bool open) const;
    QIcon entityIconByContext(const std::shared_ptr<SQLContext> &context, int typeId) const;
    QIcon queryIconByTAdmQuery(const TAdmQuery *query) const;
    // The application images referred to by name ("OV_Project", "OV_Project_Collaborate").
    QIcon imageNamed(const QString &name) const;

    // The context menu of a row of that kind (38 connection, 37 schema, 80 project), or null. The
    // connection menu holds the colour picker in the item tagged 30003, set to the row's colour.
    // For type 38 without a connection (the tree's empty area, the local heading, the menu bar) the
    // general connection menu.
    QMenu *GetEntityMenuByContext(const std::shared_ptr<SQLContext> &context, int typeId, TAdmObject *item);
    QMenu *generalConnectionMenu();
    // The object list's detail column descriptors of a type id, "name" first; empty for none.
    QList<QVariantMap> GetDefaultDetailColumnForType(int typeId) const;

protected:
    KorvaneMainResources();
    QMenu *objectMenu(int typeId);
    void addOpenCommands(QMenu *menu, int typeId);
    void addDumpMenu(QMenu *menu, int dataTag, void (KorvaneMain::*dump)(QObject *));

private:
    void addViewMenuKindItems(KorvaneMain *controller);
    KorvaneMain *m_controller = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QList<QAction *> m_viewMenuKindItems;
    QMenu *m_helpMenu = nullptr;
    QMenu *m_connectionMenu = nullptr;
    QMenu *m_generalConnectionMenu = nullptr;
    QMenu *m_schemaMenu = nullptr;
    QMenu *m_projectMenu = nullptr;
    QMenu *m_objectMenu = nullptr;
    QMenu *m_sortByMenu = nullptr;
};

class KorvaneMainResources_oracle : public KorvaneMainResources
{
    Q_OBJECT
public:
    KorvaneMainResources_oracle() = default;
};
