// The software renderer's copies of sprites as they are drawn: scaled to the drawn pixel size, tinted and
// turned, so that drawing one is a single unscaled blend. SDL's software renderer otherwise scales,
// modulates and rotates into fresh surfaces on every draw, which costs several times the blend itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {

struct FormTarget;

struct FormKey {
    uint64_t serial = 0;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    int width = 0, height = 0;  // drawn size before turning
    int turn = 0;               // angle in steps of turnStep (see Turn)
    uint32_t rgba = 0;          // tint (its alpha is applied when drawn)
    uint8_t flip = 0;           // SDL_RendererFlip bits
    constexpr bool operator==(const FormKey&) const = default;
};

struct FormKeyHash {
    std::size_t operator()(const FormKey& k) const;
};

// A made form: its texture (from its top-left corner, width x height) is the turned picture's bounding box
// with the picture centred in it. Made from our own pixels it is a streaming texture, whose pixels the
// renderer reads to copy it itself.
struct DrawnForm {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    float angle = 0;  // degrees, counter-clockwise, the turn it was made with
    bool opaque = false;
    // A fully opaque rectangle inside (width 0: none worth it): copied without blending.
    int innerX = 0, innerY = 0, innerW = 0, innerH = 0;
    std::size_t bytes = 0;
    uint64_t lastUse = 0;
    uint64_t made = 0;
};

class DrawnForms {
public:
    explicit DrawnForms(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~DrawnForms();
    DrawnForms(const DrawnForms&) = delete;
    DrawnForms& operator=(const DrawnForms&) = delete;

    // The step an angle is rounded to for a picture of this drawn size: no corner moves by more than half
    // a pixel, so a turn below that is no turn at all.
    static float TurnStep(int width, int height);
    static int Turn(float degrees, int width, int height);

    // The form for this key, made now from `device` if needed; nullptr when it could not be made or the
    // texture's forms change every frame (an animation), which are cheaper drawn directly. `ahead` makes
    // it whatever the texture did lately (the sprite is not on screen yet). A caller that can blend onto
    // its target passes `direct`: a picture that changes every frame is then not made into a texture at
    // all, `*direct` is set and the caller draws it with BlendInto.
    const DrawnForm* Get(const FormKey& key, SDL_Texture* device, bool deviceOpaque, bool ahead = false,
                         bool* direct = nullptr);
    // The form of this key made straight onto the target, its box's top-left corner at the target's x, y.
    // `cover`: a picture drawn over it later in the frame, whose box's top-left corner lands at coverX,
    // coverY; what it hides whole is passed over.
    bool BlendInto(const FormKey& key, SDL_Texture* device, const FormTarget& target,
                   const FormKey* cover = nullptr, int coverX = 0, int coverY = 0);
    // The box a form of this key fills and the turn it is made with (degrees).
    static float Bounds(const FormKey& key, int& w, int& h);
    // The next frame begins: forms not used for a while may go when the budget is reached.
    void NextFrame() { ++frame_; }
    // The most bytes the forms may hold; least recently used go first.
    void SetBudget(std::size_t bytes) { budget_ = bytes; }
    // Pixels of pictures of sprites come to rest made a frame; a larger one is made in bands over several
    // frames, and what waits is drawn directly meanwhile.
    void SetPictureBudget(std::size_t pixels) { pictureBudget_ = pixels; }
    // Forms of textures that are gone.
    void Forget(uint64_t serial);
    void Clear();
    std::size_t size() const { return forms_.size(); }
    std::size_t bytes() const { return bytes_; }
    int made() const { return madeCount_; }
    // Moving pictures made into pose slots.
    int pictured() const { return picturedCount_; }

private:
    bool Make(const FormKey& key, SDL_Texture* device, bool deviceOpaque, DrawnForm& out);
    // Runs `use` with the device's pixels and the shape of this key's form (false: not readable).
    template <typename Use>
    // `blocks`: in place of the texture's own (see MaskCovered).
    bool WithSource(const FormKey& key, SDL_Texture* device, float angle, Use&& use,
                    const std::vector<uint8_t>* blocks = nullptr);
    bool ReadDevice(const FormKey& key, SDL_Texture* device, int w, int h, float angle,
                    std::vector<uint32_t>& out);
    // How many rows of this key's picture this frame may make, within its budget (0: none now); a picture
    // begun is band_'s.
    int BandRows(const FormKey& key, int w, int h);
    // Goes on with band_'s picture by that many rows: true once it is whole in band_.pixels.
    bool MakeBand(const FormKey& key, SDL_Texture* device, int w, int h, float angle, int rows);
    const DrawnForm* Moving(const FormKey& key, SDL_Texture* device, bool deviceOpaque, bool* direct);
    bool MakeFromPixels(const FormKey& key, SDL_Texture* device, int w, int h, float angle, DrawnForm& out);
    bool MakeWithRenderer(const FormKey& key, SDL_Texture* device, int w, int h, float angle, DrawnForm& out);
    // `pitch`: pixels from one row to the next (0: the form's width).
    static void FindInner(DrawnForm& form, const uint32_t* pixels, int pitch = 0);
    void Evict(std::size_t needed);

    SDL_Renderer* renderer_;
    std::unordered_map<FormKey, DrawnForm, FormKeyHash> forms_;
    // When each texture last had a form made and last was drawn moving: a texture whose forms keep
    // changing is animating, and its new poses are not kept.
    struct Activity {
        uint64_t made = 0, moved = 0;
        int8_t oneColour = -1;  // every texel that is not clear has one colour; -1: not looked at yet
        uint32_t colour = 0;
        std::vector<uint8_t> alpha;   // of a one-colour texture opaque nowhere (a shadow)
        std::vector<uint8_t> blocks;  // which blocks of texels are clear or opaque (see FindBlocks)
        std::vector<uint8_t> deep;    // opaque blocks whose eight neighbours are opaque too
        int blocksAcross = 0;
    };
    // The texture's blocks with those that `cover` hides whole marked clear, into covered_.
    bool MaskCovered(const FormKey& key, const Activity& activity, int x, int y, const FormKey& cover, int coverX,
                     int coverY);
    std::vector<uint8_t> covered_;
    std::unordered_map<uint64_t, Activity> activity_;
    struct MovingForm {
        DrawnForm form;  // its texture may be larger than the picture: the picture is its top-left corner
        int capacityW = 0, capacityH = 0;
        FormKey key;  // what it holds, drawn on `frame`
        uint64_t frame = 0;
        int repeats = 0;        // frames running before `frame` it held the same
        bool pictured = false;  // the texture holds the key's picture (not so when drawn directly)
    };
    // Per texture, a few poses: sprites sharing a texture (the holes of one plank) keep their own.
    static constexpr std::size_t MOVING_SLOTS = 8;
    MovingForm* FindMoving(const FormKey& key);
    // The picture of this key made whole straight into the slot's texture, counted as a band: no buffer
    // of its own to fill and copy.
    bool MakeInSlot(const FormKey& key, SDL_Texture* device, int w, int h, float angle, MovingForm& slot);
    // A texture of at least w x h in the slot: one that another slot holds for a pose left (drawn neither
    // this frame nor the last, when it would be kept now) is taken over before a new one is made, whose
    // pages, touched for the first time, cost about as much as a large picture made into it.
    bool TextureFor(MovingForm& slot, int w, int h);
    // The slot's picture becomes a kept form; the slot makes a texture of its own when next needed.
    const DrawnForm* Keep(MovingForm& slot);
    std::unordered_map<uint64_t, std::vector<MovingForm>> moving_;
    std::vector<uint32_t> scratch_;  // the moving pictures' pixels, kept so that they need no allocation
    // The one picture of a sprite at rest being made a band at a time; drawn directly until it is whole.
    struct Band {
        FormKey key;
        int done = 0;        // rows made
        uint64_t frame = 0;  // last made on
        std::vector<uint32_t> pixels;
    } band_;
    std::size_t budget_ = 24u << 20;
    // Made instead of blending the sprite straight on, a picture costs little more than that draw: its copy
    // into a texture and the texture's blit, about a quarter of a turned draw. 400 k pixels of that a frame
    // add about what one 100 k band did on top of the direct draw, and a large plank settling is pictured in
    // one frame instead of being drawn straight on, with a band made besides, for several.
    std::size_t pictureBudget_ = 400000;
    uint64_t picturedFrame_ = 0;  // the frame picturedPixels_ counts for
    std::size_t picturedPixels_ = 0;
    std::size_t bytes_ = 0;
    uint64_t frame_ = 1;
    int madeCount_ = 0;
    int picturedCount_ = 0;
};

}  // namespace Platform
