#pragma once

// The program's hooks, installed once per test process as program/main.cpp installs them.

#include "program/InstallHooks.h"

inline void InstallHooksOnce()
{
    static const bool installed = [] {
        InstallHooks();
        return true;
    }();
    (void)installed;
}
