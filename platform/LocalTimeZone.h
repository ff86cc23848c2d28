#pragma once

// Without TZ the C library reads the system's zone file again for every local-time conversion (each
// date a run binds); naming that file in TZ once, before any thread starts, makes it read once. A TZ
// already set is kept. The zone stays the one the program started with.
void HoldSystemTimeZoneForTheRun();
