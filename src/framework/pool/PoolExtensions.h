// Pool lookup by template, and transform setters that return the object so they chain after a take.
// The setters accept nullptr (a capped pool's answer when busy) and pass it on.
#pragma once

#include "framework/pool/IPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

namespace Tallowick::PoolExtensions {

using Platform::GameObject;
using Platform::Quaternion;
using Platform::Vector3;

// The registered pool named like the template, or else a new pool of it that PoolManager keeps.
IPool* GetPool(const Platform::Template& objectTemplate);

GameObject* SetPosition(GameObject* object, Vector3 position);
GameObject* SetPositionAndRotation(GameObject* object, Vector3 position, Quaternion rotation);
GameObject* SetLocalPosition(GameObject* object, Vector3 position);
// Local scale, the one a pooled object carries between uses.
GameObject* SetScale(GameObject* object, Vector3 scale);
GameObject* SetEulerAngles(GameObject* object, Vector3 angles);
GameObject* SetLocalEulerAngles(GameObject* object, Vector3 angles);
GameObject* SetRotation(GameObject* object, Quaternion rotation);
GameObject* SetLocalRotation(GameObject* object, Quaternion rotation);
GameObject* SetParent(GameObject* object, Platform::Transform* parent, bool worldPositionStays = true);

}  // namespace Tallowick::PoolExtensions
