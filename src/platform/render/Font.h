// Text drawn into textures with the system's rounded fonts (Debian font packages), found by a path list.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace Platform {

class Font {
public:
    enum class Weight { Regular, Bold };

    // Straight-alpha text in the given colour; nullptr (and one error line) when no font can be opened.
    static std::shared_ptr<Texture> RenderText(const std::string& utf8, int pixelSize, Color color,
                                               Weight weight = Weight::Bold);
    // Width in pixels of one line of text, and the distance between lines; 0 when no font can be opened.
    static int MeasureWidth(const std::string& utf8, int pixelSize, Weight weight = Weight::Bold);
    static int LineHeight(int pixelSize, Weight weight = Weight::Bold);
    // A font file to use before the built-in list (a setting or a test).
    static void SetOverridePath(std::string path);
    // The file that RenderText uses, empty when none was found.
    static std::string ResolvedPath(Weight weight);
    // Closes the open fonts (end of process, tests).
    static void Shutdown();
};

}  // namespace Platform
