// The package Vexa_FMX_Pack: its palette page and loading it.
#pragma once

#include <string_view>

namespace vexa::fmx_pack {

inline constexpr std::string_view kPalettePage = "Vexa Pack FireMonkey";

// Runs the initialization of both units (a program that reads forms with the
// package's classes calls this first).
void LoadPackage();
// The design-time registration of both units.
void RegisterPackage();

}  // namespace vexa::fmx_pack
