// Opens web and store addresses in the system's browser or store. Only http, https and the store's own
// scheme are opened; anything else is refused with a warning, so an address from content or a server can
// never start another program.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

class LinkOpener {
public:
    // True when the address was handed to the system.
    static bool Open(std::string_view url);
    static bool IsAllowed(std::string_view url);
    // The store's scheme ("market" by default) besides http and https.
    static void SetStoreScheme(std::string scheme);
    // Replaces the system opener (tests, headless runs); null restores it.
    static void SetHandler(std::function<bool(const std::string&)> handler);
};

}  // namespace Platform
