// Small operations on vectors, colours, transforms and collections that the game's code shares.
// Each returns a new value or the object it was given, so calls chain.
#pragma once

#include <concepts>
#include <cstdint>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/util/Random.h"

namespace Tallowick::CoreExtensions {

using Platform::Color;
using Platform::Transform;
using Platform::Vector2;
using Platform::Vector3;

constexpr Vector3 SetY(Vector3 v, float value) {
    return {v.x, value, v.z};
}
constexpr Vector3 SetZ(Vector3 v, float value) {
    return {v.x, v.y, value};
}
constexpr Vector2 SetX(Vector2 v, float value) {
    return {value, v.y};
}
constexpr Vector2 SetY(Vector2 v, float value) {
    return {v.x, value};
}

constexpr Vector3 Divide(Vector3 a, Vector3 b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}
constexpr Vector3 ToVector3(float value) {
    return {value, value, value};
}

constexpr Color SetAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}
// Alpha as a byte: 255 is opaque.
constexpr Color SetAlpha(Color c, int a) {
    return {c.r, c.g, c.b, static_cast<float>(a) / 255.0f};
}

// Anything drawn with a colour (images, labels, sprites).
template <class G>
concept Colored = requires(G& g, Color c) {
    { g.color() } -> std::convertible_to<Color>;
    g.SetColor(c);
};

template <Colored G>
G& SetAlpha(G& graphic, float a) {
    graphic.SetColor(SetAlpha(static_cast<Color>(graphic.color()), a));
    return graphic;
}
template <Colored G>
G* SetAlpha(G* graphic, float a) {
    if (graphic) SetAlpha(*graphic, a);
    return graphic;
}

// "#RRGGBB" from the clamped channels, truncated to bytes; alpha is left out.
std::string ToHex(Color c);

Transform& ResetLocal(Transform& t);
Transform& SetPositionY(Transform& t, float y);

template <std::ranges::sized_range R>
bool IsInRange(const R& collection, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < std::ranges::size(collection);
}

template <std::ranges::sized_range R>
bool IsNullOrEmpty(const R* collection) {
    return collection == nullptr || std::ranges::empty(*collection);
}
template <std::ranges::sized_range R>
bool IsNullOrEmpty(const R& collection) {
    return std::ranges::empty(collection);
}

// Wraps on overflow like 32-bit arithmetic, without the undefined behaviour.
template <std::ranges::input_range R, class F>
int32_t Sum(R&& collection, F&& valueOf) {
    uint32_t total = 0;
    for (auto&& element : collection)
        total += static_cast<uint32_t>(static_cast<int32_t>(valueOf(element)));
    return static_cast<int32_t>(total);
}

// Ranges whose elements can be pointed at after the call returns.
template <class R>
concept PointableRange = std::ranges::random_access_range<R> && std::ranges::sized_range<R> &&
    std::ranges::borrowed_range<R> && std::is_lvalue_reference_v<std::ranges::range_reference_t<R>>;

template <PointableRange R>
using ElementPointer = std::add_pointer_t<std::ranges::range_reference_t<R>>;

// A uniformly random element; nullptr for an empty collection.
template <PointableRange R>
ElementPointer<R> GetRandomItem(R&& collection) {
    const auto count = static_cast<int>(std::ranges::size(collection));
    if (count == 0) return nullptr;
    return &std::ranges::begin(collection)[Platform::Random::Range(0, count)];
}

// The first element, in a random order, that satisfies the predicate; nullptr when none does.
// Each element is tested once at most.
template <PointableRange R, class Pred>
ElementPointer<R> FindRandomOrder(R&& collection, Pred&& predicate) {
    const auto count = static_cast<int>(std::ranges::size(collection));
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<std::size_t>(i)] = i;
    auto first = std::ranges::begin(collection);
    while (!order.empty()) {
        const int k = Platform::Random::Range(0, static_cast<int>(order.size()));
        const int index = order[static_cast<std::size_t>(k)];
        order.erase(order.begin() + k);  // keeps the order of the rest, so a seed replays the same search
        auto& element = first[index];
        if (predicate(element)) return &element;
    }
    return nullptr;
}

}  // namespace Tallowick::CoreExtensions
