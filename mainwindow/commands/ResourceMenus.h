#pragma once

// The resources object's menus as entry tables: the main File and View menus, the connection
// list's menus, the per-type command menus, the maintenance submenus (a function of the clicked
// object's state and its server's version) and the toolbar's pull-downs.

#include "mainwindow/commands/MenuModel.h"

#include <functional>

// The File menu: close, save, save as (to the window in front).
std::vector<MenuEntry> MainFileMenuEntries();
// The View menu with the Oracle object kinds after the activity log item; the full-screen item
// ends it for a system version of 7 or more.
std::vector<MenuEntry> MainViewMenuEntries(int systemVersion);
// The items the main window keeps as state holders in no menu: diagram, both flatten items, outline tree.
std::vector<MenuEntry> HeldViewItemEntries();
// The Tools menu: the tool windows, a row each.
std::vector<MenuEntry> MainToolsMenuEntries();
std::vector<MenuEntry> ConnectionSortMenuEntries();
std::vector<MenuEntry> GeneralConnectionMenuEntries();
std::vector<MenuEntry> CloudRootMenuEntries();
std::vector<MenuEntry> CloudProjectMenuEntries();

// The import and export profile kinds, which share one menu.
bool IsProfileType(int typeId);
// The command menu of a type id (connection, schema, table, view, routine, query, profile, the
// code-made kinds, server users and roles); empty for a type without one.
std::vector<MenuEntry> TypeMenuEntries(int typeId);
// The File-menu variant: the table, view, routine, profile and query menus end with Close;
// the view menu has no import item (306).
std::vector<MenuEntry> FileTypeMenuEntries(int typeId);

// The maintain item of a command menu, whose submenu is filled for the clicked object.
constexpr int kMaintainTag = 99;

// What the maintenance submenus read of the clicked object.
struct MaintainedObjectState
{
    bool tableLock = false;
    bool rowMovement = false; // tables
    QString rowMovementText;  // materialized views and their logs ("DISABLED", ...)
    QString status;           // tablespaces
    bool enabled = false;     // triggers
    bool locked = false;      // users
    int version = 0;          // the server version number of the object's connection
};
// The maintain item's submenu of the type id.
std::vector<MenuEntry> MaintenanceEntries(int typeId, const MaintainedObjectState &state);
// The new-table submenu of an open schema of that version.
std::vector<MenuEntry> NewTableEntries(int version);

// The toolbar pull-downs after their face item: the others menu leaves out the kinds the
// toolbar holds; the security menu lists users and roles.
std::vector<MenuEntry> OthersMenuEntries(const std::function<bool(int typeId)> &toolbarHolds);
std::vector<MenuEntry> SecurityMenuEntries();

// What the connection menu's copy and move submenus read of the cloud state.
struct CloudProjectFacts
{
    QString name, uuid, ownerUUID, ownerKorvaneID;
};
struct CloudTargetFacts
{
    bool synchronised = false;               // the connection is in the cloud
    QString connectionProject;               // the project the connection is in
    QString userUUID;                        // the signed-in user
    std::vector<CloudProjectFacts> projects; // sorted
};
// The targets of a copy (or a move): the local connections for a connection in the cloud, every
// other named project (its owner's id after the name when the user does not own it), a new project.
std::vector<MenuEntry> CloudTargetEntries(const CloudTargetFacts &facts, bool copy);
