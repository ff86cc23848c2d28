#pragma once

// Dictionary views the stand-in has no objects of its own for: the dependencies between objects
// (ALL_DEPENDENCIES, DBA_DEPENDENCIES) and the storage segments (USER_SEGMENTS, the session user's,
// and DBA_SEGMENTS). Their rows come from two SYS tables, STORED_DEPENDENCIES and STORED_SEGMENTS,
// which are filled from the objects as they are each time the views are read (a dictionary seed, run
// after, may replace them); the DBA_ forms need the dictionary rights.

#include <sqlite3.h>

#include <string>

namespace standin {

bool createSeededViews(sqlite3 *sys, std::string *err);
// Fills both tables again from the object views just refreshed: what each view, stored unit, trigger
// and synonym names among its owner's objects (by name, as the stand-in tracks uses), each trigger's
// table, and a segment for each table and index kept in a tablespace.
bool recordDependenciesAndSegments(sqlite3 *sys, std::string *err);
// Whether a statement reads one of the views, so that the seed runs first.
bool namesSeededView(const std::string &sql);

} // namespace standin
