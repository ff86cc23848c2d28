#pragma once

// Gives the main window its Execute SQL File and Console commands (the program calls it at start).
void InstallSQLTextWindows();
