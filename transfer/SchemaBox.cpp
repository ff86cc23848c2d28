#include "transfer/SchemaBox.h"

#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "query/PrivateConnection.h"

#include <QSignalBlocker>

namespace {

// The server's schemas now, in its order; none when it cannot be reached.
QStringList ReadSchemaNames(SQLConnection &connection)
{
    QStringList names;
    if (!connection.connect(true))
        return names;
    {
        // A list cut part-way is none: a schema missing from it would pass for one the server lacks.
        RowReader reader(connection.listSchemas(), connection.getLastErrorMessage());
        for (QVariantList row; reader.next(&row);)
            names << row.value(0).toString();
        if (!reader.outcome().isComplete())
            names.clear();
    }
    connection.disconnect();
    return names;
}

} // namespace

SchemaBox::SchemaBox(const QString &name, const QString &text, QWidget *parent) : QComboBox(parent)
{
    setObjectName(name);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCurrentText(text);
}

SchemaBox::~SchemaBox()
{
    m_listing.dropAll();
}

void SchemaBox::showSchemasOf(const TAdmServerPtr &server, bool connectionChanged)
{
    const QString chosen = currentText().trimmed();
    replaceItems({}, connectionChanged ? QString() : chosen);
    auto *given = server ? dynamic_cast<SQLConnection *>(server->sqlConnection().get()) : nullptr;
    // A closed connection is not opened for its list (it may ask for a password or a host key).
    if (!given || !server->Active()) {
        m_listing.dropAll();
        showListed({}, chosen, connectionChanged);
        return;
    }
    std::shared_ptr<SQLConnection> copy(NewConnectionLike(given));
    copy->doNotLogsQuery();
    SQLConnection *reader = copy.get();
    // The copy is let go with the answer, on this thread.
    RunDetached<QStringList>(
        this, m_listing, [reader](const TaskTicket &) { return ReadSchemaNames(*reader); },
        [this, copy, chosen, connectionChanged](QStringList names) {
            showListed(names, chosen, connectionChanged);
        });
}

void SchemaBox::showListed(const QStringList &names, const QString &chosen, bool connectionChanged)
{
    // A name typed while the list was on its way stays.
    const QString typed = currentText().trimmed();
    replaceItems(names, !typed.isEmpty()                               ? typed
                        : !connectionChanged || names.contains(chosen) ? chosen
                                                                       : QString());
    emit schemasListed();
}

void SchemaBox::replaceItems(const QStringList &names, const QString &text)
{
    const QString before = currentText();
    {
        // Clearing and filling the list would announce each of its first items as the text.
        const QSignalBlocker quiet(this);
        clear();
        addItems(names);
        setCurrentText(text);
    }
    if (currentText() != before)
        emit currentTextChanged(currentText());
}

TAdmServerPtr ServerNamed(const QString &name)
{
    for (const TAdmServerPtr &server : TAdmServer::servers())
        if (server && server->name() == name)
            return server;
    return nullptr;
}
