#pragma once

// The two information panes of the main window: the object pane under the object list and the
// connection pane under the connection tree. Each lives in a split view and is shown by showing
// its root view there; what a pane describes comes from the controller through its provider.

#include "model/TAdmObject.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QLabel;
class QSplitter;
class QWidget;
class SQLConnectionBase;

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

// Describes the selected object of the focused view (the object list or the tree).
class InformationView : public InformationPane
{
    Q_OBJECT
public:
    explicit InformationView(QSplitter *splitView);

    // The listed kind and the connection the pages load from (none without a selection).
    void drawInformationViewForType(int typeId, SQLConnectionBase *context);
    void reloadInformation();
    int drawnTypeId() const { return m_typeId; }
    SQLConnectionBase *context() const { return m_context; }

    std::function<TAdmObjectPtr()> selectedObject;

private:
    int m_typeId = 0;
    SQLConnectionBase *m_context = nullptr;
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
