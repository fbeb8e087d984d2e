// Templates and a fixture shared by the pool tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/pool/PoolManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/loop/App.h"
#include "platform/util/Log.h"

namespace PoolTesting {

// Tells which template made an object.
struct Origin : Platform::Component {
    explicit Origin(int id) : templateId(id) {}
    int templateId;
};

struct Sparkle : Platform::Component {};

// Each call of the factory lambda builds one new object with its own Origin. The id is captured by
// value, so it stays valid after this function returns.
inline Platform::Template MakeTemplate(std::string name, int id = 0) {
    return Platform::Template(std::move(name), [id] {
        auto object = std::make_unique<Platform::GameObject>("");
        object->AddComponent<Origin>(id);
        return object;
    });
}

// Bare objects: activation runs no component callbacks, so only the pool's own cost shows.
inline Platform::Template BareTemplate(std::string name) {
    return Platform::Template(std::move(name), [] { return std::make_unique<Platform::GameObject>(""); });
}

// The members are built before SetUp and destroyed after TearDown, so app exists for the whole
// span from Init to Reset. log is declared last and therefore goes before app.
class PoolFixture : public ::testing::Test {
protected:
    void SetUp() override { Tallowick::PoolManager::Init(); }
    void TearDown() override { Tallowick::PoolManager::Reset(); }

    // Compares the whole line: the same text at Warning level, or with one character more, adds
    // nothing to the count.
    int Errors(const std::string& text) const {
        int n = 0;
        for (auto& line : log.lines())
            n += line.level == Platform::LogLevel::Error && line.text == text;
        return n;
    }

    Platform::App app;
    Platform::LogCapture log;
};

// Errors matches whole lines, so this must equal the logged text character for character, object
// name included.
inline const std::string DESTROYED_SCREW =
    "[Pool]: A pooled object (Screw) was destroyed externally. This may indicate that an object was not "
    "properly "
    "returned to the pool, or its parent object was destroyed. Please review your object management logic to "
    "prevent unintended object destruction.";

}  // namespace PoolTesting
