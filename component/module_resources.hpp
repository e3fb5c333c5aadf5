#pragma once
// What the module carries about itself: the runtime library and its version.
#include <windows.h>
#include <oaidl.h>

#include <optional>
#include <string_view>

#include "about/about_texts.hpp"

namespace zop::com {

// The runtime library's bytes, from resource "CUSTOM" 101 (US English).
std::optional<std::string_view> runtime_library();

// Replaces the caller's byte array with a new one holding the runtime
// library; false, with the array untouched, when that cannot be done.
bool deliver_runtime_library(SAFEARRAY** array) noexcept;

// The first, second and fourth numbers of the module's file version.
std::optional<about::Version> module_version();

}  // namespace zop::com
