#pragma once

// One search of a schema over a connection, on the calling thread: the session prepared for the
// letter-case option, the tables then the views listed with their columns, and each searchable
// object counted. Only the counts are kept, never the rows.

#include "tools/DatabaseFindStatements.h"

#include <atomic>
#include <functional>

class SQLConnection;

namespace DatabaseFind {

// One searched object: its count, or the server's error when the count failed.
struct ObjectCount
{
    Object object;
    qint64 count = 0;
    QString error;
    bool patternError = false; // the search stopped here: no object could pass the expression
};

// Tables first, then views, each family as its catalogue lists them; the stop flag ends the list early.
// A catalogue read that failed or was cut answers no objects and sets *error: a short list would search
// part of the schema and report it as the whole.
QList<Object> ListObjects(SQLConnection &connection, const QString &schema, const std::atomic<bool> &stop,
                          QString *error = nullptr);

// Counts every object with a searchable column until the stop flag is set (read before each object);
// each searched object is reported with the running total of matching rows. PostgreSQL is first asked
// whether it casts dates to text; a regular expression the server refuses ends the search at once.
// Answers the error that ended the search early (the catalogue unread, the session lost), empty when it
// went through every object or was stopped; a count that failed on a live session is reported with its
// object and the search goes on.
QString SearchSchema(SQLConnection &connection, Search search, const TypeClasses &classes,
                     const std::atomic<bool> &stop,
                     const std::function<void(const ObjectCount &, qint64)> &searched);

} // namespace DatabaseFind
