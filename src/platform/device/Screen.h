// What the game may ask of the display: size, density, safe area and refresh rate. The window layer fills it
// in; tests set it directly.
#pragma once

namespace Platform {

struct RefreshRate {
    unsigned numerator = 60;
    unsigned denominator = 1;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct ScreenState {
    int width = 720;
    int height = 1280;
    float dpi = 96;
    Rect safeArea{};
    bool safeAreaSet = false;
    RefreshRate refreshRate{};
};

class Screen {
public:
    static int width() { return s.width; }
    static int height() { return s.height; }
    static float dpi() { return s.dpi; }
    // In pixels, origin bottom-left; the whole screen on a desktop.
    static Rect safeArea() {
        return s.safeAreaSet ? s.safeArea : Rect{0, 0, float(s.width), float(s.height)};
    }
    static RefreshRate currentRefreshRate() { return s.refreshRate; }

    static void SetSize(int width, int height) {
        s.width = width;
        s.height = height;
    }
    static void SetDpi(float dpi) { s.dpi = dpi; }
    static void SetSafeArea(Rect area) {
        s.safeArea = area;
        s.safeAreaSet = true;
    }
    static void ClearSafeArea() { s.safeAreaSet = false; }
    static void SetRefreshRate(RefreshRate rate) { s.refreshRate = rate; }
    static void Reset() { s = ScreenState{}; }

private:
    static inline ScreenState s{};
};

}  // namespace Platform
