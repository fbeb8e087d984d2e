/*
 * Measures text and turns it into textures with SDL_ttf, keeping fonts, widths and line heights in
 * one state shared by the whole process. A call first resolves the weight to a font file, then
 * takes a cached measure or opens that file at the asked size. The library is started by the first
 * call that needs a font, and Shutdown releases it along with the caches. The state has no lock,
 * so calls must not overlap across threads.
 */
#include "platform/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/util/Log.h"

namespace Platform {

namespace {
struct OpenFont {
    TTF_Font* font = nullptr;
    // Value of FontState::uses at the last request; the smallest one marks the font to close.
    uint64_t lastUse = 0;
};
// Each size is a font of its own with its own glyph cache, and the pages ask for a few dozen sizes: the
// ones used least lately are closed (opening one again costs a fraction of a millisecond).
constexpr std::size_t MAX_OPEN = 8;

// Layout measures the same words again and again, across more sizes than stay open: a closed size would
// have to be opened and its glyphs loaded anew for each. Widths and line heights are kept instead, a few
// thousand at most.
constexpr std::size_t MAX_MEASURES = 4096;

struct FontState {
    std::string overridePath;
    std::map<std::pair<std::string, int>, OpenFont> open;
    std::unordered_map<std::string, int> widths;  // by MeasureKey
    std::map<std::pair<std::string, int>, int> lineHeights;
    std::string keyScratch;
    uint64_t uses = 0;
    bool initialised = false;
    // Keeps the missing-font error to one log entry, however often text is drawn.
    bool warned = false;
    // Numbers the text textures. Shutdown leaves it running, so names are not reused after a
    // restart.
    uint64_t serial = 0;
};
FontState& S() {
    static FontState state;
    return state;
}

// Paths in order of preference: ResolvedPath takes the first that exists.
const std::vector<std::string>& Candidates(Font::Weight weight) {
    static const std::vector<std::string> bold = {
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
        "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    };
    static const std::vector<std::string> regular = {
        "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf",
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    return weight == Font::Weight::Bold ? bold : regular;
}

// The cache keeps ownership of the returned font. A later call for another size may close it, so
// use the pointer at once and don't store it.
TTF_Font* Open(const std::string& path, int size) {
    auto& s = S();
    auto key = std::make_pair(path, size);
    if (auto it = s.open.find(key); it != s.open.end()) {
        it->second.lastUse = ++s.uses;
        return it->second.font;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) return nullptr;
    // Runs only after the new font has opened, so a failed open costs no cached one, and before
    // the insert, so the new font cannot be picked. With 8 open, a ninth size closes the one with
    // the lowest lastUse and the count stays at 8.
    if (s.open.size() >= MAX_OPEN) {
        auto oldest = std::min_element(s.open.begin(), s.open.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        TTF_CloseFont(oldest->second.font);
        s.open.erase(oldest);
    }
    s.open[key] = OpenFont{font, ++s.uses};
    return font;
}
}  // namespace

void Font::SetOverridePath(std::string path) {
    S().overridePath = std::move(path);
}

// The override serves both weights and is passed over when it is not a regular file. The disk is
// checked on each call, and the error code keeps a failed check from throwing. Empty when nothing
// is found.
std::string Font::ResolvedPath(Weight weight) {
    std::error_code ec;
    if (!S().overridePath.empty() && std::filesystem::is_regular_file(S().overridePath, ec))
        return S().overridePath;
    for (auto& p : Candidates(weight))
        if (std::filesystem::is_regular_file(p, ec)) return p;
    return {};
}

namespace {
// Null when the library does not start, the path is empty or the file does not open; nothing is
// logged here, unlike in RenderText.
TTF_Font* FontFor(const std::string& path, int pixelSize) {
    auto& s = S();
    if (!s.initialised) {
        if (TTF_Init() != 0) return nullptr;
        s.initialised = true;
    }
    return path.empty() ? nullptr : Open(path, pixelSize);
}

// The file, the size and the text: what a width depends on.
void MeasureKey(std::string& key, const std::string& path, int pixelSize, const std::string& utf8) {
    key.assign(path);
    // The zero bytes keep the parts apart: without them size 1 with text "23" and size 12 with
    // text "3" would give the same key.
    key += '\0';
    key += std::to_string(pixelSize);
    key += '\0';
    key += utf8;
}
}  // namespace

// Width in pixels, or 0 for empty text and on failure. Failures are not cached, so the next call
// tries again.
int Font::MeasureWidth(const std::string& utf8, int pixelSize, Weight weight) {
    if (utf8.empty()) return 0;
    auto& s = S();
    const std::string path = ResolvedPath(weight);
    // Reusing one string saves an allocation per lookup; emplace below copies it, leaving the
    // buffer for the next call.
    std::string& key = s.keyScratch;
    MeasureKey(key, path, pixelSize, utf8);
    if (auto it = s.widths.find(key); it != s.widths.end()) return it->second;
    TTF_Font* font = FontFor(path, pixelSize);
    int w = 0;
    int h = 0;
    if (!font || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    // The whole cache is dropped when full, which needs no record of use; widths still wanted are
    // measured again.
    if (s.widths.size() >= MAX_MEASURES) s.widths.clear();
    s.widths.emplace(key, w);
    return w;
}

int Font::LineHeight(int pixelSize, Weight weight) {
    auto& s = S();
    std::pair<std::string, int> key{ResolvedPath(weight), pixelSize};
    if (auto it = s.lineHeights.find(key); it != s.lineHeights.end()) return it->second;
    TTF_Font* font = FontFor(key.first, pixelSize);
    if (!font) return 0;
    const int skip = TTF_FontLineSkip(font);
    if (s.lineHeights.size() >= MAX_MEASURES) s.lineHeights.clear();
    // The key is moved from here, so its path must have been used before this.
    s.lineHeights.emplace(std::move(key), skip);
    return skip;
}

// Null on failure. The colour is baked into the pixels, so each colour needs a texture of its own.
std::shared_ptr<Texture> Font::RenderText(const std::string& utf8, int pixelSize, Color color,
                                          Weight weight) {
    auto& s = S();
    if (!s.initialised) {
        if (TTF_Init() != 0) {
            Log::Error("Font: cannot start the text renderer: {}", TTF_GetError());
            return nullptr;
        }
        s.initialised = true;
    }
    const std::string path = ResolvedPath(weight);
    TTF_Font* font = path.empty() ? nullptr : Open(path, pixelSize);
    if (!font) {
        if (!s.warned) Log::Error("Font: no usable font file (install fonts-comfortaa or set a font path).");
        s.warned = true;
        return nullptr;
    }
    // Text is rendered white and tinted by the colour, so the alpha edge stays clean.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, utf8.empty() ? " " : utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        Log::Error("Font: cannot render \"{}\": {}", utf8, TTF_GetError());
        return nullptr;
    }
    // Fixes the byte order as R, G, B, A in memory, which the copy below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    const int w = rgba->w;
    const int h = rgba->h;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    auto* src = static_cast<const uint8_t*>(rgba->pixels);
    const auto cr = static_cast<uint8_t>(Clamp01(color.r) * 255 + 0.5f);
    const auto cg = static_cast<uint8_t>(Clamp01(color.g) * 255 + 0.5f);
    const auto cb = static_cast<uint8_t>(Clamp01(color.b) * 255 + 0.5f);
    const float ca = Clamp01(color.a);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Surface rows may be padded, so the source steps by pitch while the destination is
            // tightly packed.
            const uint8_t* p = src + y * rgba->pitch + x * 4;
            uint8_t* d = pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            d[0] = cr;
            d[1] = cg;
            d[2] = cb;
            // Only the glyph's coverage is read from the surface, scaled by the colour's alpha:
            // coverage 200 at alpha 0.5 gives 100.
            d[3] = static_cast<uint8_t>(p[3] * ca + 0.5f);
        }
    }
    SDL_FreeSurface(rgba);
    return Texture::FromPixels("text/" + std::to_string(++s.serial), std::move(pixels), w, h);
}

void Font::Shutdown() {
    auto& s = S();
    // Fonts must be closed while the library is still running, so this comes before TTF_Quit.
    for (auto& [key, open] : s.open)
        TTF_CloseFont(open.font);
    s.open.clear();
    s.widths.clear();
    s.lineHeights.clear();
    if (s.initialised) TTF_Quit();
    // Lets a later call start the library again.
    s.initialised = false;
}

}  // namespace Platform
