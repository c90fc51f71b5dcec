// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

// Where the entry form asks for the rig's dial frequency in Hz, when a rig answers: the one at the
// moment the last link came up, and the one now. The window hands them in; without a rig both are
// empty and the form proposes the last frequency saved.
struct DialFrequency
{
    std::function<std::optional<qint64>()> atLinkStart = [] { return std::optional<qint64>(); };
    std::function<std::optional<qint64>()> now = [] { return std::optional<qint64>(); };
};
