#pragma once

// Installs the user and role designers: the registry makes them for the models' "UserDesign" and
// "RoleDesign" requests, and the main window's New, Design and Duplicate User and Role commands
// reach them through the security designer opener, which asks the model for its design view.
void InstallSecurityDesigners();
