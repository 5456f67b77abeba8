// Identifiers of the Win32 window's own resources (also read by the resource script).
#pragma once

// The program's icon, as every Windows program of the project carries it.
#define kIconResource 1
// The logo shown by Image1, as a PNG file.
#define kLogoResource 101
