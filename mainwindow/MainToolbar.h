#pragma once

// The main window's toolbar: its items by identifier, the two pull-downs, the cloud account item
// and the user's own arrangement, kept in the settings. Items carry their identifier as object name
// and their tag as data; they act through the main window.

#include "mainwindow/commands/MainToolbarOutlets.h"

#include <QList>
#include <QString>

class KorvaneMain;
class QAction;
class QToolBar;

class MainToolbar
{
public:
    explicit MainToolbar(KorvaneMain &main) : m_main(main) {}

    MainToolbarOutlets &outlets() { return m_toolbarItems; }
    const MainToolbarOutlets &outlets() const { return m_toolbarItems; }

    void SetupToolbar(bool rebuild, bool force);
    QAction *toolbarItemForIdentifier(const QString &identifier);
    QAction *toolbarItemWithIdentifier(const QString &identifier) const;
    void setupToolbarOthersItem(QAction *item);
    void setupToolbarSecurityItem(QAction *item);
    void setUpToolbarLoginItem(QAction *item);
    bool containsToolbarItem(int tag) const;
    // The user adds or removes an item (the customise dialog, or tests).
    void toolbarInsertItem(const QString &identifier, int index);
    void toolbarRemoveItemAt(int index);
    // Keeps the toolbar's identifiers in the settings.
    void saveToolbarConfiguration() const;
    void customizeToolbar();
    // The item of the kind the object list shows is the checked one.
    void selectToolbarItemForListedKind();

private:
    QAction *makeToolbarItem(const QString &identifier);
    QAction *makePullDownItem(const QString &identifier, int type);
    void replaceOthersItems();
    void rebuildOthersKeepingTheListedKind();

    KorvaneMain &m_main;
    MainToolbarOutlets m_toolbarItems;
};
