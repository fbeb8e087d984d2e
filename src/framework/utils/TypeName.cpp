/*
 * Demangles a type's name through the C++ ABI library and cuts off the scopes in front, using the
 * raw name when demangling fails.
 */
#include "framework/utils/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tallowick {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const auto templateStart = name.find('<');
    // Searching backwards from '<' spares the arguments: a::List<b::Item> becomes List<b::Item>.
    // Without a '<' the whole name is searched.
    const auto lastScope = name.rfind("::", templateStart);
    if (lastScope != std::string::npos) name.erase(0, lastScope + 2);
    return name;
}

}  // namespace Tallowick
