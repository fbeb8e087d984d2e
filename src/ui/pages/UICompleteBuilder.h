// Builds the level-complete page's object tree under the UI root.
#pragma once

namespace Platform {
class GameObject;
}

namespace Tallowick {

class UIComplete;

class UICompleteBuilder {
public:
    static UIComplete* Build(Platform::GameObject& uiRoot);
};

}  // namespace Tallowick
