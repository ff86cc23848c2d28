#include "connection/ConnectionImages.h"

#include <QPixmap>

// The images are our own 16-point pictures, kept as XPM text in resources/icons.
#include "OV_Connection_MSSQL_On.xpm"
#include "OV_Connection_MariaDB_On.xpm"
#include "OV_Connection_MySQL_On.xpm"
#include "OV_Connection_On.xpm"
#include "OV_Connection_Oracle_On.xpm"
#include "OV_Connection_PgSQL_On.xpm"
#include "OV_Connection_SQLite_On.xpm"
#include "OV_KorvaneCloud.xpm"
#include "OV_MyConnection.xpm"
#include "OV_Project.xpm"
#include "OV_Project_Collaborate.xpm"

QIcon ConnectionImage(const QString &name)
{
    static const struct
    {
        const char *name;
        const char *const *xpm;
    } images[] = {
        {"OV_KorvaneCloud", OV_KorvaneCloud_xpm},
        {"OV_MyConnection", OV_MyConnection_xpm},
        {"OV_Project", OV_Project_xpm},
        {"OV_Project_Collaborate", OV_Project_Collaborate_xpm},
        {"OV_Connection_On", OV_Connection_On_xpm},
        {"OV_Connection_MySQL_On", OV_Connection_MySQL_On_xpm},
        {"OV_Connection_PgSQL_On", OV_Connection_PgSQL_On_xpm},
        {"OV_Connection_Oracle_On", OV_Connection_Oracle_On_xpm},
        {"OV_Connection_SQLite_On", OV_Connection_SQLite_On_xpm},
        {"OV_Connection_MSSQL_On", OV_Connection_MSSQL_On_xpm},
        {"OV_Connection_MariaDB_On", OV_Connection_MariaDB_On_xpm},
    };
    for (const auto &image : images)
        if (name == QLatin1String(image.name)) {
            return QIcon(QPixmap(image.xpm));
        }
    return QIcon();
}
