// The shipped skin palettes.
#include "skins/art/SkinPalette.h"

namespace Tallowick::SkinPalettes {

namespace {

// Builds the fixed list of palettes on first request and serves it whole or by exact name. Make
// fills the list, All keeps the single copy, and Find scans that copy and returns a pointer into
// it. The list is const once built, so those references and pointers stay valid while the program
// runs.
Color Hex(unsigned rgb) {
    return Color::FromHex(rgb);
}

// Values are matched to SkinPalette's fields by position: name, layer tints, boardLight, board,
// boardEdge, hole, background, screw, finish. Swapping two colours still compiles, so check the
// order when editing. Classic Wood leaves out the finish and gets the default, Wood. It also has
// seven layer tints where the others have six, so take the count from layerColors.
std::vector<SkinPalette> Make() {
    std::vector<SkinPalette> all;
    // Okabe-Ito hues, lifted a little so they stay bright once multiplied over the grey art.
    all.push_back({"Classic Wood",
                   {Hex(0xF39A1E), Hex(0x6CC4F2), Hex(0x1E9E78), Hex(0xF8E45A), Hex(0x2F6CB5), Hex(0xE58BC1),
                    Hex(0xD65A2E)},
                   Hex(0xC79563),
                   Hex(0x9C6A48),
                   Hex(0x6E4529),
                   Hex(0x2A1A10),
                   Hex(0xF4E3C3),
                   Hex(0xFFFFFF)});
    // Pink and teal differ in lightness so red-green deficient players can still tell them apart.
    all.push_back({"Candy",
                   {Hex(0xFFA3CD), Hex(0x0F9C8A), Hex(0xFFE66B), Hex(0x7D5FE6), Hex(0x6CC8FF), Hex(0xFF8040)},
                   Hex(0xEAF8F3),
                   Hex(0xD8F0E8),
                   Hex(0x8FC7B4),
                   Hex(0x2E4A48),
                   Hex(0xF9DDEB),
                   Hex(0xFFF1D6),
                   SkinFinish::Candy});
    all.push_back({"Midnight",
                   {Hex(0xFFB000), Hex(0x4FC3F7), Hex(0xE0449A), Hex(0x9BDE6A), Hex(0x8C7DFF), Hex(0xFF6A1A)},
                   Hex(0x33447A),
                   Hex(0x23305A),
                   Hex(0x161E3C),
                   Hex(0x0A0E1E),
                   Hex(0x10152B),
                   Hex(0xD8E0F0),
                   SkinFinish::Night});
    // The layer tints repeat Midnight's in the same order; they are separate copies, so a change
    // to one palette doesn't reach the other.
    all.push_back({"Steel",
                   {Hex(0xFFB000), Hex(0x4FC3F7), Hex(0xE0449A), Hex(0x9BDE6A), Hex(0x8C7DFF), Hex(0xFF6A1A)},
                   Hex(0x5A6470),
                   Hex(0x414953),
                   Hex(0x262B31),
                   Hex(0x111417),
                   Hex(0x1C2126),
                   Hex(0xE2E8EE),
                   SkinFinish::Metal});
    all.push_back({"Paper",
                   {Hex(0xE8702A), Hex(0x3C8DD9), Hex(0x1E9E78), Hex(0xC4408A), Hex(0x6B4FC8), Hex(0xF2C230)},
                   Hex(0xFBF8F0),
                   Hex(0xEFE9DA),
                   Hex(0xB9AE95),
                   Hex(0x4A4436),
                   Hex(0xD9D2C0),
                   Hex(0xFFFFFF),
                   SkinFinish::Paper});
    // Our own: river stones on a slate board, warm tints so the cool board stays behind them.
    all.push_back({"Slate",
                   {Hex(0xFF6A1A), Hex(0x9BDE6A), Hex(0x4FC3F7), Hex(0xE0449A), Hex(0xFFE9B0), Hex(0x8C7DFF)},
                   Hex(0x3F4B4A),
                   Hex(0x2C3635),
                   Hex(0x1A2120),
                   Hex(0x0C1010),
                   Hex(0x232A2A),
                   Hex(0xF0E6D8),
                   SkinFinish::Stone});
    // Callers see this order through All, so a palette inserted in the middle shifts the index of
    // those after it.
    return all;
}

}  // namespace

const std::vector<SkinPalette>& All() {
    static const std::vector<SkinPalette> all = Make();
    return all;
}

const SkinPalette* Find(std::string_view name) {
    // Iterates by reference because the address is returned; a copy would be gone after the loop.
    // Case counts: "Candy" matches, "candy" gives nullptr.
    for (const SkinPalette& p : All())
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace Tallowick::SkinPalettes
