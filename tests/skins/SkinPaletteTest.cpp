/*
 * Checks the list of skin palettes and measures whether their layer colours can be told apart. A
 * colour goes from sRGB to linear light, is dimmed by the plank's grey face, passes through a
 * vision matrix and ends in Lab, where distance stands for visible difference. The order matters,
 * because the matrices and the Lab conversion both expect linear values.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "skins/art/SkinPalette.h"

using namespace Tallowick;

namespace {

using Rgb = std::array<double, 3>;

// Decodes one sRGB channel from 0..1 to linear light, with a straight segment near black. For
// example 0.94 becomes about 0.869.
double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Dichromat simulation in linear RGB (Machado, Oliveira and Fernandes 2009, full severity).
constexpr double PROTAN[3][3] = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
constexpr double DEUTAN[3][3] = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr double TRITAN[3][3] = {
    {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};
// Lets normal vision run through the same code as the simulated ones.
constexpr double IDENTITY[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

Rgb Simulate(const double (&m)[3][3], Rgb c) {
    Rgb out{};
    // The product can leave the displayable range, so it is clamped: pure green under PROTAN gives
    // red 1.053, held at 1, and blue -0.048, held at 0.
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
    return out;
}

Rgb Lab(Rgb c) {
    double x = 0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2];
    double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    double z = 0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2];
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    // Dividing by the D65 white point makes white come out with lightness 100 and almost no
    // colour.
    double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// A layer tint as it shows on the plank's face (the art is about 94% grey there).
Rgb OnFace(Color c, double face = 0.94) {
    // The face grey is decoded too, since tint and grey must be multiplied in linear light.
    double g = Linear(face);
    return {Linear(c.r) * g, Linear(c.g) * g, Linear(c.b) * g};
}

double DeltaE(Rgb a, Rgb b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

}  // namespace

TEST(SkinPalettes, SixNamedSkinsEachWithItsOwnFinish) {
    const auto& all = SkinPalettes::All();
    const char* names[] = {"Classic Wood", "Candy", "Midnight", "Steel", "Paper", "Slate"};
    ASSERT_EQ(all.size(), std::size(names));
    std::set<SkinFinish> finishes;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].name, names[i]);
        finishes.insert(all[i].finish);
    }
    // A set drops duplicates, so equal sizes prove that no two skins share a finish.
    EXPECT_EQ(finishes.size(), all.size());
    for (const SkinPalette& p : all) {
        EXPECT_GE(p.layerColors.size(), 6u) << p.name;
        // Comparing addresses shows that Find returns the entry of All itself, not a copy.
        EXPECT_EQ(SkinPalettes::Find(p.name), &p);
        for (Color c : p.layerColors)
            EXPECT_EQ(c.a, 1.0f) << p.name;
    }
    EXPECT_EQ(SkinPalettes::Find("classic wood"), nullptr);
    EXPECT_EQ(SkinPalettes::Find(""), nullptr);
}

// Every pair of layers, and every layer against the board, stays apart in normal vision and for the three
// dichromacies. The bounds are what the Okabe-Ito set itself reaches (about 15 under simulation).
TEST(SkinPalettes, LayersStayDistinguishableForColourBlindPlayers) {
    struct Vision {
        const char* name;
        // A pointer to the whole array keeps its dimensions, which Simulate's reference parameter
        // needs.
        const double (*m)[3][3];
        double minLayers, minBoard;
    };
    const Vision visions[] = {{"normal", &IDENTITY, 25, 25},
                              {"protan", &PROTAN, 12, 12},
                              {"deutan", &DEUTAN, 12, 12},
                              {"tritan", &TRITAN, 12, 12}};
    for (const SkinPalette& p : SkinPalettes::All()) {
        for (const Vision& v : visions) {
            const double(&m)[3][3] = *v.m;
            // The board is taken at its plain colour; only the layer tints are dimmed by the plank
            // art.
            Rgb board = Lab(Simulate(m, {Linear(p.board.r), Linear(p.board.g), Linear(p.board.b)}));
            for (size_t i = 0; i < p.layerColors.size(); ++i) {
                Rgb a = Lab(Simulate(m, OnFace(p.layerColors[i])));
                EXPECT_GE(DeltaE(a, board), v.minBoard)
                    << p.name << " " << v.name << " layer " << i << " vs board";
                // Starting at i + 1 measures each pair once and never a colour against itself.
                for (size_t j = i + 1; j < p.layerColors.size(); ++j) {
                    Rgb b = Lab(Simulate(m, OnFace(p.layerColors[j])));
                    EXPECT_GE(DeltaE(a, b), v.minLayers)
                        << p.name << " " << v.name << " layers " << i << "," << j;
                }
            }
        }
    }
}
