// Readable type names for log lines ("ScrewBehavior" rather than a mangled symbol).
#pragma once

#include <string>
#include <typeinfo>

namespace Tallowick {

// The demangled name without its namespace qualifiers (template arguments keep theirs).
std::string ReadableTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return ReadableTypeName(typeid(T));
}

}  // namespace Tallowick
