#pragma once

// Where the list the status bar counts lies: in the selected object space, only in a schema, in the
// connection or in the database.
enum class StatusListHolder { ObjectSpace, SchemaOnly, Connection, Database };
