#include "platform/render/DrawnForms.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/FormRaster.h"

namespace Platform {

namespace {
// A texture whose forms were made again within this many frames is moving: new forms would be thrown away.
constexpr uint64_t ANIMATION_FRAMES = 8;
// A moving sprite drawn the same way this many frames running has come to rest.
constexpr int SETTLED_FRAMES = 3;
// Smaller pictures blend fast enough whole; the opaque middle must be most of the picture to pay.
constexpr int INNER_MIN_SIDE = 96;
constexpr double PI = 3.14159265358979323846;
}  // namespace

std::size_t FormKeyHash::operator()(const FormKey& k) const {
    uint64_t h = k.serial * 0x9E3779B97F4A7C15ull;
    const auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
    mix(static_cast<uint32_t>(k.srcX) | static_cast<uint64_t>(static_cast<uint32_t>(k.srcY)) << 32);
    mix(static_cast<uint32_t>(k.srcW) | static_cast<uint64_t>(static_cast<uint32_t>(k.srcH)) << 32);
    mix(static_cast<uint32_t>(k.width) | static_cast<uint64_t>(static_cast<uint32_t>(k.height)) << 32);
    mix(static_cast<uint32_t>(k.turn) | static_cast<uint64_t>(k.rgba) << 32);
    mix(k.flip);
    return static_cast<std::size_t>(h);
}

DrawnForms::~DrawnForms() {
    Clear();
}

float DrawnForms::TurnStep(int width, int height) {
    const double reach =
        0.5 * std::sqrt(static_cast<double>(width) * width + static_cast<double>(height) * height);
    return static_cast<float>(180.0 / PI / std::max(reach, 1.0));
}

int DrawnForms::Turn(float degrees, int width, int height) {
    return static_cast<int>(std::lround(degrees / TurnStep(width, height)));
}

void DrawnForms::Clear() {
    for (auto& [key, form] : forms_)
        if (form.texture) SDL_DestroyTexture(form.texture);
    forms_.clear();
    for (auto& [serial, slots] : moving_)
        for (MovingForm& slot : slots)
            if (slot.form.texture) SDL_DestroyTexture(slot.form.texture);
    moving_.clear();
    activity_.clear();
    band_ = {};
    bytes_ = 0;
}

void DrawnForms::Forget(uint64_t serial) {
    for (auto it = forms_.begin(); it != forms_.end();) {
        if (it->first.serial == serial) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            bytes_ -= it->second.bytes;
            it = forms_.erase(it);
        } else {
            ++it;
        }
    }
    activity_.erase(serial);
    if (band_.key.serial == serial) band_.done = 0;
    if (auto it = moving_.find(serial); it != moving_.end()) {
        for (MovingForm& slot : it->second)
            if (slot.form.texture) SDL_DestroyTexture(slot.form.texture);
        moving_.erase(it);
    }
}

void DrawnForms::Evict(std::size_t needed) {
    while (bytes_ + needed > budget_ && !forms_.empty()) {
        auto oldest = forms_.end();
        for (auto it = forms_.begin(); it != forms_.end(); ++it)
            if (it->second.bytes > 0 &&
                (oldest == forms_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        // What this frame draws stays, even over the budget.
        if (oldest == forms_.end() || oldest->second.lastUse >= frame_) return;
        SDL_DestroyTexture(oldest->second.texture);
        bytes_ -= oldest->second.bytes;
        forms_.erase(oldest);
    }
}

DrawnForms::MovingForm* DrawnForms::FindMoving(const FormKey& key) {
    auto it = moving_.find(key.serial);
    if (it == moving_.end()) return nullptr;
    for (MovingForm& slot : it->second)
        if (slot.key == key) return &slot;
    return nullptr;
}

const DrawnForm* DrawnForms::Get(const FormKey& key, SDL_Texture* device, bool deviceOpaque, bool ahead,
                                 bool* direct) {
    if (auto it = forms_.find(key); it != forms_.end()) {
        it->second.lastUse = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    Activity& activity = activity_[key.serial];
    if (!ahead) {
        const bool madeLately =
            activity.made != 0 && activity.made != frame_ && frame_ - activity.made < ANIMATION_FRAMES;
        const bool moving = activity.moved != 0 && frame_ - activity.moved <= 1;
        // Drawn the same way on the last frames: it has come to rest and is worth keeping.
        MovingForm* same = FindMoving(key);
        const bool settled = same && same->frame + 1 == frame_ && same->repeats + 1 >= SETTLED_FRAMES;
        // The picture its slot holds is kept as it is: making it again would cost a second pass.
        if (settled && same->pictured) {
            activity.made = frame_;
            return Keep(*same);
        }
        // Where it can be blended straight on, a new pose is drawn so until it has come to rest and its
        // picture has been made in a slot: a form made in the middle of a frame costs several draws.
        if (((madeLately || moving) && !settled) || direct) {
            activity.moved = frame_;
            return Moving(key, device, deviceOpaque, direct);
        }
    }
    DrawnForm form;
    const bool ok = Make(key, device, deviceOpaque, form);
    activity.made = frame_;
    form.lastUse = frame_;
    form.made = frame_;
    if (ok) {
        Evict(form.bytes);
        bytes_ += form.bytes;
        ++madeCount_;
    }
    // A form that cannot be made is remembered too, so it is not tried on every frame.
    auto [it, fresh] = forms_.emplace(key, form);
    return ok ? &it->second : nullptr;
}

float DrawnForms::Bounds(const FormKey& key, int& w, int& h) {
    const float angle = key.turn * TurnStep(key.width, key.height);
    w = key.width;
    h = key.height;
    if (key.turn != 0) {
        const double a = angle * PI / 180.0;
        const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
        // Two clear pixels around the turned picture keep its smoothed edge whole.
        w = static_cast<int>(std::ceil(key.width * c + key.height * s)) + 4;
        h = static_cast<int>(std::ceil(key.width * s + key.height * c)) + 4;
    }
    return angle;
}

template <typename Use>
bool DrawnForms::WithSource(const FormKey& key, SDL_Texture* device, float angle, Use&& use,
                            const std::vector<uint8_t>* blocks) {
    Uint32 format = 0;
    int access = 0, textureW = 0, textureH = 0;
    if (SDL_QueryTexture(device, &format, &access, &textureW, &textureH) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(device, nullptr, &pixels, &pitch) != 0) return false;
    FormSource source{
        static_cast<const uint32_t*>(pixels), pitch / 4, key.srcX, key.srcY, key.srcW, key.srcH};
    // Looked at once per texture (its pixels do not change): a shadow resamples only its alpha.
    Activity& activity = activity_[key.serial];
    if (activity.oneColour < 0) {
        bool soft = false;
        activity.oneColour =
            FindOneColour({source.pixels, source.pitch, 0, 0, textureW, textureH}, activity.colour, soft);
        // A soft shadow keeps its alpha apart, a quarter of the bytes to walk when drawn turning.
        if (activity.oneColour == 1 && soft) {
            activity.alpha.resize(static_cast<std::size_t>(textureW) * textureH);
            for (int y = 0; y < textureH; ++y)
                for (int x = 0; x < textureW; ++x)
                    activity.alpha[static_cast<std::size_t>(y) * textureW + x] =
                        static_cast<uint8_t>(source.pixels[static_cast<long>(y) * source.pitch + x] >> 24);
        }
        FindBlocks(source.pixels, source.pitch, textureW, textureH, activity.blocks);
        activity.blocksAcross = (textureW + (1 << BLOCK_SHIFT) - 1) >> BLOCK_SHIFT;
    }
    source.blocks = blocks ? blocks->data() : activity.blocks.data();
    source.blocksPitch = (textureW + (1 << BLOCK_SHIFT) - 1) >> BLOCK_SHIFT;
    source.oneColour = activity.oneColour == 1;
    if (!activity.alpha.empty()) {
        source.alpha = activity.alpha.data();
        source.alphaPitch = textureW;
    }
    source.colour = activity.colour;
    const FormShape shape{key.width,
                          key.height,
                          angle,
                          (key.flip & SDL_FLIP_HORIZONTAL) != 0,
                          (key.flip & SDL_FLIP_VERTICAL) != 0,
                          key.rgba};
    use(source, shape);
    SDL_UnlockTexture(device);
    return true;
}

bool DrawnForms::ReadDevice(const FormKey& key, SDL_Texture* device, int w, int h, float angle,
                            std::vector<uint32_t>& out) {
    return WithSource(key, device, angle, [&](const FormSource& source, const FormShape& shape) {
        out.resize(static_cast<std::size_t>(w) * h);
        RasteriseForm(source, shape, out.data(), w, h);
    });
}

int DrawnForms::BandRows(const FormKey& key, int w, int h) {
    if (picturedFrame_ != frame_) picturedPixels_ = 0;
    picturedFrame_ = frame_;
    if (!(band_.key == key) || band_.done == 0) {
        // Another picture under way and still drawn goes on first.
        if (band_.done > 0 && band_.frame + 1 >= frame_) return 0;
        // One that would fit a frame of its own but not what this frame has left waits for the next: begun
        // now, its first band would be made on top of its direct draw, and it would need a second frame anyway.
        const std::size_t whole = static_cast<std::size_t>(w) * h;
        if (picturedPixels_ > 0 && whole <= pictureBudget_ && picturedPixels_ + whole > pictureBudget_) return 0;
        band_.key = key;
        band_.done = 0;
    }
    if (picturedPixels_ >= pictureBudget_) return 0;
    return std::clamp(static_cast<int>((pictureBudget_ - picturedPixels_ + w - 1) / w), 1, h - band_.done);
}

bool DrawnForms::MakeBand(const FormKey& key, SDL_Texture* device, int w, int h, float angle, int rows) {
    if (band_.done == 0) band_.pixels.resize(static_cast<std::size_t>(w) * h);
    const bool ok = WithSource(key, device, angle, [&](const FormSource& source, const FormShape& shape) {
        RasteriseFormRows(source, shape, band_.pixels.data(), w, h, band_.done, band_.done + rows);
    });
    if (!ok) return false;
    band_.done += rows;
    band_.frame = frame_;
    picturedPixels_ += static_cast<std::size_t>(rows) * w;
    if (band_.done < h) return false;
    band_.done = 0;  // whole: the next picture starts afresh
    return true;
}

bool DrawnForms::MakeInSlot(const FormKey& key, SDL_Texture* device, int w, int h, float angle, MovingForm& slot) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(slot.form.texture, nullptr, &pixels, &pitch) != 0) return false;
    auto* out = static_cast<uint32_t*>(pixels);
    const bool ok = WithSource(key, device, angle, [&](const FormSource& source, const FormShape& shape) {
        RasteriseFormRows(source, shape, out, w, h, 0, h, pitch / 4);
    });
    if (ok) {
        band_.frame = frame_;
        picturedPixels_ += static_cast<std::size_t>(w) * h;
        if (key.turn == 0 && w >= INNER_MIN_SIDE && h >= INNER_MIN_SIDE) FindInner(slot.form, out, pitch / 4);
    }
    SDL_UnlockTexture(slot.form.texture);
    return ok;
}

bool DrawnForms::BlendInto(const FormKey& key, SDL_Texture* device, const FormTarget& target,
                           const FormKey* cover, int coverX, int coverY) {
    int w = 0, h = 0;
    const float angle = Bounds(key, w, h);
    const auto it = cover ? activity_.find(key.serial) : activity_.end();
    const bool masked = it != activity_.end() && !it->second.blocks.empty() &&
                        MaskCovered(key, it->second, target.x, target.y, *cover, coverX, coverY);
    return WithSource(
        key, device, angle,
        [&](const FormSource& source, const FormShape& shape) { BlendForm(source, shape, w, h, target); },
        masked ? &covered_ : nullptr);
}

namespace {
// Where a form's box pixels and its texture's texels meet: box = centre + turn(texel), each way.
struct FormMap {
    double c = 1, s = 0, kx = 1, ky = 1, w = 0, h = 0, ox = 0, oy = 0, srcX = 0, srcY = 0;
    bool flipX = false, flipY = false;
    FormMap(const FormKey& key, int boxX, int boxY) {
        int bw = 0, bh = 0;
        const double a = DrawnForms::Bounds(key, bw, bh) * PI / 180.0;
        c = std::cos(a);
        s = std::sin(a);
        kx = static_cast<double>(key.srcW) / key.width;
        ky = static_cast<double>(key.srcH) / key.height;
        w = key.width;
        h = key.height;
        ox = boxX + bw * 0.5;
        oy = boxY + bh * 0.5;
        srcX = key.srcX;
        srcY = key.srcY;
        flipX = (key.flip & SDL_FLIP_HORIZONTAL) != 0;
        flipY = (key.flip & SDL_FLIP_VERTICAL) != 0;
    }
    // A texel position of the whole texture to the target's pixel position (both continuous).
    void ToTarget(double tu, double tv, double& x, double& y) const {
        double u = (tu - srcX + 0.5) / kx, v = (tv - srcY + 0.5) / ky;
        if (flipX) u = w - u;
        if (flipY) v = h - v;
        u -= w * 0.5;
        v -= h * 0.5;
        x = ox + u * c + v * s;
        y = oy - u * s + v * c;
    }
    void ToTexel(double x, double y, double& tu, double& tv) const {
        const double qx = x - ox, qy = y - oy;
        double u = qx * c - qy * s + w * 0.5, v = qx * s + qy * c + h * 0.5;
        if (flipX) u = w - u;
        if (flipY) v = h - v;
        tu = u * kx - 0.5 + srcX;
        tv = v * ky - 0.5 + srcY;
    }
};
}  // namespace

bool DrawnForms::MaskCovered(const FormKey& key, const Activity& activity, int x, int y, const FormKey& cover,
                             int coverX, int coverY) {
    const auto it = activity_.find(cover.serial);
    if (it == activity_.end() || it->second.blocks.empty() || it->second.blocksAcross <= 0) return false;
    Activity& over = it->second;
    const int across = over.blocksAcross, down = static_cast<int>(over.blocks.size()) / across;
    if (over.deep.empty()) {
        // Eroded by a block all round: a texel within a block of one of these is opaque, well inside the
        // picture, so however the two are rounded the cover's pixel there is whole.
        over.deep.assign(over.blocks.size(), 0);
        for (int by = 1; by + 1 < down; ++by)
            for (int bx = 1; bx + 1 < across; ++bx) {
                bool all = true;
                for (int j = -1; j <= 1 && all; ++j)
                    for (int i = -1; i <= 1 && all; ++i)
                        all = over.blocks[static_cast<std::size_t>(by + j) * across + bx + i] == BLOCK_OPAQUE;
                over.deep[static_cast<std::size_t>(by) * across + bx] = all ? 1 : 0;
            }
    }
    const FormMap from(key, x, y), to(cover, coverX, coverY);
    // The cover's texels must be about this one's size for the erosion to hold.
    const double scaleX = to.kx / from.kx, scaleY = to.ky / from.ky;
    if (scaleX > 1.25 || scaleX < 0.8 || scaleY > 1.25 || scaleY < 0.8) return false;
    const int mine = activity.blocksAcross;
    covered_ = activity.blocks;
    bool any = false;
    constexpr double SIDE = 1 << BLOCK_SHIFT;
    const int firstX = key.srcX >> BLOCK_SHIFT, lastX = (key.srcX + key.srcW - 1) >> BLOCK_SHIFT;
    const int firstY = key.srcY >> BLOCK_SHIFT, lastY = (key.srcY + key.srcH - 1) >> BLOCK_SHIFT;
    for (int by = firstY; by <= lastY; ++by)
        for (int bx = firstX; bx <= lastX; ++bx) {
            uint8_t& block = covered_[static_cast<std::size_t>(by) * mine + bx];
            if (block == BLOCK_CLEAR) continue;
            // Its corners and centre: every texel of the block lies within half a block of one of them.
            static constexpr double POINTS[5][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5, 0.5}};
            bool hidden = true;
            for (const auto& p : POINTS) {
                double sx = 0, sy = 0, cu = 0, cv = 0;
                from.ToTarget((bx + p[0]) * SIDE, (by + p[1]) * SIDE, sx, sy);
                to.ToTexel(sx, sy, cu, cv);
                const int cx = static_cast<int>(std::floor(cu)) >> BLOCK_SHIFT;
                const int cy = static_cast<int>(std::floor(cv)) >> BLOCK_SHIFT;
                // Within the cover's own part of its texture, a block short of its edges.
                if (cu < cover.srcX + SIDE || cv < cover.srcY + SIDE || cu >= cover.srcX + cover.srcW - SIDE ||
                    cv >= cover.srcY + cover.srcH - SIDE || cx >= across || cy >= down ||
                    !over.deep[static_cast<std::size_t>(cy) * across + cx]) {
                    hidden = false;
                    break;
                }
            }
            if (hidden) {
                block = BLOCK_CLEAR;
                any = true;
            }
        }
    return any;
}

const DrawnForm* DrawnForms::Keep(MovingForm& slot) {
    DrawnForm form = slot.form;
    form.bytes = static_cast<std::size_t>(slot.capacityW) * slot.capacityH * 4;
    form.lastUse = frame_;
    form.made = frame_;
    slot.form = {};
    slot.capacityW = slot.capacityH = 0;
    slot.pictured = false;
    Evict(form.bytes);
    bytes_ += form.bytes;
    ++madeCount_;
    auto [it, fresh] = forms_.insert_or_assign(slot.key, form);
    return &it->second;
}

bool DrawnForms::TextureFor(MovingForm& slot, int w, int h) {
    if (slot.form.texture && slot.capacityW >= w && slot.capacityH >= h) return true;
    // Room to turn further without making it again.
    const int needW = std::max(w, slot.capacityW) + 8, needH = std::max(h, slot.capacityH) + 8;
    const auto area = [](const MovingForm& s) { return static_cast<long>(s.capacityW) * s.capacityH; };
    MovingForm* donor = nullptr;
    for (auto& [serial, slots] : moving_)
        for (MovingForm& other : slots)
            if (&other != &slot && other.form.texture && other.frame + 1 < frame_ && other.capacityW >= w &&
                other.capacityH >= h && area(other) <= 2L * needW * needH && (!donor || area(other) < area(*donor)))
                donor = &other;
    if (slot.form.texture) SDL_DestroyTexture(slot.form.texture);
    if (donor) {
        slot.form.texture = donor->form.texture;
        slot.capacityW = donor->capacityW;
        slot.capacityH = donor->capacityH;
        donor->form = {};
        donor->capacityW = donor->capacityH = 0;
        donor->pictured = false;
        return true;
    }
    slot.capacityW = needW;
    slot.capacityH = needH;
    slot.form.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, needW, needH);
    if (!slot.form.texture) slot.capacityW = slot.capacityH = 0;
    return slot.form.texture != nullptr;
}

// A moving sprite gets one picture per pose slot, made again on each draw in place: no texture made or
// kept per frame. Drawn directly, it needs no texture at all.
const DrawnForm* DrawnForms::Moving(const FormKey& key, SDL_Texture* device, bool deviceOpaque,
                                    bool* direct) {
    int w = 0, h = 0;
    const float angle = Bounds(key, w, h);
    if (static_cast<std::size_t>(w) * h * 4 > budget_ / 2) return nullptr;
    MovingForm* slot = FindMoving(key);
    if (slot) {
        // Sliding without turning keeps the picture: nothing to make again.
        slot->repeats = slot->frame + 1 == frame_ ? slot->repeats + 1
                        : slot->frame == frame_   ? slot->repeats
                                                  : 0;
        slot->frame = frame_;
    } else {
        std::vector<MovingForm>& slots = moving_[key.serial];
        if (slots.size() < MOVING_SLOTS) {
            slots.reserve(MOVING_SLOTS);  // slots handed out this frame stay where they are
            slots.emplace_back();
            slot = &slots.back();
        } else {
            slot = &*std::min_element(
                slots.begin(), slots.end(),
                [](const MovingForm& a, const MovingForm& b) { return a.frame < b.frame; });
        }
        slot->key = key;
        slot->frame = frame_;
        slot->repeats = 0;
        slot->pictured = false;
    }
    if (slot->pictured) return &slot->form;
    // Drawn alike on the last two frames too (sliding without turning, or at rest): worth a picture to
    // copy from, made a band at a time so that no frame makes much (a stage coming in would make all of
    // them at once). A swing stands still for a frame at its ends; a picture then is wasted.
    const int rows = direct && slot->repeats >= 2 ? BandRows(key, w, h) : 0;
    // One made whole in this frame goes straight into the slot's texture.
    const bool inSlot = rows == h && band_.done == 0;
    if (direct && (rows == 0 || (!inSlot && !MakeBand(key, device, w, h, angle, rows)))) {
        *direct = true;
        return nullptr;
    }
    if (!TextureFor(*slot, w, h)) return nullptr;
    slot->form.width = w;
    slot->form.height = h;
    slot->form.innerW = 0;
    if (inSlot) {
        if (!MakeInSlot(key, device, w, h, angle, *slot)) {
            *direct = true;
            return nullptr;
        }
    } else {
        if (!direct && !ReadDevice(key, device, w, h, angle, scratch_)) return nullptr;
        const uint32_t* pixels = direct ? band_.pixels.data() : scratch_.data();
        const SDL_Rect part{0, 0, w, h};
        if (SDL_UpdateTexture(slot->form.texture, &part, pixels, w * 4) != 0) return nullptr;
        if (key.turn == 0 && w >= INNER_MIN_SIDE && h >= INNER_MIN_SIDE) FindInner(slot->form, pixels);
    }
    ++picturedCount_;
    slot->pictured = true;
    slot->form.angle = angle;
    slot->form.opaque = deviceOpaque && key.turn == 0;
    SDL_SetTextureBlendMode(slot->form.texture, slot->form.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return &slot->form;
}

bool DrawnForms::Make(const FormKey& key, SDL_Texture* device, bool deviceOpaque, DrawnForm& out) {
    int w = 0, h = 0;
    const float angle = Bounds(key, w, h);
    const std::size_t bytes = static_cast<std::size_t>(w) * h * 4;
    // One picture must not crowd out the rest; the direct draw stays for it.
    if (bytes > budget_ / 2) return false;
    const bool made =
        MakeFromPixels(key, device, w, h, angle, out) || MakeWithRenderer(key, device, w, h, angle, out);
    if (!made) return false;
    out.opaque = deviceOpaque && key.turn == 0;
    out.bytes = bytes;
    SDL_SetTextureBlendMode(out.texture, out.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return true;
}

// Our own resampler, several times quicker than the renderer's scale-then-turn; needs the device pixels.
bool DrawnForms::MakeFromPixels(const FormKey& key, SDL_Texture* device, int w, int h, float angle,
                                DrawnForm& out) {
    std::vector<uint32_t> form;
    if (!ReadDevice(key, device, w, h, angle, form)) return false;
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!made) return false;
    if (SDL_UpdateTexture(made, nullptr, form.data(), w * 4) != 0) {
        SDL_DestroyTexture(made);
        return false;
    }
    out = DrawnForm{made, w, h, angle};
    if (key.turn == 0 && w >= INNER_MIN_SIDE && h >= INNER_MIN_SIDE) FindInner(out, form.data());
    return true;
}

bool DrawnForms::MakeWithRenderer(const FormKey& key, SDL_Texture* device, int w, int h, float angle,
                                  DrawnForm& out) {
    SDL_Texture* made =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!made) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, made) != 0) {
        SDL_DestroyTexture(made);
        return false;
    }
    Uint8 dr = 0, dg = 0, db = 0, da = 0;
    SDL_GetRenderDrawColor(renderer_, &dr, &dg, &db, &da);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Copied without blending, scale, tint and turn land in the pixels as a direct draw applies them.
    SDL_SetTextureBlendMode(device, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(device, key.rgba >> 24, (key.rgba >> 16) & 0xFF, (key.rgba >> 8) & 0xFF);
    SDL_SetTextureAlphaMod(device, key.rgba & 0xFF);
    const SDL_Rect src{key.srcX, key.srcY, key.srcW, key.srcH};
    const SDL_FRect dst{(w - key.width) * 0.5f, (h - key.height) * 0.5f, static_cast<float>(key.width),
                        static_cast<float>(key.height)};
    const bool ok = SDL_RenderCopyExF(renderer_, device, &src, &dst, -angle, nullptr,
                                      static_cast<SDL_RendererFlip>(key.flip)) == 0;
    SDL_SetTextureColorMod(device, 255, 255, 255);
    SDL_SetTextureAlphaMod(device, 255);
    SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
    out = DrawnForm{made, w, h, angle};
    if (ok && key.turn == 0 && w >= INNER_MIN_SIDE && h >= INNER_MIN_SIDE) {
        std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0)
            FindInner(out, pixels.data());
    }
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetRenderDrawColor(renderer_, dr, dg, db, da);
    if (!ok) {
        SDL_DestroyTexture(made);
        out = {};
    }
    return ok;
}

// The opaque rectangle around the centre: each row's opaque run through the middle column, narrowed to what
// every row shares.
void DrawnForms::FindInner(DrawnForm& form, const uint32_t* px, int pitch) {
    const int w = form.width, h = form.height;
    const std::size_t stride = static_cast<std::size_t>(pitch > 0 ? pitch : w);
    const auto opaque = [&](int x, int y) { return (px[static_cast<std::size_t>(y) * stride + x] >> 24) == 0xFF; };
    const int cx = w / 2, cy = h / 2;
    if (!opaque(cx, cy)) return;
    int top = cy, bottom = cy;
    while (top > 0 && opaque(cx, top - 1))
        --top;
    while (bottom + 1 < h && opaque(cx, bottom + 1))
        ++bottom;
    int left = 0, right = w - 1;
    for (int y = top; y <= bottom; ++y) {
        int l = cx, r = cx;
        while (l > left && opaque(l - 1, y))
            --l;
        while (r < right && opaque(r + 1, y))
            ++r;
        left = l;
        right = r;
    }
    const int iw = right - left + 1, ih = bottom - top + 1;
    if (static_cast<long>(iw) * ih * 2 < static_cast<long>(w) * h) return;
    form.innerX = left;
    form.innerY = top;
    form.innerW = iw;
    form.innerH = ih;
}

}  // namespace Platform
