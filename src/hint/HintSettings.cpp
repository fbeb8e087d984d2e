/*
 * Keeps one shared set of hint settings and reads such a set from a JSON content file. Load and
 * Read only return what they find; Current shows it once it has been passed to SetCurrent.
 */
#include "hint/HintSettings.h"

#include "framework/content/Content.h"

namespace Tallowick {

namespace {
HintSettings& Stored() {
    // Created on first use, so it is ready even for callers that run during static initialisation.
    static HintSettings settings;
    return settings;
}
}  // namespace

const HintSettings& HintSettings::Current() {
    return Stored();
}

void HintSettings::SetCurrent(HintSettings settings) {
    Stored() = std::move(settings);
}

HintSettings HintSettings::Load(const std::string& fileName) {
    const ContentFile file = ContentFile::Load(fileName);
    return Read(file.Root());
}

HintSettings HintSettings::Read(const JsonNode& root) {
    if (!root.raw().is_object()) root.Fail("should be an object");
    root.CheckKeys({"comment", "requiredLevel", "price", "freePerLevel", "searchSeconds", "showSeconds",
                    "description"});
    // Starts from the defaults, which stand for each key that the file leaves out.
    HintSettings s;
    s.requiredLevel = root.Get("requiredLevel", s.requiredLevel, 0, 100000);
    s.price = root.Get("price", s.price, 0, 1000000);
    s.freePerLevel = root.Get("freePerLevel", s.freePerLevel, 0, 100);
    if (auto n = root.Find("searchSeconds")) {
        s.searchSeconds = n->AsDouble();
        // No budget would answer every press with "out of time".
        if (!(s.searchSeconds > 0 && s.searchSeconds <= MAX_SEARCH_SECONDS))
            n->Fail("should be more than 0 and at most 30 seconds");
    }
    if (auto n = root.Find("showSeconds")) {
        s.showSeconds = n->AsFloat();
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(s.showSeconds > 0 && s.showSeconds <= MAX_SHOW_SECONDS))
            n->Fail("should be more than 0 and at most 60 seconds");
    }
    s.description = root.Get("description", s.description.c_str());
    return s;
}

}  // namespace Tallowick
