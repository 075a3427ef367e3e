#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/device/FrameClock.h"
#include "platform/tasks/Signal.h"

namespace Engine {

class Scene;
class Resources;
class PrefStore;
class Random;
class Device;
class TaskScheduler;
class PhysicsWorld;
class Input;
class AudioSystem;
class Presenter;

struct RuntimeOptions {
    bool headless = true;
    std::string assetsRoot = "assets";
    /// Folder of the save file; empty keeps the preference store in memory (tests).
    std::string dataFolder;
    bool seeded = false;
    uint32_t seed = 0;
    /// Headless runs (tests, tools, benchmarks) neither open the mixer nor read sound samples unless
    /// this asks for them; clips still know their lengths, so sounds keep their timing. Windowed runs
    /// always have sound.
    bool headlessAudio = false;
    /// A resource cache shared with other runtimes over the same content (the solver plays many plans
    /// over one loaded room, each in a fresh runtime); null gives the runtime a cache of its own.
    std::shared_ptr<Resources> sharedResources;
};

/// The running engine: the scene and every service components use (clock, resources, saved
/// preferences, random numbers, device facts, tasks, physics, input, audio). One per process in
/// the game; tests make as many as they like.
class Runtime {
public:
    explicit Runtime(const RuntimeOptions& options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// One frame, in the order every system relies on:
    ///  1 input, 2 pending starts, 3 fixed steps (components, physics, triggers),
    ///  4 updates, 5 tasks waiting on the frame, 6 after-frame callbacks, 7 drawing,
    ///  8 tasks waiting on the end of the frame, 9 destruction and a requested reload.
    /// `realElapsed` is the real time since the last frame (the headless runner passes a fixed value).
    void Frame(double realElapsed);

    Scene& GetScene() { return *scene_; }
    const FrameClock& Clock() const { return clock_; }
    FrameClock& MutableClock() { return clock_; }
    Resources& GetResources() { return *resources_; }
    /// The resource cache, to share with another runtime over the same content.
    const std::shared_ptr<Resources>& SharedResources() const { return resources_; }
    PrefStore& Prefs() { return *prefs_; }
    Random& GetRandom() { return *random_; }
    Device& GetDevice() { return *device_; }
    TaskScheduler& Tasks() { return *tasks_; }
    PhysicsWorld& Physics() { return *physics_; }
    Input& GetInput() { return *input_; }
    AudioSystem& Audio() { return *audio_; }
    bool Headless() const { return options_.headless; }
    /// Whether sounds reach the mixer (always in a window; headless only when asked).
    bool AudioOn() const { return !options_.headless || options_.headlessAudio; }
    const RuntimeOptions& Options() const { return options_; }

    /// The drawing of phase 7; null draws nothing.
    void SetPresenter(Presenter* presenter) { presenter_ = presenter; }
    /// Raised in phase 1 right after the input is read, before any start or update: the UI routes
    /// the pointer there, so a press it takes is claimed before gameplay reads it; a recorder reads
    /// the frame's input there.
    Signal<Runtime&>& OnInputRead() { return onInputRead_; }
    /// Raised once a frame right after the fixed steps (each with its physics step, its trigger
    /// callbacks and its safe point), before the updates: what the steps brought about (a room won,
    /// a star taken) is acted on and saved here, never inside a step.
    Signal<>& OnStepsDone() { return onStepsDone_; }

    /// Frames per second the main loop aims for; -1 leaves it to the platform (vsync).
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    int TargetFrameRate() const { return targetFrameRate_; }

    /// The app goes to the background: saved preferences are flushed, audio pauses, and
    /// OnFocusLost is raised.
    void EnterBackground();
    void EnterForeground();
    /// The window stopped taking the player's input (another window took it): OnFocusLost.
    void LoseFocus() { onFocusLost_.Raise(); }
    /// Raised when the player can no longer see or touch the game for a while (focus lost, the
    /// background): a room in play pauses itself here.
    Signal<>& OnFocusLost() { return onFocusLost_; }
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

private:
    double NextRealTime(double realElapsed);
    void RunSafePoint();

    RuntimeOptions options_;
    FrameClock clock_;
    std::shared_ptr<Resources> resources_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Scene> scene_;  // last: its components reach the services while being destroyed
    Presenter* presenter_ = nullptr;
    Signal<Runtime&> onInputRead_;
    Signal<> onStepsDone_;
    Signal<> onFocusLost_;
    int targetFrameRate_ = -1;
    double headlessRealTime_ = 0;
    bool quitRequested_ = false;
};

}  // namespace Engine
