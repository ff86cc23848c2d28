#pragma once

// Where a handed ".sql" file opens (WindowOpeners.h).

#include "platform/StringEncoding.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TAdmServer;

// The dialog that asks on which connection, in which schema and with which encoding a handed
// ".sql" file opens. One dialog is asked again while the chosen encoding does not decode the file.
struct SqlFileTarget
{
    std::shared_ptr<TAdmServer> connection;
    QString database;
    QString schema;
    StringEncoding encoding = kStringEncodingUTF8;
};
class SqlFileDialog
{
public:
    virtual ~SqlFileDialog() = default;
    // The choice on OK; nothing when the user cancelled.
    virtual std::optional<SqlFileTarget> run() = 0;
    // The password typed in the dialog to reach the chosen connection (none when none was asked):
    // opening the connection then asks none again.
    virtual std::optional<QString> typedPassword() const { return std::nullopt; }
};
using SqlFileDialogFactory = std::function<std::unique_ptr<SqlFileDialog>()>;
void SetSqlFileDialogFactory(SqlFileDialogFactory factory);
std::unique_ptr<SqlFileDialog> NewSqlFileDialog(); // null without a factory
