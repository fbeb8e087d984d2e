// The interface of every save record, and the base that gives a record its JSON form from its field list.
#pragma once

#include <string>
#include <string_view>

#include "framework/save/SaveJson.h"

namespace Tallowick {

class ISaveObject {
public:
    virtual ~ISaveObject() = default;
    // Called just before the record is turned into text, so it can copy in state its owner keeps elsewhere.
    virtual void Flush() {}
    // Replaces `out` with the record's compact JSON text (its capacity is reused).
    virtual void WriteJson(std::string& out) const = 0;
    // Fills the record from a stored text. Returns false with a reason when some or all of it could not
    // be used; whatever could not be read keeps its default.
    virtual bool ReadJson(std::string_view text, std::string& problem) = 0;
};

// Derive as `class LevelSave : public SaveRecord<LevelSave>` and declare `static constexpr auto Fields()`.
template <class T>
class SaveRecord : public ISaveObject {
public:
    void WriteJson(std::string& out) const override {
        out.clear();
        Json::WriteFields(out, static_cast<const T&>(*this));
    }
    bool ReadJson(std::string_view text, std::string& problem) override {
        RecordJsonValue root;
        std::string error;
        if (!Json::Parse(text, root, error)) {
            problem = "the text is not usable JSON: " + error;
            return false;
        }
        return Json::ReadFields(root, static_cast<T&>(*this), problem, {});
    }
};

}  // namespace Tallowick
