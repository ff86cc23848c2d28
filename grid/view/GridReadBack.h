#pragma once

// The read-back of a saved row: its statement, built by the grid on the GUI thread, and its run on
// the connection, which touches nothing else.

#include <QString>
#include <QVariantMap>

class SQLConnection;

struct GridReadBack
{
    QString sql; // empty: the row cannot be found again
    // A table with ROWIDs: large texts come back as their beginning, as the load shows them.
    bool largeTextAsBeginning = false;
};

struct GridReadBackAnswer
{
    QVariantMap row; // empty when the row is gone or the read failed
    QString error;
};

GridReadBackAnswer ReadBackRow(SQLConnection *connection, const GridReadBack &statement);
