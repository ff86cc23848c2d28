// Oracle connect data: basic (host, port, service name or SID) or a net service name of tnsnames.ora.

#include "connection/Connection.h"
#include "connection/TNSNames.h"

#include <QComboBox>

void Connection::ConnectionTypeChanged()
{
    if (!connectiontype)
        return;
    const int index = connectiontype->currentIndex();
    if (index == 0 || index == 1)
        setUpConstraintsForGeneralTab_oracle(index);
}

bool Connection::GetNetServiceName()
{
    if (!netservicenamecombobox)
        return false;
    // Every switch to TNS reads the file again; the list is rebuilt so names are never repeated,
    // and what the user typed stays.
    const QString typed = netservicenamecombobox->currentText();
    QStringList names;
    const bool found = ::GetNetServiceName(QProcessEnvironment::systemEnvironment(), &names);
    netservicenamecombobox->clear();
    netservicenamecombobox->addItems(names);
    netservicenamecombobox->setEditText(typed);
    return found;
}
