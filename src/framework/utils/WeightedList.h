// A list of items with integer weights and a weighted random choice among them.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/utils/JsonRead.h"
#include "platform/util/Random.h"

namespace Tallowick {

// The walk shared by weighted choices: index of the first entry at which the running sum of weights
// reaches r, or -1 when none does.
template <class Range, class WeightOf>
int WeightedIndexFor(const Range& entries, WeightOf weightOf, int r) {
    int64_t running = 0;
    int index = 0;
    for (const auto& entry : entries) {
        running += weightOf(entry);
        if (running >= r) return index;
        ++index;
    }
    return -1;
}

// Sum of the weights, saturated to int32 so that absurd content cannot overflow.
template <class Range, class WeightOf>
int32_t WeightedTotal(const Range& entries, WeightOf weightOf) {
    int64_t total = 0;
    for (const auto& entry : entries)
        total += weightOf(entry);
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

// r for a weighted walk over a total: uniform in 1..total (1 when total <= 0, which no entry reaches).
inline int WeightedRoll(int32_t total) {
    return Platform::Random::Range(1, std::min(total, INT32_MAX - 1) + 1);
}

template <class T>
struct WeightedItem {
    int32_t weight = 0;
    T item{};

    int32_t Weight() const { return weight; }
    const T& Item() const { return item; }
};

template <class T>
class WeightedList {
public:
    WeightedList() = default;
    explicit WeightedList(std::vector<WeightedItem<T>> items) : items_(std::move(items)) {}

    const std::vector<WeightedItem<T>>& Items() const { return items_; }
    int32_t TotalWeight() const { return WeightedTotal(items_, WeightOf); }

    // An item with probability weight / total; nullptr when no weight is positive.
    const T* GetRandomItem() const { return ItemFor(WeightedRoll(TotalWeight())); }
    // The item a roll of r lands on; nullptr when the walk never reaches r.
    const T* ItemFor(int r) const {
        const int index = WeightedIndexFor(items_, WeightOf, r);
        return index < 0 ? nullptr : &items_[index].item;
    }

private:
    static int32_t WeightOf(const WeightedItem<T>& e) { return e.weight; }

    std::vector<WeightedItem<T>> items_;
};

template <class T>
void to_json(nlohmann::json& j, const WeightedItem<T>& e) {
    j = nlohmann::json::object();
    j["weight"] = e.weight;
    j["item"] = e.item;
}

// A negative weight would skew every other entry's chance, so content may not hold one.
template <class T>
void from_json(const nlohmann::json& j, WeightedItem<T>& e) {
    RequireJsonObject(j);
    WeightedItem<T> read;
    ReadJsonField(j, "weight", read.weight);
    if (read.weight < 0)
        throw JsonReadError("weight", "expected 0 or more, got " + std::to_string(read.weight));
    ReadJsonField(j, "item", read.item);
    e = std::move(read);
}

template <class T>
void to_json(nlohmann::json& j, const WeightedList<T>& list) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& e : list.Items())
        items.push_back(e);
    j = nlohmann::json{{"items", std::move(items)}};
}

template <class T>
void from_json(const nlohmann::json& j, WeightedList<T>& list) {
    RequireJsonObject(j);
    auto it = j.find("items");
    if (it == j.end()) throw JsonReadError("items", "missing");
    if (!it->is_array()) throw JsonReadError("items", "expected an array, got " + DescribeJson(*it));
    std::vector<WeightedItem<T>> items;
    items.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        try {
            items.push_back(ReadJson<WeightedItem<T>>((*it)[i]));
        } catch (const JsonReadError& e) {
            throw e.Within("[" + std::to_string(i) + "]").Within("items");
        }
    }
    list = WeightedList<T>(std::move(items));
}

}  // namespace Tallowick
