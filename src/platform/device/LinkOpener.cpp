/*
 * Checks an address and passes it to the installed handler, or to SDL when there is none. Open
 * asks IsAllowed first, so a handler too receives only addresses that passed. The scheme and the
 * handler share one static state without a lock, so calls from several threads need outside
 * ordering.
 */
#include "platform/device/LinkOpener.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/util/Log.h"

namespace Platform {

namespace {
struct State {
    std::string storeScheme = "market";
    std::function<bool(const std::string&)> handler;
};
// Built on first use, so it is ready even for calls made during static initialization.
State& S() {
    static State s;
    return s;
}

std::string Lower(std::string_view v) {
    std::string out(v);
    // The unsigned char parameter matters: tolower is undefined for negative char values other
    // than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}
}  // namespace

bool LinkOpener::IsAllowed(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    // Control characters and spaces have no place in an address and could split it on the way out.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) return false;
    const std::string scheme = Lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
    return !S().storeScheme.empty() && scheme == Lower(S().storeScheme) && !rest.empty();
}

bool LinkOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        Log::Warning("[Links]: '{}' was not opened: only http, https and {} addresses are.", url, S().storeScheme);
        return false;
    }
    // SDL needs a terminated string, which a string_view does not promise.
    const std::string u(url);
    if (S().handler) return S().handler(u);
    if (SDL_OpenURL(u.c_str()) != 0) {
        Log::Warning("[Links]: '{}' could not be opened: {}", u, SDL_GetError());
        return false;
    }
    return true;
}

void LinkOpener::SetStoreScheme(std::string scheme) { S().storeScheme = std::move(scheme); }
void LinkOpener::SetHandler(std::function<bool(const std::string&)> handler) { S().handler = std::move(handler); }

}  // namespace Platform
