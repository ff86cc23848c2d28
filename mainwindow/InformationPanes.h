#pragma once

// The two information panes of the main window: the object pane under the object list and the
// connection pane under the connection tree. Each lives in a split view and is shown by showing
// its root view there; what a pane describes comes from the controller through its provider.

#include "model/TAdmObject.h"

#include <QObject>
#include <QPointer>
#include <functional>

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

// Describes the connection selected in the tree.
class ConnectionInformationView : public InformationPane
{
    Q_OBJECT
public:
    explicit ConnectionInformationView(QSplitter *splitView);
    void drawConnectionInformationView();

    std::function<TAdmObjectPtr()> selectedConnection;
};
