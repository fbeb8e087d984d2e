/*
 * Draws the loading screen as a late render pass and keeps it in step with the loader through
 * three callbacks: progress text, finish and failure. OnEnable subscribes and adds the pass, and
 * OnDisable undoes both. While the screen is opaque it registers as a screen cover; finishing
 * drops the cover, starts three alpha fades and destroys the object when they end. A failure
 * replaces the loading text from then on. Pictures of the progress text and the gradient's bands
 * are made inside Draw, when they are first needed or the height changes.
 */
#include "startup/LoadingGraphics.h"

#include <cmath>

#include "framework/tween/Tween.h"
#include "framework/tween/TweenCase.h"
#include "platform/core/GameObject.h"
#include "platform/render/Font.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

#include <utility>

namespace Tallowick {

using namespace Platform;

namespace {
constexpr float REFERENCE_WIDTH = 1080;
constexpr float REFERENCE_HEIGHT = 1920;
constexpr int TEXT_SIZE = 64;  // reference pixels
constexpr int ERROR_SIZE = 40;
// Leaves a margin of 70 reference pixels on either side of the 1080 wide layout.
constexpr float ERROR_WIDTH = 940;
constexpr std::size_t ERROR_MAX_LINES = 14;  // a long message must not run off the screen

// Greedy word wrap at `width` pixels of the error font; a word longer than a line (a path) is broken
// between characters.
std::vector<std::string> WrapWords(const std::string& text, float width) {
    std::vector<std::string> lines;
    std::string line, word;
    auto fits = [width](const std::string& s) { return Font::MeasureWidth(s, ERROR_SIZE) <= width; };
    auto flushWord = [&] {
        if (word.empty()) return;
        // Only a word wider than a whole line enters this loop. The line begun so far is pushed
        // first, to keep the pieces in reading order, and each pass removes at least one byte from
        // the word, so the loop ends. What is left over is joined like an ordinary word.
        while (!fits(word)) {
            if (!line.empty()) lines.push_back(std::exchange(line, {}));
            std::size_t cut = word.size();
            // Back off to a shorter head that fits, never inside a UTF-8 sequence.
            while (cut > 1 && (!fits(word.substr(0, cut)) || (word[cut] & 0xC0) == 0x80))
                --cut;
            lines.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        const std::string joined = line.empty() ? word : line + " " + word;
        if (!line.empty() && Font::MeasureWidth(joined, ERROR_SIZE) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            flushWord();
            // A newline closes the current line, but an empty line is not pushed, so blank lines
            // in a message disappear.
            if (c == '\n' && !line.empty()) lines.push_back(std::exchange(line, {}));
        } else {
            word += c;
        }
    }
    flushWord();
    if (!line.empty()) lines.push_back(line);
    // A message of 20 lines keeps its first 14, and the fourteenth gets the dots.
    if (lines.size() > ERROR_MAX_LINES) {
        lines.resize(ERROR_MAX_LINES);
        lines.back() += " ...";
    }
    return lines;
}

// The background's vertical gradient, top to bottom.
constexpr uint32_t BACKGROUND_TOP = 0xFFE3B8;
constexpr uint32_t BACKGROUND_BOTTOM = 0xF49A6C;

Sprite MakeIcon() {
    // The game's icon: a rounded tile with a plank held by two screws.
    const char* svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="tile" x1="0" y1="0" x2="0" y2="256" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFF6E6"/><stop offset="1" stop-color="#F3D9B5"/></linearGradient>
    <linearGradient id="plank" x1="0" y1="96" x2="0" y2="160" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#FFB25C"/><stop offset="1" stop-color="#E9782E"/></linearGradient>
    <radialGradient id="screw" cx="0.4" cy="0.35" r="0.7">
      <stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#9AA3AD"/></radialGradient>
  </defs>
  <rect x="14" y="18" width="228" height="228" rx="52" fill="#000000" fill-opacity="0.12"/>
  <rect x="10" y="8" width="236" height="228" rx="52" fill="url(#tile)"/>
  <g transform="rotate(-18 128 128)">
    <rect x="30" y="100" width="196" height="60" rx="30" fill="#000000" fill-opacity="0.15"/>
    <rect x="30" y="94" width="196" height="60" rx="30" fill="url(#plank)"/>
    <circle cx="62" cy="124" r="19" fill="url(#screw)" stroke="#6F7780" stroke-width="3"/>
    <circle cx="194" cy="124" r="19" fill="url(#screw)" stroke="#6F7780" stroke-width="3"/>
    <rect x="50" y="121" width="24" height="6" rx="3" fill="#5B636C" transform="rotate(40 62 124)"/>
    <rect x="182" y="121" width="24" height="6" rx="3" fill="#5B636C" transform="rotate(-30 194 124)"/>
  </g></svg>)svg";
    return Sprite::Create(Texture::FromSvg("loading/icon", svg, 256, 256));
}
}  // namespace

// Turns the gradient into runs of rows that share one rounded colour. Each row is sampled at its
// middle: with a height of 2, t is 0.25 and 0.75, which gives red 252 and 247 and therefore two
// bands. Between the two end colours the channels differ by 11, 73 and 76 steps, so even a tall
// screen needs no more than 161 bands.
void LoadingGraphics::MakeBands(int height) {
    bands_.clear();
    bandsHeight_ = height;
    const auto channel = [](uint32_t rgb, int shift) { return static_cast<float>((rgb >> shift) & 0xFF); };
    for (int y = 0; y < height; ++y) {
        const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        uint32_t rgb = 0;
        for (int shift : {16, 8, 0}) {
            const float v = channel(BACKGROUND_TOP, shift) +
                            (channel(BACKGROUND_BOTTOM, shift) - channel(BACKGROUND_TOP, shift)) * t;
            rgb |= static_cast<uint32_t>(std::lround(v)) << shift;
        }
        if (!bands_.empty() && bands_.back().rgb == rgb)
            ++bands_.back().height;
        else
            bands_.push_back({rgb, y, 1});
    }
}

// A 720 x 1280 screen has exactly the limiting aspect and takes 720 / 1080, about 0.67; a 1280 x
// 720 one is wider and takes 720 / 1920 = 0.375. At the limit both formulas agree, so the scale
// does not jump. A screen without a size gets 1, which avoids dividing by zero.
float LoadingGraphics::ScaleFor(int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return aspect > MATCH_HEIGHT_ASPECT ? height / REFERENCE_HEIGHT : width / REFERENCE_WIDTH;
}

void LoadingGraphics::Awake() {
    if (!gameObject().parent()) GameObject::DontDestroyOnLoad(&gameObject());
    icon_ = MakeIcon();
    SetText("Loading..");
}

void LoadingGraphics::OnEnable() {
    loadingToken_ =
        GameLoading::OnLoading.Add([this](float, const std::string& message) { SetText(message); });
    finishedToken_ = GameLoading::OnLoadingFinished.Add([this] { OnLoadingFinished(); });
    failedToken_ = GameLoading::OnFailed.Add([this](const std::string& message) { ShowFailure(message); });
    // Loading may have failed before this object was enabled, and that event will not come again,
    // so the stored failure is shown here.
    if (GameLoading::Failed()) ShowFailure(GameLoading::Failure());
    if (RenderSystem* rs = RenderSystem::Current()) {
        passId_ = rs->AddPass(1000, [this](Renderer& r) { Draw(r); });
        // The opaque screen hides the board being built beneath it; the board is made ready instead.
        if (!fading_) SetCovering(true);
    }
}

void LoadingGraphics::SetCovering(bool on) {
    // Pushes and pops must balance, so a repeated request returns early. Finishing and OnDisable
    // can both ask for the cover to go, and it is popped once.
    if (on == covering_) return;
    if (RenderSystem* rs = RenderSystem::Current()) on ? rs->PushScreenCover() : rs->PopScreenCover();
    covering_ = on;
}

void LoadingGraphics::OnDisable() {
    GameLoading::OnLoading.Remove(loadingToken_);
    GameLoading::OnLoadingFinished.Remove(finishedToken_);
    GameLoading::OnFailed.Remove(failedToken_);
    SetCovering(false);
    if (RenderSystem* rs = RenderSystem::Current(); rs && passId_) rs->RemovePass(passId_);
    passId_ = 0;
}

// Wraps and renders the message at once, one sprite per line, unlike the loading text, which waits
// for a draw. A line that yields no texture is left out. With failure_ set, Draw shows these lines
// in place of the loading text.
void LoadingGraphics::ShowFailure(const std::string& message) {
    failure_ = message;
    errorLines_.clear();
    const Color ink = Color::FromHex(0x8A1C12);
    for (const std::string& line : WrapWords("The game cannot start.\n" + message, ERROR_WIDTH))
        if (auto tex = Font::RenderText(line, ERROR_SIZE, ink, Font::Weight::Regular))
            errorLines_.push_back(Sprite::Create(std::move(tex)));
    errorLineHeight_ = static_cast<float>(Font::LineHeight(ERROR_SIZE, Font::Weight::Regular));
}

void LoadingGraphics::SetText(const std::string& text) {
    if (!failure_.empty()) return;  // the failure stays on screen
    if (text == text_) return;
    text_ = text;
    // Made at the next draw: a headless run never pays for the glyphs.
    textSprite_ = {};
    textPending_ = true;
}

bool LoadingGraphics::MakeTextSprite() {
    if (textPending_ && !text_.empty()) {
        // Drawn large and scaled down, so it stays crisp on big screens.
        if (auto tex = Font::RenderText(text_, TEXT_SIZE, Color::FromHex(0x7A3E1D)))
            textSprite_ = Sprite::Create(std::move(tex));
    }
    // Cleared even when rendering gave no texture, so a failed text is not tried again at each
    // draw; the next SetText with a different text sets it again.
    textPending_ = false;
    return static_cast<bool>(textSprite_);
}

void LoadingGraphics::OnLoadingFinished() {
    if (fading_) return;
    fading_ = true;
    // From here the background turns translucent and the board beneath shows through, so it has to
    // be drawn again.
    SetCovering(false);
    // Two of the fades ask for the destruction when they complete. The callback holds a handle and
    // checks it, because the object may already be gone by then.
    Handle<GameObject> self(&gameObject());
    auto destroy = [self] {
        if (GameObject* o = self.Get()) GameObject::Destroy(o);
    };
    Tween::DoFloat(
        1, 0, FADE_DURATION, [this](float a) { textAlpha_ = a; }, 0, true);
    Tween::DoFloat(
        1, 0, FADE_DURATION, [this](float a) { backgroundAlpha_ = a; }, 0, true)
        ->OnComplete(destroy);
    Tween::DoFloat(
        1, 0, FADE_DURATION, [this](float a) { iconAlpha_ = a; }, 0, true)
        ->OnComplete(destroy);
}

void LoadingGraphics::Draw(Renderer& r) {
    const float w = static_cast<float>(r.width());
    const float h = static_cast<float>(r.height());
    const float scale = ScaleFor(r.width(), r.height());
    if (bandsHeight_ != r.height()) MakeBands(r.height());
    // Bands of one colour each: filling is far cheaper than stretching a picture over the whole screen.
    for (const Band& band : bands_) {
        const Color c = Color::FromHex(band.rgb, backgroundAlpha_);
        // Bands count rows from the top while the renderer's y grows upwards: on a screen 1280
        // high, a band with top 0 and height 10 is filled from y = 1270.
        r.FillRect({0, h - static_cast<float>(band.top + band.height)}, {w, static_cast<float>(band.height)},
                   c);
    }
    if (icon_) {
        const float side = 420 * scale;
        r.DrawSprite(icon_,
                     SpriteDraw{{w / 2, h * 0.56f}, {side, side}, 0, false, false, {1, 1, 1, iconAlpha_}});
    }
    if (!failure_.empty()) {
        // The first line sits at 40% of the height and the following ones step downwards by the
        // scaled line height, which is the same for each line whatever its glyphs.
        float y = h * 0.40f;
        for (const Sprite& line : errorLines_) {
            const Vector2 px{line.rect.width * scale, line.rect.height * scale};
            r.DrawSprite(line, SpriteDraw{{w / 2, y}, px, 0, false, false, {1, 1, 1, textAlpha_}});
            y -= errorLineHeight_ * scale;
        }
    } else if (MakeTextSprite()) {
        const Vector2 px{textSprite_.rect.width * scale, textSprite_.rect.height * scale};
        r.DrawSprite(textSprite_, SpriteDraw{{w / 2, h * 0.38f}, px, 0, false, false, {1, 1, 1, textAlpha_}});
    }
}

}  // namespace Tallowick
