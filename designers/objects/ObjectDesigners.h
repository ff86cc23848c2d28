#pragma once

// Registers the designers of this folder with the designer registry, one row per class.
void InstallObjectDesigners();
