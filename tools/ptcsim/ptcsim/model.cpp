// SPDX-License-Identifier: GPL-3.0-or-later
#include "ptcsim/model.h"

#include <algorithm>
#include <cctype>

namespace ptcsim {

namespace {

// Turns a model into its short name and back through one table, kNames, and gives the lines with
// which each model introduces itself. The names serve for choosing a model, while the banner is
// what a terminal gets to see.
struct ModelName
{
    Model model;
    const char* name;
};

constexpr ModelName kNames[] = {
    {Model::Pro, "pro"}, {Model::IIe, "iie"},   {Model::II, "ii"},         {Model::Plus, "plus"},
    {Model::Z80, "z80"}, {Model::Bios, "bios"}, {Model::Silent, "silent"},
};

} // namespace

// The whole name has to match, in capitals or not: "IIe" finds IIe and not II, and "ptc" finds
// nothing.
std::optional<Model> modelFromName(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const ModelName& entry : kNames) {
        if (lower == entry.name)
            return entry.model;
    }
    return std::nullopt;
}

std::string modelName(Model model)
{
    for (const ModelName& entry : kNames) {
        if (entry.model == model)
            return entry.name;
    }
    // Reached only by a value that is not in kNames, so a new model needs its entry there.
    return "pro";
}

std::vector<std::string> versionBanner(Model model)
{
    // A terminal tells the models apart by words in this text, and "PTC-II" is a part of both
    // "PTC-IIe" and "PTC-IIpro", so no banner carries another model's word by accident.
    switch (model) {
    case Model::Pro:
        return {"PTC-IIpro Multimode Controller (simulated)", "Firmware version 3.8, PACTOR levels 1-3",
                "Serial number 0000-SIM"};
    case Model::IIe:
        return {"PTC-IIe Multimode Controller (simulated)", "Firmware version 3.8, PACTOR levels 1-3",
                "Serial number 0001-SIM"};
    case Model::II:
        return {"PTC-II Multimode Controller (simulated)", "Firmware version 3.8, PACTOR levels 1-3",
                "Serial number 0002-SIM"};
    case Model::Plus:
        return {"PTC Plus PACTOR Controller (simulated)", "Firmware version 2.3, PACTOR levels 1-2"};
    case Model::Z80:
        return {"Z80 PTC by Zelko (simulated)", "Firmware version 1.6, PACTOR level 1"};
    case Model::Bios:
        return {"Systemtest: BIOS active, normal functions not available"};
    case Model::Silent:
        // No lines at all: this model says nothing about itself.
        return {};
    }
    // For values outside the enumeration; without a default label, compilers can warn about a
    // model left out above.
    return {};
}

} // namespace ptcsim
