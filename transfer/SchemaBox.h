#pragma once

#include "model/TAdmServer.h"

#include <QComboBox>
#include <QString>

// The schema field of the transfer and synchronisation windows: a list of the connection's schemas
// once it is open, where a name may still be typed (the connection may be closed, or the schema one
// a transfer creates).
QComboBox *NewSchemaBox(const QString &name, const QString &text, QWidget *parent);

// Lists the schemas of the connection (none for a closed one or none at all) and keeps the text.
void FillSchemaBox(QComboBox *box, const TAdmServerPtr &server);

// The connection of that name among the saved ones, or none.
TAdmServerPtr ServerNamed(const QString &name);
