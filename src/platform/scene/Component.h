#pragma once

#include <string>

#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace Engine {

class SceneNode;
class Scene;
class Runtime;
struct SceneServices;
class Collider;
class TimedTask;
class TypeInfo;

/// Base of every behaviour placed on a node. It holds the node, the enabled flag and the lifecycle
/// callbacks, nothing else.
///
/// Callback order (see Scene::Frame): OnInstantiated once as its template is instantiated, active or
/// not; OnCreate and OnEnable when the node first becomes active (inside the call that instantiates
/// it, or later when it is switched on), OnStart once before the first update, then every frame
/// OnFixedStep (zero or more times), OnUpdate, OnAfterFrame; trigger callbacks after each physics
/// step (a disabled component still receives them); OnDisable and OnDestroy at the end.
class Component : public Object {
public:
    ~Component() override = default;

    SceneNode& Node() const { return *node_; }
    Scene& GetScene() const;
    Runtime& GetRuntime() const;
    /// The services of the scene this component lives in (what the engine under the runtime uses).
    const SceneServices& Services() const;

    bool Enabled() const { return enabled_; }
    /// Switches the per-frame callbacks; OnEnable / OnDisable follow when the node is active.
    /// Running tasks are not stopped by disabling.
    void SetEnabled(bool enabled);
    /// Enabled, on a node active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;

    /// The registered type of this component (for content files and queries), or null for
    /// components added in code that were never registered.
    const TypeInfo* Type() const { return type_; }

    /// Starts a task owned by this component: its first step runs inside this call. The task
    /// stops when the component or its node is destroyed, or when the node is deactivated.
    /// Returns a handle that may be used to stop or await it.
    TimedTask StartTask(TimedTask task);

protected:
    Component() = default;

    /// Once, when the template that holds the component has been built and its references
    /// resolved, before any OnCreate of the tree and whether or not its node is active. The place
    /// to build what play will need (a mesh, a list's room): a node that waits switched off until
    /// mid-play then comes on without allocating. Components added in code do not get it.
    virtual void OnInstantiated() {}
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedStep() {}
    virtual void OnUpdate() {}
    virtual void OnAfterFrame() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneNode;
    friend class Scene;
    friend class ComponentCallbacks;

    SceneNode* node_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;      // OnCreate has run
    bool live_ = false;         // OnEnable ran and OnDisable has not (what "active and enabled" tracks)
    bool started_ = false;      // OnStart has run
    bool startQueued_ = false;  // waiting in the scene's start queue
    bool destroyQueued_ = false;
};

/// The engine's own way in to the protected callbacks (the physics dispatcher, the scene).
class ComponentCallbacks {
public:
    static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
    static void TriggerStay(Component& c, Collider& other) { c.OnTriggerStay(other); }
    static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
    static void Instantiated(Component& c) { c.OnInstantiated(); }
    static void Create(Component& c) { c.OnCreate(); }
    static void Enable(Component& c) { c.OnEnable(); }
    static void Start(Component& c) { c.OnStart(); }
    static void FixedStep(Component& c) { c.OnFixedStep(); }
    static void Update(Component& c) { c.OnUpdate(); }
    static void AfterFrame(Component& c) { c.OnAfterFrame(); }
    static void Disable(Component& c) { c.OnDisable(); }
    static void Destroy(Component& c) { c.OnDestroy(); }
};

}  // namespace Engine
