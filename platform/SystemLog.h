#pragma once

#include <QString>

// Diagnostics that are not for the user: one line on standard error, prefixed with the program
// name (the stand-in for the system log). Never pass a secret here.
void SystemLog(const QString &message);
