// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's version as the receive bar, the window caption and the about box show it.
inline constexpr char VersionText[] = "1.0";
