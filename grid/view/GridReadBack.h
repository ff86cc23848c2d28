#pragma once

// The read-back of a saved row: where it is, told by the grid on the GUI thread, and its run on
// the connection with the grid's select list, which touches nothing else.

#include <QString>
#include <QVariantMap>

class SQLConnection;

struct GridReadBack
{
    QString from; // "from <table> <where>" finding the saved row; empty: it cannot be found again
    // A table with ROWIDs: large texts come back as their beginning, as the load shows them.
    bool largeTextAsBeginning = false;
};

struct GridReadBackAnswer
{
    QVariantMap row; // empty when the row is gone or the read failed
    QString error;
};

// selectList is the grid's (a view's asks the server whether it may select ROWID).
GridReadBackAnswer ReadBackRow(SQLConnection *connection, const QString &selectList,
                               const GridReadBack &statement);
