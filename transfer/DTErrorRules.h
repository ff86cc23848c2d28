#pragma once

// The errors a transfer's target answers for dropping an object that was not there: the drop before
// a create finds nothing to drop on an empty target, which is neither logged nor counted.

#include <QString>
#include <cstdint>

bool IsMissingObjectDropError(int serverType, int32_t version, int32_t errorNumber, const QString &error,
                              const QString &statement);
