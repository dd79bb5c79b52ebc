// The classes form texts may name, and the component palette.
//
// FmxClasses() is the one registry of FMX classes in the process, as the
// class library keeps one: the layer's own classes are in it from the start,
// packages add theirs when they are initialised. It rejects what it does not
// know, in the class library's words: "Class X not found", "Property X does
// not exist". Register classes at start-up, before forms are read.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/streaming/object_model.h"

namespace vexa::fmx {

streaming::ClassRegistry& FmxClasses();
// Adds classes to FmxClasses(); a class already there stays once.
void RegisterFmxClasses(std::span<const streaming::ClassInfo* const> classes);

// Puts classes on a page of the component palette (each once per page).
void RegisterComponents(std::string_view page, std::span<const streaming::ClassInfo* const> classes);
// The class names on a page, in the order they were put there.
std::vector<std::string> PaletteClasses(std::string_view page);

}  // namespace vexa::fmx
