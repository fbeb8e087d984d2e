// Resampling a picture into the form it is drawn in: scaled, mirrored, turned about its centre and tinted,
// in one bilinear pass. Colours are weighted by alpha, so clear pixels lend no colour to soft edges.
#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// Straight-alpha ARGB8888 pixels and the region of them to draw.
struct FormSource {
    const uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int x = 0, y = 0, width = 0, height = 0;
    // Every texel that is not clear has this RGB (a shadow): only alpha needs resampling.
    bool oneColour = false;
    uint32_t colour = 0;
    // Of a one-colour picture opaque nowhere (a soft shadow), its alpha alone, the whole texture's.
    const uint8_t* alpha = nullptr;
    int alphaPitch = 0;
    // What each block of the whole texture holds (see FindBlocks): clear ones are passed over, opaque ones
    // mixed without looking at alpha. None: every block counts as mixed.
    const uint8_t* blocks = nullptr;
    int blocksPitch = 0;
};

constexpr int BLOCK_SHIFT = 3;  // blocks of 8 x 8 texels
enum : uint8_t { BLOCK_CLEAR = 0, BLOCK_OPAQUE = 1, BLOCK_MIXED = 2 };
// Per block of texels, whether all are clear, all opaque, or neither. A block reaches one texel into its
// right and lower neighbours, so the four texels of any sample lie within the block of the first.
// `out` gets ceil(width / 8) blocks a row.
void FindBlocks(const uint32_t* pixels, int pitch, int width, int height, std::vector<uint8_t>& out);

// Whether every texel of the region that is not clear has one RGB, and which; `soft`: no texel is opaque.
bool FindOneColour(const FormSource& source, uint32_t& colour, bool& soft);

struct FormShape {
    int width = 0, height = 0;  // drawn size before turning
    float angle = 0;            // degrees, counter-clockwise on screen
    bool flipX = false, flipY = false;
    uint32_t rgba = 0xFFFFFFFF;  // tint
};

// A picture a form is blended onto (straight-alpha ARGB8888), and where the form's top-left corner lands.
struct FormTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int width = 0, height = 0;
    int x = 0, y = 0;
    uint8_t alpha = 255;  // a fade over the whole form
};

// Fills out (outWidth x outHeight, straight-alpha ARGB8888, tightly packed) with the picture centred in it.
void RasteriseForm(const FormSource& source, const FormShape& shape, uint32_t* out, int outWidth,
                   int outHeight);
// Only rows fromRow to toRow of it (out still holds the whole form): a large one made a band at a time.
// `outPitch` (in pixels, 0: outWidth): rows of out further apart, as in a locked texture.
void RasteriseFormRows(const FormSource& source, const FormShape& shape, uint32_t* out, int outWidth,
                       int outHeight, int fromRow, int toRow, int outPitch = 0);
// The same form blended onto the target as SDL blends a copied texture, without making the form: for
// pictures that change every frame.
void BlendForm(const FormSource& source, const FormShape& shape, int outWidth, int outHeight,
               const FormTarget& target);
// A made picture (width x height, straight-alpha ARGB8888) copied unscaled onto the target at its x, y and
// cut to it: blended with SDL's sums for a copied texture and the target's fade, or, not `blend`, put in
// place as it is (no fade). SDL's own copy takes several times as long.
void CopyPicture(const uint32_t* pixels, int pitch, int width, int height, const FormTarget& target,
                 bool blend);
// As CopyPicture blending, with the sums SDL's blit uses when it scales a blended copy (unfaded): the
// picture is one scaled ahead, so that the frame gets the pixels SDL's scaled copy would give it.
void BlendScaledPicture(const uint32_t* pixels, int pitch, int width, int height, const FormTarget& target);
// How many pixels are mixed at once: 1 (the plain path), 4 (SSE2) or 8 (AVX2), at most what the processor
// can; every width gives the same pixels. Returns the setting before.
int SetMixingWidth(int pixels);

}  // namespace Platform
