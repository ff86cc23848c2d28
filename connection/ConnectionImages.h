#pragma once

#include <QIcon>
#include <QString>

// The outline images of the export window and the connection picker by their names ("OV_Project",
// "OV_Connection_Oracle_On", ...); the null icon for an unknown name.
QIcon ConnectionImage(const QString &name);
