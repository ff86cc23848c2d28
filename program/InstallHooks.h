#pragma once

// Fills every hook the libraries declare (platform/Hook.h) with its implementation from the floor
// above: the program's whole install list, one line per installer, in program/main.cpp. The
// program's test runs it and finds no hook left empty but the named test seams.
void InstallHooks();
