// Save records for owners that keep a single value.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "framework/save/ISaveObject.h"

namespace Tallowick {

// Self is the concrete record class, handed on to SaveRecord.
template <class Self, class T>
class SimpleSave : public SaveRecord<Self> {
public:
    T value{};

    const T& Value() const { return value; }
    void SetValue(T v) { value = std::move(v); }

    // The member pointer belongs to this base, yet applies to the derived records too. "value" is
    // the stored key: after a rename, older text would no longer fill the field.
    static constexpr auto Fields() { return std::tuple{SaveField("value", &SimpleSave::value)}; }
};

class SimpleBoolSave final : public SimpleSave<SimpleBoolSave, bool> {};
class SimpleIntSave final : public SimpleSave<SimpleIntSave, int32_t> {};
class SimpleLongSave final : public SimpleSave<SimpleLongSave, int64_t> {};
class SimpleFloatSave final : public SimpleSave<SimpleFloatSave, float> {};
class SimpleStringSave final : public SimpleSave<SimpleStringSave, std::string> {};

}  // namespace Tallowick
