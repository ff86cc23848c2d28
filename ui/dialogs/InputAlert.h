#pragma once

#include <QString>

// The alert that refuses a typed value: "error" with the localised text of the given key.
void AlertInvalidInput(const QString &key);
