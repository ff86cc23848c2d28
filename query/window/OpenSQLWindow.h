#pragma once

// The dialog that asks on which connection, in which schema and with which encoding a ".sql" file is
// opened. It lists the schemas over a private copy of the chosen connection, so the connection tree
// is not disturbed; the caller opens the real connection after OK.

#include "platform/StringEncoding.h"
#include "platform/Task.h"

#include <QDialog>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class TAdmServer;

class OpenSQLWindow : public QDialog
{
    Q_OBJECT
public:
    explicit OpenSQLWindow(QWidget *parent = nullptr);
    ~OpenSQLWindow() override;

    void PrepareShow();
    std::shared_ptr<TAdmServer> currentConnection() const { return cur_conn; }
    QString selectedDatabase() const;
    QString selectedSchema() const;
    StringEncoding selectedEncoding() const;
    // The private object holding its own connection (null before a connection was chosen).
    TAdmServer *privateServer() const { return selectedServer.get(); }
    // The password typed to connect the private object (none when none was asked).
    const std::optional<QString> &typedPassword() const { return m_typedPassword; }

    void OKButtonPressed() { done(1); }
    void CloseButton() { done(0); }
    void ConnectionChange();
    void DatabaseChange(const QString &name);

    // The widgets, under the names of the window's outlets.
    QComboBox *popConnection = nullptr;
    QLabel *lblDatabase = nullptr;
    QComboBox *comboDatabase = nullptr;
    QLabel *lblSchema = nullptr;
    QComboBox *comboSchema = nullptr;
    QLabel *lblEncoding = nullptr;
    QComboBox *popEncoding = nullptr;
    QPushButton *OKButton = nullptr;
    // Shown while the chosen connection connects and its schemas are read.
    QLabel *lblWaiting = nullptr;

private:
    void closePrivateServer();
    void fitListToRows();
    void updateOKForText(const QString &text);
    void showConnectionFailure(const QString &title);
    void restorePreviousChoice();
    // Connects the private copy (unless it is the chosen one's, already open) and reads its schemas on
    // its worker; the dialog stays answerable meanwhile.
    void listSchemasOnWorker(const std::shared_ptr<TAdmServer> &item, const std::shared_ptr<TAdmServer> &copy,
                             const std::optional<QString> &typedPassword = std::nullopt);
    void showSchemas(QStringList names);

    std::shared_ptr<TAdmServer> cur_conn;
    QString cur_db;
    std::shared_ptr<TAdmServer> selectedServer;
    TaskGeneration m_listing;
    std::optional<QString> m_typedPassword;
};

// The program's dialog for handed ".sql" files: one window, asked again after a failed load.
void InstallOpenSQLFileDialog();
