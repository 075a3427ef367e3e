#pragma once

#include <functional>

namespace Engine {

class AudioSystem;
class Component;
class Device;
class FrameClock;
class Input;
class PhysicsWorld;
class Resources;
class TaskScheduler;

/// The services a scene's components use, handed down by whoever runs the scene (the runtime), so
/// the scene and the engine folders under the runtime never reach up to it. Each pointer is set for
/// the scene's whole life.
struct SceneServices {
    const FrameClock* clock = nullptr;
    Resources* resources = nullptr;
    TaskScheduler* tasks = nullptr;
    PhysicsWorld* physics = nullptr;
    AudioSystem* audio = nullptr;
    Device* device = nullptr;
    Input* input = nullptr;
    /// Ends the tasks a component owns: called when it dies or its node is switched off. The scheduler
    /// sits above the scene, so the scene calls it through here.
    std::function<void(const Component&)> stopTasksOwnedBy;
};

}  // namespace Engine
