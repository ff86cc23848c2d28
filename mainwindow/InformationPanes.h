#pragma once

// The two information panes of the main window: the object pane under the object list and the
// connection pane under the connection tree. Each lives in a split view and is shown by showing
// its root view there; what a pane describes comes from the controller through its provider.

#include "mainwindow/InformationPages.h"
#include "model/TAdmObject.h"
#include "model/TAdmServer.h"
#include "platform/Task.h"
#include "ui/controls/KRVViews.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>

class Dependency;
class InformationCodeViewer;
class KorvaneMainResources;
class QAbstractItemView;
class QKeyEvent;
class QLabel;
class QSplitter;
class QTabBar;
class QTreeView;
class QWidget;
class SegmentedTabController;
class SQLConnectionBase;
struct InformationViewModels;

// The columns page's table: Copy, by key or from the Edit menu, copies a whole column.
class InformationColumnsTable : public QTableView
{
    Q_OBJECT
public:
    std::function<void()> copyColumns;
public slots:
    void copy();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class InformationPane : public QObject
{
    Q_OBJECT
public:
    // The pane starts hidden at the end of the split view.
    InformationPane(QSplitter *splitView, const QString &objectName, const QString &titleKey);
    ~InformationPane() override;

    bool isShown() const;
    void showHideInformationView(bool show);
    QWidget *view() const { return m_root; }
    // The text the pane shows now.
    QString text() const;

protected:
    // Replaces the body text with a widget of the pane's own.
    void setBody(QWidget *body);

protected:
    void showObject(const TAdmObject *object);

private:
    QPointer<QSplitter> m_splitView;
    QPointer<QWidget> m_root;
    QLabel *m_title = nullptr;
    QLabel *m_body = nullptr;
};

// Describes the selected object of the focused view (the object list or the tree) on pages picked
// by the listed type: name and value information, columns, the objects it uses and that use it,
// a tablespace's objects, members, a schema document and the DDL. A page loads when it is shown.
class InformationView : public InformationPane, public KRVTabViewDelegate
{
    Q_OBJECT
public:
    explicit InformationView(QSplitter *splitView);
    ~InformationView() override;

    // Rebuilds the offered pages for the listed kind later on the main queue; the connection the
    // pages load from (none without a selection) decides some of them.
    void drawInformationViewForType(int typeId, SQLConnectionBase *context);
    // Loads the shown page from the selected object.
    void reloadInformation();
    // Copies the names or the types of the columns page, by its first selected column.
    void copyColumnsToPasteboard();
    // Advances the clicked column's sort state and shows the list in that order.
    void SortTableView(QAbstractItemView *view, int column);
    void PreferencesObjectListFontDidChange();
    void windowBecomeKey() {}
    void windowResignKey() {}

    int drawnTypeId() const { return m_typeId; }
    SQLConnectionBase *context() const { return m_context; }
    InformationColumnsTable *columnsTableView() const { return m_columnsTable; }
    QWidget *tabBar() const { return m_tabBar; }
    int viewHeight() const;
    int viewWidth() const;

    QList<InformationPage> offeredPages() const { return m_offered; }
    InformationPage selectedPage() const;
    bool selectPage(InformationPage page);
    QString pageLabel(InformationPage page) const;
    // The list of a page (null for the code pages) and the text of a code page.
    QAbstractItemView *pageView(InformationPage page) const;
    QString pageText(InformationPage page) const;
    // A page's read on its way: its list or text shows once the read is in.
    bool isLoading() const { return m_loads.isRunning(); }
    // The used-by tree's row: its list is read on the object's connection's worker, then read runs.
    void readUsedByList(const std::shared_ptr<Dependency> &node, std::function<void()> read);

    std::function<TAdmObjectPtr()> selectedObject;
    std::function<TAdmServerPtr()> selectedServer;
    // The main window's icons, when it has them.
    KorvaneMainResources *resources = nullptr;

protected:
    void tabViewDidSelectTabViewItem(KRVTabView *tabView, int index) override;

private:
    void rebuildPages();
    void loadPage(InformationPage page, const TAdmObjectPtr &object);
    // Runs read on the object's connection's worker and hands its value to show, unless another page
    // or object was asked for meanwhile.
    template <class Result>
    void loadOnWorker(InformationPage page, const TAdmObjectPtr &object,
                      const std::shared_ptr<SQLConnectionBase> &connection, std::function<Result()> read,
                      std::function<void(Result)> show);
    void applyListFont();
    QWidget *pageWidget(InformationPage page) const;

    int m_typeId = 0;
    SQLConnectionBase *m_context = nullptr;
    int m_contextServerType = 0, m_contextVersion = 0;
    bool m_rebuildPending = false, m_reloadPending = false;
    QList<InformationPage> m_offered;
    QWidget *m_tabBar = nullptr;
    QTabBar *m_segmentedControl = nullptr;
    // The pane's widgets may be deleted before this object (they belong to the window).
    QPointer<KRVTabView> m_tabView;
    SegmentedTabController *m_segmentedTabController = nullptr;
    QTableView *m_informationTable = nullptr;
    InformationColumnsTable *m_columnsTable = nullptr;
    QTreeView *m_usingView = nullptr, *m_usedByView = nullptr, *m_objectsView = nullptr,
              *m_membersView = nullptr, *m_membersOfView = nullptr;
    std::unique_ptr<InformationCodeViewer> m_schemaDocEditor, m_ddlEditor;
    QMap<InformationPage, QWidget *> m_pages;
    std::unique_ptr<InformationViewModels> m_models;
    TaskGeneration m_loads;
};

// What the connection pane shows of the selected connection.
struct ConnectionInformationFacts
{
    bool hasConnection = false;
    bool signedIn = false;
    QString projectName; // empty: no project
    int serverType = 0;
    bool ssl = false, ssh = false, http = false;
    QString name, serverInfo, host;
    std::optional<QString> schemaName, catalogName; // none when nothing of it is selected
};

// The pane's field texts; a database or schema text that is not set keeps what the field shows.
struct ConnectionInformationFields
{
    bool projectShown = false;
    QString project, serverType, connectionName, serverVersion, host;
    std::optional<QString> database, schema;
    bool operator==(const ConnectionInformationFields &) const = default;
};
ConnectionInformationFields ConnectionInformationFieldsOf(const ConnectionInformationFacts &facts);

class QFormLayout;
class QLineEdit;

// Describes the connection selected in the tree: one row per fact, rows hidden where they do not
// apply (the project only while signed in, no database row, no object group row).
class ConnectionInformationView : public InformationPane
{
    Q_OBJECT
public:
    explicit ConnectionInformationView(QSplitter *splitView);
    void drawConnectionInformationView();
    // The text of each shown row, "label: value" per line.
    QString text() const;
    QString fieldText(const QString &objectName) const;

    std::function<ConnectionInformationFacts()> selectedConnection;

private:
    void _showHideProjectName(bool signedIn);
    void _showHidedatabaseName();
    void _showHideSchemaName();
    void _showHideObjectGroup();
    void _setupConstriants();
    QLabel *addRow(const QString &name, const QString &label);

    QFormLayout *m_rows = nullptr;
    QList<QLabel *> m_fields;
};
