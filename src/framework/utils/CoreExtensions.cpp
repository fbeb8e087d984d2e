/*
 * Holds the non-template helpers: colour to hex text, and transform edits that return the
 * transform they were given.
 */
#include "framework/utils/CoreExtensions.h"

#include <fmt/format.h>

namespace Tallowick::CoreExtensions {

std::string ToHex(Color c) {
    auto byte = [](float v) -> unsigned {
        if (!(v > 0)) return 0;  // also NaN, which no cast may see
        // Clamping comes first so that bright channels stay within two digits; 0.5 gives 127.5,
        // truncated to 7F.
        return static_cast<unsigned>(Platform::Clamp01(v) * 255.0f);
    };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

Transform& ResetLocal(Transform& t) {
    t.SetLocalPosition(Vector3::Zero());
    t.SetLocalRotation(Platform::Quaternion::Identity());
    t.SetLocalScale(Vector3::One());
    return t;
}

Transform& SetPositionY(Transform& t, float y) {
    t.SetPosition(SetY(t.position(), y));
    return t;
}

}  // namespace Tallowick::CoreExtensions
