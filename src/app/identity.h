// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Who made the program and on what terms, as the splash window and the about box show it. The project
// has no web site or mail address of its own, so these lines take the places that would name them.
inline constexpr char AuthorLine[] = "Varnek developers";
inline constexpr char LicenceLine[] = "Licence: GNU GPL 3 or later";
inline constexpr char WarrantyLine[] = "ABSOLUTELY NO WARRANTY";
