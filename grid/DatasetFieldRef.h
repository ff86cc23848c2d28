#pragma once

// A grid's handle on one field of a dataset: the columns, the value pane and the dataset share it.

#include "access/SQLDatasetField.h"

#include <memory>

using DatasetFieldRef = std::shared_ptr<SQLDatasetField>;
