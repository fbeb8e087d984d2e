// Rasterises every board piece of every skin palette to PNG, plus one composed board sheet per palette,
// so the art can be looked at without the game: tallowick-art-preview OUT_DIR
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "skins/art/HolePunch.h"
#include "skins/art/HoleRadius.h"
#include "skins/art/PieceArt.h"
#include "skins/art/PlankShapes.h"

using namespace Tallowick;
namespace fs = std::filesystem;

namespace {

// Turns one piece of SVG art into a surface at the pixel size given by its frame. The stream reads
// straight from the string in art without copying it, so art must stay alive until the load is
// done, and it is closed here because the loader leaves it open. Returns null, after printing the
// reason, when the SVG can't be loaded. The caller owns the result and frees it.
SDL_Surface* Rasterise(const SvgArt& art) {
    SDL_RWops* rw = SDL_RWFromConstMem(art.svg.data(), static_cast<int>(art.svg.size()));
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, art.frame.width, art.frame.height);
    SDL_RWclose(rw);
    if (!loaded) {
        std::fprintf(stderr, "SVG failed: %s\n", IMG_GetError());
        return nullptr;
    }
    // Whatever format the loader chose, the bytes now lie in R, G, B, A order on every platform,
    // which matters to ComposeSheet because it hands the raw pixels to PunchHole.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

// Accepts a null surface and reports it as a failed write, so the result of Rasterise can be
// passed in unchecked.
bool Save(SDL_Surface* s, const fs::path& path) {
    if (!s || IMG_SavePNG(s, path.string().c_str()) != 0) {
        std::fprintf(stderr, "could not write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// One plank of the sample board. The position is in world units with y up and the board's centre
// at the origin. Each entry of screws must also appear in holes, since ComposeSheet walks holes
// and only looks up screws from there.
struct Placed {
    PlankType type;
    Vector2 position;
    float angle;  // degrees, counter-clockwise
    int layer;
    std::vector<int> holes;   // slot indices that get a hole
    std::vector<int> screws;  // of those, the ones with a screw in them
};

// A board where the twenty shapes lie in four layers, some overlapping.
std::vector<Placed> Layout() {
    using T = PlankType;
    // Row order matters within a layer: of two planks with the same layer number, the later row is
    // painted on top.
    return {
        {T::Custom_shape_Square_big, {-6.6f, 3.6f}, 0, 0, {0, 4, 8}, {0, 8}},
        {T::Normal_size_6, {-1.6f, 5.2f}, 0, 1, {0, 3, 6}, {0, 6}},
        {T::Normal_size_3, {-6.6f, 3.6f}, -35, 2, {0, 3}, {0, 3}},
        {T::Custom_size_Donut, {1.6f, 2.6f}, 0, 0, {0, 2, 4, 6}, {0, 4}},
        {T::Normal_size_5, {5.6f, 5.2f}, 0, 2, {0, 5}, {0, 5}},
        {T::Custom_shape_Star, {6.6f, 1.6f}, 0, 3, {0, 2, 5}, {0, 2}},
        {T::Custom_shape_E, {-2.0f, 0.4f}, 0, 3, {0, 4, 6, 8}, {0, 4, 8}},
        {T::Custom_shape_Plus, {-6.8f, -0.4f}, 0, 1, {0, 1, 2, 3}, {1, 2}},
        {T::Custom_size_C, {1.4f, -1.4f}, 0, 4, {0, 2, 4}, {0, 4}},
        {T::Normal_size_4, {3.6f, 1.0f}, -20, 5, {0, 4}, {0, 4}},
        {T::Custom_shape_Rect, {-7.0f, -3.6f}, 0, 2, {0, 2, 3, 5}, {0, 5}},
        {T::Custom_shape_L, {-4.0f, -3.4f}, 0, 0, {0, 2, 3}, {2, 3}},
        {T::Custom_shape_Triangle, {5.4f, -2.2f}, 0, 1, {0, 2, 5}, {0, 2, 5}},
        {T::Custom_shape_U, {-1.2f, -4.2f}, 0, 5, {0, 2, 4, 6}, {0, 2, 6}},
        {T::Custom_shape_Rhombus, {2.6f, -4.6f}, 0, 3, {0, 1}, {0, 1}},
        {T::Custom_size_Circle, {7.0f, -4.6f}, 0, 4, {1, 2, 0}, {1, 2}},
        {T::Custom_shape_Square_small, {4.6f, -4.8f}, 20, 0, {0, 3}, {0, 3}},
        {T::Normal_size_2, {-4.0f, -5.6f}, 0, 3, {0, 2}, {0, 2}},
        {T::Normal_size_1, {-4.4f, 0.6f}, 90, 0, {0, 1}, {0, 1}},
        {T::Custom_shape_Dot, {3.6f, -1.2f}, 0, 4, {0}, {0}},
    };
}

// Turns counter-clockwise with y up: (1, 0) by 90 degrees becomes (0, 1). It carries a plank's
// local hole slot into the board's orientation before the plank position is added.
Vector2 Rotate(Vector2 v, float degrees) {
    float a = degrees * Platform::DEG2RAD, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Places textures on the sheet by world position and owns every texture it makes. It must be
// destroyed before its renderer, because the destructor still uses the textures.
class Sheet {
public:
    Sheet(SDL_Renderer* r, float ppu, Vector2 originPx) : r_(r), ppu_(ppu), origin_(originPx) {}

    // Copies the pixels into a texture, so the caller may free the surface straight afterwards.
    // The texture lives as long as the Sheet.
    SDL_Texture* Texture(SDL_Surface* s) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures_.push_back(t);
        return t;
    }
    ~Sheet() {
        for (SDL_Texture* t : textures_)
            SDL_DestroyTexture(t);
    }

    // Puts the frame's pivot on the given world point and rotates around that pivot. The tint
    // multiplies the texture's colours, so white leaves them as they are.
    void Draw(SDL_Texture* t, const SpriteFrame& f, Vector2 world, float angle = 0,
              Color tint = Color::White(), float alpha = 1) {
        SDL_SetTextureColorMod(t, Byte(tint.r), Byte(tint.g), Byte(tint.b));
        SDL_SetTextureAlphaMod(t, Byte(alpha));
        // World y points up and pixel y points down, hence the minus. With 80 pixels per unit and
        // origin (800, 592), world (-6.6, 3.6) lands on pixel (272, 304).
        Vector2 p{origin_.x + world.x * ppu_, origin_.y - world.y * ppu_};
        SDL_FRect dst{p.x - f.pivot.x, p.y - f.pivot.y, static_cast<float>(f.width),
                      static_cast<float>(f.height)};
        SDL_FPoint centre{f.pivot.x, f.pivot.y};
        // SDL turns clockwise for positive angles, so the sign is flipped to keep angles
        // counter-clockwise as in Placed.
        SDL_RenderCopyExF(r_, t, nullptr, &dst, -angle, &centre, SDL_FLIP_NONE);
    }

private:
    // Clamps first, so a colour outside 0 to 1 can't wrap around in the byte. 0.5 gives 128.
    static Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Platform::Clamp01(v) * 255)); }
    SDL_Renderer* r_;
    float ppu_;
    Vector2 origin_;
    std::vector<SDL_Texture*> textures_;
};

// Paints from back to front: board, base holes, planks by layer with their shadows, then screws.
// Writes the full sheet and a cropped detail beside it, and returns true only if both were saved.
bool ComposeSheet(const SkinPalette& palette, const fs::path& path) {
    constexpr float PPU = 80;
    const Vector2 boardSize{19.0f, 13.8f};
    // The extra 80 leaves a 40 pixel margin on each side: 19 x 80 + 80 = 1600 wide and 13.8 x 80 +
    // 80 = 1184 high.
    const int W = static_cast<int>(boardSize.x * PPU) + 80, H = static_cast<int>(boardSize.y * PPU) + 80;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    if (!target || !r) return false;
    {
        // The enclosing block ends the Sheet's life, and with it the textures, before the renderer
        // is destroyed below.
        Sheet sheet(r, PPU, {W / 2.0f, H / 2.0f});
        const Color bg = palette.background;
        SDL_SetRenderDrawColor(r, static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255),
                               static_cast<Uint8>(bg.b * 255), 255);
        SDL_RenderClear(r);

        SvgArt boardArt = PieceArt::BaseBoard(boardSize, PPU, palette);
        SDL_Surface* board = Rasterise(boardArt);
        sheet.Draw(sheet.Texture(board), boardArt.frame, {0, 0});
        SDL_FreeSurface(board);

        SvgArt baseHoleArt = PieceArt::BaseHole(PPU, palette), holeArt = PieceArt::PlankHole(PPU);
        SvgArt screwArt = PieceArt::Screw(PPU), screwShadowArt = PieceArt::ScrewShadow(PPU);
        SDL_Surface* s;
        s = Rasterise(baseHoleArt);
        SDL_Texture* baseHole = sheet.Texture(s);
        SDL_FreeSurface(s);
        s = Rasterise(holeArt);
        SDL_Texture* rim = sheet.Texture(s);
        SDL_FreeSurface(s);
        s = Rasterise(screwArt);
        SDL_Texture* screw = sheet.Texture(s);
        SDL_FreeSurface(s);
        s = Rasterise(screwShadowArt);
        SDL_Texture* screwShadow = sheet.Texture(s);
        SDL_FreeSurface(s);

        std::vector<Placed> layout = Layout();
        // Base holes under every plank hole that has a screw, and under some that do not.
        std::vector<Vector2> screwsAt;
        // Base holes go down before any plank so that they show through the punched holes. Screw
        // positions are only collected here, as screws have to be drawn over all planks.
        for (const Placed& p : layout) {
            const PlankShape& shape = PlankShapes::Get(p.type);
            for (size_t k = 0; k < p.holes.size(); ++k) {
                int slot = p.holes[k];
                Vector2 w = p.position + Rotate(shape.holeSlots[static_cast<size_t>(slot)], p.angle);
                bool screwed = std::find(p.screws.begin(), p.screws.end(), slot) != p.screws.end();
                // Screwed slots always get a base hole, others only at odd places in the list. For
                // holes {0, 4, 6, 8} with screws {0, 4, 8}, slot 6 is at place 2 and has none; for
                // {0, 4, 8} with screws {0, 8}, slot 4 is at place 1 and gets one.
                if (screwed || k % 2 == 1) sheet.Draw(baseHole, baseHoleArt.frame, w);
                if (screwed) screwsAt.push_back(w);
            }
        }
        for (Vector2 free : {Vector2{-0.6f, -2.0f}, Vector2{8.2f, 3.8f}, Vector2{8.2f, -1.0f}})
            sheet.Draw(baseHole, baseHoleArt.frame, free);

        // Lower layers are painted first. The stable sort keeps the row order of Layout among
        // planks that share a layer.
        std::stable_sort(layout.begin(), layout.end(),
                         [](const Placed& a, const Placed& b) { return a.layer < b.layer; });
        for (const Placed& p : layout) {
            const PlankShape& shape = PlankShapes::Get(p.type);
            // Layer numbers beyond the palette wrap around to its first colours.
            Color tint = palette.layerColors[static_cast<size_t>(p.layer) % palette.layerColors.size()];
            SvgArt shadowArt = PieceArt::PlankShadow(p.type, PPU), plankArt = PieceArt::Plank(p.type, PPU);
            s = Rasterise(shadowArt);
            // The offset is added in world space and not rotated, so shadows fall the same way
            // whatever the plank's angle.
            sheet.Draw(sheet.Texture(s), shadowArt.frame, p.position + PieceArt::PLANK_SHADOW_OFFSET,
                       p.angle);
            SDL_FreeSurface(s);
            s = Rasterise(plankArt);
            // Holes are cut in the unrotated bitmap, in the plank's own coordinates, and turn with
            // it when it is drawn. This has to happen before the upload, as the texture is a copy.
            for (int slot : p.holes) {
                Vector2 local = shape.holeSlots[static_cast<size_t>(slot)];
                Vector2 px{plankArt.frame.pivot.x + local.x * PPU, plankArt.frame.pivot.y - local.y * PPU};
                PunchHole(static_cast<uint8_t*>(s->pixels), s->w, s->h, s->pitch, px,
                          HoleRadius::PLANK_HOLE * PPU);
            }
            sheet.Draw(sheet.Texture(s), plankArt.frame, p.position, p.angle, tint);
            SDL_FreeSurface(s);
            for (int slot : p.holes)
                sheet.Draw(rim, holeArt.frame,
                           p.position + Rotate(shape.holeSlots[static_cast<size_t>(slot)], p.angle), 0, tint);
        }
        float turn = 0;
        for (Vector2 w : screwsAt) {
            sheet.Draw(screwShadow, screwShadowArt.frame, w + PieceArt::SCREW_SHADOW_OFFSET);
            // Each screw is turned 37 degrees further than the last, so the slots don't line up:
            // 37, 74, 111 and so on.
            sheet.Draw(screw, screwArt.frame, w, turn += 37, palette.screw);
        }
        // Flushes queued drawing into the target surface, which Save reads next.
        SDL_RenderPresent(r);
    }
    bool ok = Save(target, path);
    // A part at full size, to judge the small pieces pixel for pixel.
    SDL_Surface* detail = SDL_CreateRGBSurfaceWithFormat(0, 640, 420, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect from{80, 60, 640, 420};
    // Without blending, the blit copies colour and alpha unchanged instead of mixing them with the
    // empty detail surface.
    SDL_SetSurfaceBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(target, &from, detail, nullptr);
    fs::path detailPath = path;
    detailPath.replace_extension();
    // Save stands before ok so that the detail is written even if the sheet failed.
    ok = Save(detail, detailPath.string() + "_detail.png") && ok;
    SDL_FreeSurface(detail);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return ok;
}

// Writes each piece untinted as its own PNG. A failure is remembered but doesn't stop the
// remaining pieces.
bool SavePieces(const fs::path& dir, float ppu) {
    fs::create_directories(dir);
    bool ok = true;
    auto save = [&](const SvgArt& art, const std::string& name) {
        SDL_Surface* s = Rasterise(art);
        // Sheet::Draw stretches a texture to its frame's size, so a raster of another size would
        // be distorted there; it counts as a failure here.
        if (s && (s->w != art.frame.width || s->h != art.frame.height)) {
            std::fprintf(stderr, "%s: rasterised %dx%d, frame %dx%d\n", name.c_str(), s->w, s->h,
                         art.frame.width, art.frame.height);
            ok = false;
        }
        ok = Save(s, dir / (name + ".png")) && ok;
        SDL_FreeSurface(s);
    };
    for (PlankType t : AllPlankTypes()) {
        save(PieceArt::Plank(t, ppu), std::string(ToString(t)));
        save(PieceArt::PlankShadow(t, ppu), std::string(ToString(t)) + "_shadow");
    }
    // Base hole and board need a palette, so the first one stands in for all; the list must not be
    // empty.
    const SkinPalette& classic = SkinPalettes::All().front();
    save(PieceArt::PlankHole(ppu), "PlankHole");
    save(PieceArt::BaseHole(ppu, classic), "BaseHole");
    save(PieceArt::Screw(ppu), "Screw");
    save(PieceArt::ScrewShadow(ppu), "Screw_shadow");
    save(PieceArt::BaseBoard({6, 4}, ppu, classic), "BaseBoard");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallowick-art-preview OUT_DIR\n");
        return 2;
    }
    // The dummy driver lets the tool run without a display, while a driver already set in the
    // environment is kept.
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    fs::path out = argv[1];
    // Runs before the sheets because it creates OUT_DIR on the way to its pieces folder.
    bool ok = SavePieces(out / "pieces", 100);
    for (const SkinPalette& p : SkinPalettes::All()) {
        std::string name = "sheet_" + std::string(p.name) + ".png";
        for (char& c : name)
            if (c == ' ') c = '_';
        ok = ComposeSheet(p, out / name) && ok;
    }
    SDL_Quit();
    std::printf("%s\n", ok ? "art written" : "some art failed");
    return ok ? 0 : 1;
}
