// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tool tips of the whole application appear 500 ms after the pointer stops and go after 5000 ms.
// Installing twice does nothing more.
void InstallToolTipTiming();

namespace ToolTipTiming {
inline constexpr int WakeUpDelayMs = 500;
inline constexpr int ShownMs = 5000;
} // namespace ToolTipTiming
