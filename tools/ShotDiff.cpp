// Compares two screenshots pixel by pixel, optionally inside a region, and checks the share that differs:
//   tallowick-shotdiff A.png B.png [--region X,Y,W,H] [--min-differ F] [--max-differ F] [--tolerance T]
// Region in pixels from the top-left; a pixel differs when a channel is more than T (default 24) apart.
// Prints the share; exits 0 when it is within the bounds given, 1 when not, 2 on bad input.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Brings any picture SDL_image can read to RGBA32, which lies in memory as the bytes R, G, B, A
// whatever the byte order of the machine. The comparison in main relies on these four bytes per
// pixel. The result is null when loading or converting fails.
Surface Load(const char* path) {
    Surface raw(IMG_Load(path), SDL_FreeSurface);
    if (!raw) return Surface(nullptr, SDL_FreeSurface);
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

// The whole text must be a number, so 0.5x is refused, and NaN fails the range test. Both 0 and 1
// are allowed. The target may be overwritten even on failure, so the caller must stop then.
bool ParseFraction(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && out >= 0 && out <= 1;
}

int Usage(const char* why) {
    std::fprintf(stderr, "tallowick-shotdiff: %s\nusage: tallowick-shotdiff A.png B.png [--region X,Y,W,H] "
                         "[--min-differ F] [--max-differ F] [--tolerance T]\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage("two pictures are needed");
    // A width of -1 means that no region was given; the real size is filled in once the pictures
    // are loaded.
    int rx = 0, ry = 0, rw = -1, rh = -1, tolerance = 24;
    double minDiffer = 0, maxDiffer = 1;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        // Every option takes a value, so the check stands once here, ahead of the test for unknown
        // names.
        if (i + 1 >= argc) return Usage(("a value is missing after " + a).c_str());
        const char* v = argv[++i];
        if (a == "--region") {
            if (std::sscanf(v, "%d,%d,%d,%d", &rx, &ry, &rw, &rh) != 4 || rx < 0 || ry < 0 || rw <= 0 || rh <= 0)
                return Usage("--region takes X,Y,W,H with a positive width and height");
        } else if (a == "--min-differ" || a == "--max-differ") {
            if (!ParseFraction(v, a == "--min-differ" ? minDiffer : maxDiffer))
                return Usage((a + " takes a share from 0 to 1").c_str());
        } else if (a == "--tolerance") {
            tolerance = std::atoi(v);
            if (tolerance < 0 || tolerance > 255) return Usage("--tolerance takes 0 to 255");
        } else {
            return Usage(("unknown option " + a).c_str());
        }
    }
    Surface first = Load(argv[1]), second = Load(argv[2]);
    if (!first || !second) return Usage((std::string("cannot read ") + (first ? argv[2] : argv[1])).c_str());
    if (first->w != second->w || first->h != second->h) return Usage("the pictures differ in size");
    if (rw < 0) rw = first->w, rh = first->h;
    // The far edge may touch the border: in a picture 640 wide, X 600 with W 40 passes and W 41
    // does not.
    if (rx + rw > first->w || ry + rh > first->h) return Usage("the region lies outside the pictures");

    long differ = 0;
    for (int y = ry; y < ry + rh; ++y) {
        // Rows are stepped by pitch, not by width times 4, because SDL may pad the end of a row.
        const auto* pa = static_cast<const Uint8*>(first->pixels) + y * first->pitch;
        const auto* pb = static_cast<const Uint8*>(second->pixels) + y * second->pitch;
        for (int x = rx; x < rx + rw; ++x) {
            // A pixel counts once however many channels differ, and alpha is left out. The limit
            // itself still counts as equal: with a tolerance of 24, 100 against 124 is the same
            // and 100 against 125 is apart.
            bool apart = false;
            for (int c = 0; c < 3; ++c)
                apart = apart || std::abs(int(pa[x * 4 + c]) - int(pb[x * 4 + c])) > tolerance;
            differ += apart;
        }
    }
    // The area is multiplied as double, so a large region cannot overflow int. With 50 differing
    // pixels in 100x20 the share is 0.025.
    const double share = double(differ) / (double(rw) * rh);
    const bool ok = share >= minDiffer && share <= maxDiffer;
    std::printf("%s vs %s: %.4f of %dx%d at %d,%d differ%s\n", argv[1], argv[2], share, rw, rh, rx, ry,
                ok ? "" : " (outside the bounds)");
    return ok ? 0 : 1;
}
