#pragma once

// ALL_COLL_TYPES of the stand-in: one row per VARRAY or nested TABLE type that CREATE [OR REPLACE]
// TYPE [owner.]name AS VARRAY (n) OF ... | AS TABLE OF ... made, with the element type as the
// dictionary reports it (NUMBER for NUMERIC and DECIMAL, CHAR and VARCHAR2 with the national
// character set for NCHAR and NVARCHAR2, "TIMESTAMP WITH LOCAL TZ", a user-defined element's owner
// and name) and the columns of each release (ELEM_STORAGE and NULLS_STORED from 10.0).

#include <sqlite3.h>

#include <string>

namespace standin {

// Creates the store (kept across starts) and the view for the release.
bool createCollectionTypeStore(sqlite3 *sys, int version, std::string *err);
// After the type catalog ran a CREATE TYPE or DROP TYPE of the schema: records the collection, or
// forgets the type (an object type replacing a collection leaves no row).
void recordCollectionType(sqlite3 *sys, const std::string &schema, const std::string &sql);

} // namespace standin
