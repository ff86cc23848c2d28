#pragma once

// The main window's resources as the tests above the main window use them: the File menu, a kind's
// context menu and the commands its items send. Compiled once in the fixture's library, so that those
// tests do not read the resources' header.

#include <memory>

class KorvaneMainResources;
class QIcon;
class QAction;
class QMenu;
class QString;
class QWidget;
class SQLContext;
class TAdmObject;

QMenu *ResourcesFileMenu(KorvaneMainResources *resources);
// File > Import Connections, the file chosen in its open panel over the window; false when the
// panel did not open.
bool ImportThroughTheFileMenu(KorvaneMainResources *resources, QWidget *window, const QString &path);
// The context menu of a row of that type id (no item: the list's empty space); null for none.
QMenu *ResourcesEntityMenu(KorvaneMainResources *resources, const std::shared_ptr<SQLContext> &context,
                           int typeId, TAdmObject *item);
// Sets the enabled state of the menu's items as they are validated when it opens.
void ValidateResourcesMenu(KorvaneMainResources *resources, QMenu *menu);
// A designer's tab icon for the type id.
QIcon ResourcesDesignIcon(KorvaneMainResources *resources, const std::shared_ptr<SQLContext> &context,
                          int typeId);
// The command of an item whose target is the resources object.
void PerformResourcesAction(KorvaneMainResources *resources, const QString &action, QAction *sender);
