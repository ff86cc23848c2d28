#pragma once

// The table data window lives in grid/, above the main window: the program installs its opener.
// Without one, tables and views open nothing.

#include "model/TAdmObject.h"

#include <functional>
#include <memory>

// Shows the rows of a table or view in a tab; blobTable is the executor's large-object choice of
// the menu item that asked (none from a double click or Return). askPolicy: an open tab of the
// object comes to the front instead (the window-instance policy); opening by type id skips it.
// Answers whether a window shows it.
using TableDataOpener =
    std::function<bool(const std::shared_ptr<TAdmObject> &object, const bool *blobTable, bool askPolicy)>;

void SetTableDataOpener(TableDataOpener opener);
bool HasTableDataOpener();
// True when the object is a table or view and the installed opener took it.
bool OpenTableData(const std::shared_ptr<TAdmObject> &object, const bool *blobTable = nullptr,
                   bool askPolicy = true);
