// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ptcsim {

// The modems the simulator can pretend to be. Bios is a PTC stuck in its system test; Silent is a
// device that takes every byte and never answers (a modem switched off, or the wrong port).
enum class Model { Pro, IIe, II, Plus, Z80, Bios, Silent };

std::optional<Model> modelFromName(std::string_view name);
std::string modelName(Model model);

// The lines a "Version" command answers with; each carries the marker text that identifies the model.
std::vector<std::string> versionBanner(Model model);

} // namespace ptcsim
