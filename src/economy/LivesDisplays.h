// What the lives manager keeps current on screen: the lives badges and the add-lives popups.
#pragma once

#include <cstdint>
#include <string>

namespace Tallowick {

struct LivesData;

class ILivesIndicator {
public:
    virtual ~ILivesIndicator() = default;
    virtual void Init(const LivesData& data) = 0;
    virtual void SetLivesCount(int count) = 0;
    virtual void SetInfinite(bool infinite) = 0;
    virtual void SetDuration(int64_t seconds) = 0;
    virtual void FullText() = 0;
};

class ILivesPanel {
public:
    virtual ~ILivesPanel() = default;
    virtual void SetLivesCount(int count) = 0;
    virtual void SetTime(const std::string& text) = 0;
};

}  // namespace Tallowick
