#pragma once

// Hands the object model the import and export profile classes of this library (extensions,
// constructors, class test; see model/ProfileKinds.h). Called once at start-up, before any
// connection loads its profiles.
void InstallProfileKinds();
