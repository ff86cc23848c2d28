#pragma once

// The page on which a designer shows, read-only, the statements its Save or Save As would run. The
// designer answers the two questions of the delegate; the page joins the statements in the script
// form of the connection's server and shows them in the SQL editor. It builds no SQL itself.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class KRVQueryEditor;
class KRVTabView;
class QComboBox;
class QWidget;
class SQLConnectionBase;
class SQLPreview;
class SQLPreviewDelegate;

// The script text of the statements for a server type: on Oracle each one trimmed and ended by ";",
// joined by "\n/\n"; "\nGO\n" between them on SQL Server; "\n\n" on every other server.
QString JoinPreviewStatements(const QStringList &statements, int serverType);

class SQLPreview : public QObject
{
    Q_OBJECT
public:
    // Type 0: only the Save statements (a new object), no bottom bar; 1: the bottom bar's pop-up
    // chooses between Save (tag 0) and Save As (tag 1).
    SQLPreview(int type, const std::shared_ptr<SQLConnectionBase> &connection, QObject *parent = nullptr);
    ~SQLPreview() override;

    void setDelegate(SQLPreviewDelegate *delegate) { m_delegate = delegate; }
    SQLPreviewDelegate *delegate() const { return m_delegate; }
    // Lays the page out again when the type differs, then always refreshes.
    void setType(int type);
    int type() const { return m_type; }
    // Adds the page to the designer's page tab view, labelled "sqlpreview".
    void insertIntoTabView(KRVTabView *tabView, int index);
    QWidget *tabViewItem() const { return m_tabViewItemSQLPreview; }
    // Asks the delegate and shows the text.
    void refresh();
    void notifyEditorControllerWindowKeyStatus(bool isKey) { (void)isKey; }
    void popOptionChanged() { refresh(); }

    KRVQueryEditor *editorView() const { return m_editorView; }
    QComboBox *popOption() const { return m_popOption; }
    QWidget *viewBottom() const { return m_viewBottom; }

private:
    void _setType(int type);
    std::optional<QStringList> askDelegate();

    int m_type = 0;
    std::shared_ptr<SQLConnectionBase> m_connection;
    SQLPreviewDelegate *m_delegate = nullptr;
    QPointer<QWidget> m_tabViewItemSQLPreview;
    KRVQueryEditor *m_editorView = nullptr;
    QWidget *m_viewBottom = nullptr;
    QComboBox *m_popOption = nullptr;
};
