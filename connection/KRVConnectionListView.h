#pragma once

// The connection picker: a host supplies an outline of groups, cloud projects and connections through
// the data source; the picker shows the selected item's properties and, where the host asks, the
// databases of the selected connection. It keeps no connections of its own and changes none.
//
// Files: KRVConnectionListView.cpp (the view tree and the operations),
// KRVConnectionListView+OutlineViewRelated.cpp (the outline's model and images),
// KRVConnectionListView+Properties.cpp (the properties box and the database list).

#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "platform/Task.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QPushButton>
#include <QWidget>
#include <memory>

class KRVConnectionListView;
class QComboBox;
class QGroupBox;
class QLabel;
class QSplitter;
class QTreeView;
class QVBoxLayout;

// One node of the picker's tree: a connection, a cloud project or a group name.
class KRVConnectionListViewItem
{
public:
    explicit KRVConnectionListViewItem(TAdmServerPtr server) : m_server(std::move(server)) {}
    explicit KRVConnectionListViewItem(TAdmProjectPtr project) : m_project(std::move(project)) {}
    explicit KRVConnectionListViewItem(QString groupName) : m_text(std::move(groupName)) {}

    const TAdmServerPtr &server() const { return m_server; }
    const TAdmProjectPtr &project() const { return m_project; }
    bool isServerNode() const { return m_server != nullptr; }
    bool isProjectNode() const { return m_project != nullptr; }
    bool isKorvaneCloudNode() const;
    bool isMyConnectionNode() const;
    QString displayName() const;

    QList<std::shared_ptr<KRVConnectionListViewItem>> &children() { return m_children; }

private:
    TAdmServerPtr m_server;
    TAdmProjectPtr m_project;
    QString m_text;
    QList<std::shared_ptr<KRVConnectionListViewItem>> m_children;
};

// What the host answers; a null item is the top level.
class KRVConnectionListViewDataSource
{
public:
    virtual ~KRVConnectionListViewDataSource() = default;
    virtual KRVConnectionListViewItem *connectionListViewChild(KRVConnectionListView *view, qint64 index,
                                                               KRVConnectionListViewItem *item) = 0;
    virtual bool connectionListViewIsItemExpandable(KRVConnectionListView *view,
                                                    KRVConnectionListViewItem *item) = 0;
    virtual qint64 connectionListViewNumberOfChildrenOfItem(KRVConnectionListView *view,
                                                            KRVConnectionListViewItem *item) = 0;
    virtual QVariant connectionListViewObjectValue(KRVConnectionListView *view, int column,
                                                   KRVConnectionListViewItem *item) = 0;
};

// What the picker tells the host; the answers of the action messages are not used.
class KRVConnectionListViewDelegate
{
public:
    virtual ~KRVConnectionListViewDelegate() = default;
    virtual void connectionListViewSelectionDidChange(KRVConnectionListView *view) = 0;
    virtual bool connectionListViewAddConnectionButtonClicked(KRVConnectionListView *view,
                                                              QObject *sender) = 0;
    virtual bool connectionListViewRemoveConnectionButtonClicked(KRVConnectionListView *view) = 0;
    virtual bool connectionListViewEditConnectionButtonClicked(KRVConnectionListView *view) = 0;
    virtual bool connectionListViewImportConnectionButtonClicked(KRVConnectionListView *view) = 0;
    virtual bool connectionListViewRefreshConnectionButtonClicked(KRVConnectionListView *view) = 0;
    virtual void connectionListViewDidDoubleClicked(KRVConnectionListView *view) = 0;
};

// A button that opens its menu on mouse down.
class KRVAddConnectionButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// The outline's model: every question goes to the picker's data source.
class KRVConnectionListOutlineModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit KRVConnectionListOutlineModel(KRVConnectionListView *view);
    void reload();
    KRVConnectionListViewItem *itemOfIndex(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The image of a node's row; the null icon keeps what the cell had.
    static QString imageNameOfItem(const KRVConnectionListViewItem &item);

private:
    KRVConnectionListView *m_view;
    // The parent and row of every node handed out, as the outline learns them.
    mutable QHash<const KRVConnectionListViewItem *, QPair<KRVConnectionListViewItem *, int>> m_places;
};

class KRVConnectionListView : public QWidget
{
    Q_OBJECT
public:
    explicit KRVConnectionListView(QWidget *parent = nullptr);
    ~KRVConnectionListView() override;

    void setDataSource(KRVConnectionListViewDataSource *dataSource);
    void setDelegate(KRVConnectionListViewDelegate *delegate);
    KRVConnectionListViewDataSource *dataSource() const { return m_dataSource; }
    KRVConnectionListViewDelegate *delegate() const { return m_delegate; }
    void setConnectionType(int32_t type) { m_connectionType = type; }
    int32_t connectionType() const { return m_connectionType; }

    KRVConnectionListViewItem *selectedItem() const;
    // Null while the database row is disabled; else the picked entry, else the typed text.
    QString selectedDatabase() const;
    void setDatabasePopUpEnabled(bool enabled);
    bool isDatabasePopUpEnabled() const { return m_databasePopUpEnabled; }
    void reloadData();
    void expandAll();

    // The connection actions a host's controls send; the sender's "tag" takes the connection type.
    enum class ConnectionAction { Add, Remove, Edit, Import, Refresh };
    // The bottom bar's buttons for the actions the host carries out; none shown leaves the bar 0 high.
    void setShownConnectionButtons(const QList<ConnectionAction> &actions);
    QPushButton *connectionButton(ConnectionAction action) const;
    void addConnection(QObject *sender);
    void removeConnection(QObject *sender);
    void editConnection(QObject *sender);
    void importConnection(QObject *sender);
    void refreshConnection(QObject *sender);
    void doubleClickItem();

    // The properties box (KRVConnectionListView+Properties.cpp).
    enum PropertyRow {
        ServerTypeRow,
        ConnectionNameRow,
        ConnectionTypeRow,
        HostRow,
        PortRow,
        UserNameRow,
        EncodingRow,
        DefaultDatabaseRow,
        SIDRow,
        RoleRow,
        DatabaseFileRow,
        SSHHostRow,
        HTTPURLRow,
        DataSourceRow,
        ProjectNameRow,
        ProjectOwnerRow,
        ProjectRoleRow,
        PropertyRowCount
    };
    static QList<PropertyRow> rowsOfLayout(quint64 layout);
    static quint64 layoutOfServerType(int serverType);
    void setUpPropertiesViewWithObjectType(quint64 layout);
    void serverSelected(bool selected);
    void outlineViewSelectionDidChange();

    // The shown rows of the box, title and value, from the top.
    QList<QPair<QString, QString>> shownProperties() const;
    QString propertiesTitle() const;
    QTreeView *outlineView() const { return m_outlineView; }
    QComboBox *databaseComboBox() const { return m_comboBox; }
    QWidget *databaseRow() const { return m_databaseRow; }

protected:
    // Double clicks anywhere in the outline, on a row or not.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The width it has when first shown places the divider: the left half 200, the right half the rest.
    void showEvent(QShowEvent *event) override;

private:
    void prepareSubViews();
    void makePropertyRows();
    void setupPropertyRow(QWidget *row, QLabel *title, QLabel *value);
    void setUpDatabaseView();
    void makeConnectionButtons();
    void fillServerRows(const TAdmServer &server);
    void fillProjectRows(const TAdmProject &project);
    void listDatabases(KRVConnectionListViewItem *item, const TAdmServerPtr &server);
    void showDatabases(KRVConnectionListViewItem *item, const QStringList &names);
    void reportConnectFailure(SQLConnectionBase &connection);
    void notifySelectionChange();

    KRVConnectionListViewDataSource *m_dataSource = nullptr;
    KRVConnectionListViewDelegate *m_delegate = nullptr;
    int32_t m_connectionType = 0;
    bool m_databasePopUpEnabled = false;
    KRVConnectionListOutlineModel *m_model = nullptr;
    QSplitter *m_splitView = nullptr;
    bool m_splitPlaced = false;
    QWidget *m_leftView = nullptr;
    QWidget *m_rightView = nullptr;
    QTreeView *m_outlineView = nullptr;
    QWidget *m_bottomBar = nullptr;
    QPushButton *m_spacerButton = nullptr;
    QList<QPushButton *> m_connectionButtons; // in the order of ConnectionAction
    QWidget *m_databaseRow = nullptr;
    QLabel *m_databaseTitle = nullptr;
    QComboBox *m_comboBox = nullptr;
    QGroupBox *m_propertiesBox = nullptr;
    QVBoxLayout *m_propertiesLayout = nullptr;
    QVBoxLayout *m_rightLayout = nullptr;
    QWidget *m_rows[PropertyRowCount] = {};
    QLabel *m_rowValues[PropertyRowCount] = {};
    QList<PropertyRow> m_shownRows;
    // The database list's reads: a newer selection drops the older answer.
    TaskGeneration m_databaseLists;
};
