// The 32-bit name hash that keys save records, pools and custom easings.
#pragma once

#include <cstdint>
#include <string_view>

namespace Tallowick {

// Hash over the name's UTF-16 code units (the name is given as UTF-8).
int32_t NameHash(std::string_view utf8Name);
int32_t NameHash(std::u16string_view units);

}  // namespace Tallowick
