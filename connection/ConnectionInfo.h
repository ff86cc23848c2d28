#pragma once

// The connection information window: the settings and state of one saved connection as label and
// value lines, copied to the clipboard as plain text. No password or pass phrase is ever shown.

#include "model/TAdmServer.h"

#include <QPair>
#include <QWidget>

class MainWindowServices;
class QPushButton;
class QTabWidget;
class SQLContext;

class ConnectionInfo : public QWidget
{
    Q_OBJECT
public:
    // A new window for any server type; the context is not read.
    static ConnectionInfo *GetInstanceByContext(const std::shared_ptr<SQLContext> &context,
                                                QWidget *parent = nullptr);
    explicit ConnectionInfo(QWidget *parent = nullptr);
    ~ConnectionInfo() override;

    void setServerModel(const TAdmServerPtr &server) { m_server = server; }
    TAdmServerPtr serverModel() const { return m_server; }
    // Where the cloud project of a synchronised connection is looked up.
    void setKorvaneMain(MainWindowServices *main) { korvanemain = main; }

    // Fills the general page; the page "2" stays only for SQL Server.
    void PrepareShow();
    void CloseButton();
    void CopyToClipboardButton();
    void tabViewDidSelectTabViewItem(int index);

    // The lines of the general page, from the top.
    QList<QPair<QString, QString>> generalPageLines() const;
    // One line in page coordinates: 22 points apart, the first 20 points below the top edge.
    void _addLabel(const QString &label, const QString &value, int index, QWidget *view);
    static QString _displayQuantity(int32_t kilobytes);

    // The clipboard text: for Oracle the general, advanced, SSH and other sections, else empty.
    QString getConnectionValue() const;
    QString getGeneralInfo() const;
    QString getAdvancedInfo() const;
    QString getSSHInfo() const;
    QString getConnectionInfo() const;
    static QString getSSLInfo();
    static QString getHTTPInfo();

    QTabWidget *tabView() const { return m_tabView; }
    QWidget *generalView() const { return m_generalView; }
    QPushButton *copyButton() const { return m_copyButton; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString projectValue() const;

    TAdmServerPtr m_server;
    MainWindowServices *korvanemain = nullptr;
    QTabWidget *m_tabView;
    QWidget *m_generalView;
    QWidget *m_secondView;
    QPushButton *m_copyButton;
};
