#include "platform/core/Runtime.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Presenter.h"
#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/device/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PrefStore.h"
#include "platform/tasks/TaskScheduler.h"

namespace Engine {

Runtime::Runtime(const RuntimeOptions& options) : options_(options) {
    if (options.sharedResources) {
        resources_ = options.sharedResources;  // its owner has said whether it wants sound
    } else {
        resources_ = std::make_shared<Resources>(options.assetsRoot);
        resources_->SetSoundSamplesWanted(AudioOn());
    }
    prefs_ = std::make_unique<PrefStore>();
    if (options.dataFolder.empty()) {
        prefs_->OpenInMemory();
    } else {
        prefs_->Open(SaveFilePath(options.dataFolder));
    }
    random_ = options.seeded ? std::make_unique<Random>(options.seed) : std::make_unique<Random>();
    device_ = std::make_unique<Device>();
    device_->SetHeadless(options.headless);
    tasks_ = std::make_unique<TaskScheduler>();
    tasks_->SetClock(clock_);
    input_ = std::make_unique<Input>();
    audio_ = std::make_unique<AudioSystem>(&clock_, options.headless, AudioOn());
    physics_ = std::make_unique<PhysicsWorld>();
    SceneServices services;
    services.clock = &clock_;
    services.resources = resources_.get();
    services.tasks = tasks_.get();
    services.physics = physics_.get();
    services.audio = audio_.get();
    services.device = device_.get();
    services.input = input_.get();
    services.stopTasksOwnedBy = [tasks = tasks_.get()](const Component& owner) { tasks->StopOwnedBy(owner); };
    scene_ = std::make_unique<Scene>(*this, std::move(services));
}

Runtime::~Runtime() {
    // Components go first, while every service they reach still exists; the store flushes on quit.
    scene_.reset();
    tasks_->StopAll();
    prefs_->Flush();
}

void Runtime::Frame(double realElapsed) {
    clock_.BeginFrame(realElapsed, NextRealTime(realElapsed));
    Scene& scene = *scene_;

    input_->BeginFrame();       // 1. this frame's pointer and keys
    onInputRead_.Raise(*this);  //    the UI takes the presses that land on it
    scene.RunPendingStarts();   // 2. components created since the last frame

    while (clock_.NextFixedStep()) {  // 3. fixed steps, zero or more
        scene.RunFixedStep();
        physics_->Step(static_cast<float>(FrameClock::kFixedStep));
        physics_->DispatchTriggers();
        RunSafePoint();
    }
    clock_.EndFixedSteps();
    onStepsDone_.Raise();  //    what the steps brought about is acted on

    scene.RunUpdate();                   // 4. every frame
    tasks_->ResumeFrameWaiters(clock_);  // 5. tasks on the next frame or on a time
    scene.RunTimedDestroys(clock_.TimeExact());
    RunSafePoint();

    scene.RunAfterFrame();  // 6. camera follow and the like
    RunSafePoint();

    if (presenter_) presenter_->Present(*this);  // 7. the scene, then the UI

    tasks_->ResumeEndOfFrame();  // 8. tasks on the end of the frame

    scene.FreeDestroyed();  // 9. destroyed objects go; a reload happens
    if (scene.ReloadRequested()) {
        scene.Reload();
        clock_.DropPartialFixedStep();
    }
}

void Runtime::RunSafePoint() {
    scene_->RunDestroyCallbacks();
    scene_->RunPendingStarts();
}

double Runtime::NextRealTime(double realElapsed) {
    if (!options_.headless) return RealTimeSinceStartup();
    // Headless runs repeat exactly: their real clock is the sum of the frame times given.
    headlessRealTime_ += realElapsed;
    return headlessRealTime_;
}

void Runtime::EnterBackground() {
    // A phone app is often killed in the background without a quit: save now.
    prefs_->Flush();
    audio_->Pause();
    onFocusLost_.Raise();
}

void Runtime::EnterForeground() { audio_->Resume(); }

}  // namespace Engine
