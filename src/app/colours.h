// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The named colours of the receive pane, the status bar and the indicator lights.
namespace Colours {
inline const QColor Blue{0, 0, 255};
inline const QColor Green{0, 128, 0};
inline const QColor Red{255, 0, 0};
inline const QColor Fuchsia{255, 0, 255};
inline const QColor Lime{0, 255, 0};
inline const QColor Yellow{255, 255, 0};
inline const QColor Silver{192, 192, 192};
inline const QColor White{255, 255, 255};
inline const QColor Black{0, 0, 0};
} // namespace Colours
