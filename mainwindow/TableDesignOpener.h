#pragma once

// The table designer a command opens (WindowOpeners.h).

#include <functional>
#include <memory>

class TAdmTable;

// The table designer on a table model: a table as loaded, or a new one (no name yet, its table
// type id set) that opens with one empty field row. Answers whether a designer opened.
using TableDesignOpener = std::function<bool(const std::shared_ptr<TAdmTable> &table, bool newTable)>;
void SetTableDesignOpener(TableDesignOpener opener);
bool HasTableDesignOpener();
bool OpenTableDesign(const std::shared_ptr<TAdmTable> &table, bool newTable);
