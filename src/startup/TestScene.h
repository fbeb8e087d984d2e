// A stand-in scene for the first builds: a board, planks with holes, screws and a ball, gently moving.
#pragma once

namespace Platform {
class TextureLibrary;
class GameObject;
}  // namespace Platform

namespace Tallowick {

class TestScene {
public:
    // Builds the camera and the pieces in the active scene; their art goes into textures.
    static Platform::GameObject* Build(Platform::TextureLibrary& textures);
};

}  // namespace Tallowick
