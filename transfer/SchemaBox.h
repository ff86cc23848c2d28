#pragma once

#include "model/TAdmServer.h"
#include "platform/Task.h"

#include <QComboBox>
#include <QString>
#include <QStringList>

// The schema field of the transfer and synchronisation windows: the schemas the connection's server
// has now, where a name may still be typed (the connection may be closed, or the schema one a
// transfer creates). The list is read each time the window opens or a connection is chosen, off the
// GUI thread through a copy of the connection: the tree's list is the one of its connect, and misses
// the users made since.
class SchemaBox : public QComboBox
{
    Q_OBJECT
public:
    SchemaBox(const QString &name, const QString &text, QWidget *parent);
    ~SchemaBox() override;

    // Lists the schemas of the connection; none for no connection or a closed one. With connectionChanged the
    // text goes at once, since it was chosen on another connection, and comes back only when this one lists
    // it: a transfer never starts on a schema the target does not have.
    void showSchemasOf(const TAdmServerPtr &server, bool connectionChanged);
    // A list is on its way.
    bool isListing() const { return m_listing.isRunning(); }

signals:
    // The list arrived (or there is none to read) and the text is what it will stay.
    void schemasListed();

private:
    void showListed(const QStringList &names, const QString &chosen, bool connectionChanged);
    // The list and the text at once; the text's change is announced once.
    void replaceItems(const QStringList &names, const QString &text);

    TaskGeneration m_listing;
};

// The connection of that name among the saved ones, or none.
TAdmServerPtr ServerNamed(const QString &name);
