/*
 * Replays an input script in a separate headless runtime and samples the toy into a GhostPath as
 * the frames pass. Record opens the room, FindSubject picks the nodes and arms to follow, AddDrags
 * turns the script's touches into timed drags, and Capture writes the poses from the callback
 * given to Play. Subject's lists and the path's parts and arms are filled in step, so one index
 * serves both. All of them are registered before the first frame is captured.
 */
#include "ghost/GhostRecorder.h"

#include <algorithm>
#include <vector>

#include "ghost/GhostPath.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputScript.h"
#include "platform/math/Trig.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneNode.h"
#include "player/JellyManager.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "player/PlayerManager.h"

namespace OrvekGames::Ghost {

namespace {

using Engine::InputScriptEvent;

// What the recording reads from the replayed toy every frame, found once.
struct Subject {
    // Plain pointers into the replayed scene, usable only while Record's runtime lives and the
    // replay destroys none of them.
    std::vector<Engine::SceneNode*> parts;
    std::vector<Player::JellyManager*> arms;
};

// Every piece of the toy's rig that is drawn once its skin is on, but the arm tubes, which are
// recorded ring by ring.
Subject FindSubject(Player::PlayerManager& player, GhostPath& path) {
    Subject subject;
    Engine::SceneNode* rig = player.Node().Find("Rig");
    if (!rig) return subject;
    std::vector<Player::JellyManager*> arms = rig->GetComponentsInChildren<Player::JellyManager>();
    for (Player::JellyManager* arm : arms) {
        Engine::SceneNode* tubeNode = arm->meshTransform.Get();
        auto* tube = tubeNode ? tubeNode->GetComponent<Engine::MeshRenderer>() : nullptr;
        // An arm skipped here is not counted as a tube below, so its renderer can still be
        // recorded as an ordinary rigid part.
        if (!tube || !arm->jellyMesh || arm->jellyNodes.empty()) continue;
        GhostPath::Arm recorded;
        recorded.tube = arm->jellyMesh;
        recorded.materials = tube->Materials();
        for (const Player::JellyNode& ring : arm->jellyNodes) {
            recorded.ringVertices.push_back(ring.indexes);
            std::vector<float>& sines = recorded.ringSines.emplace_back();
            std::vector<float>& cosines = recorded.ringCosines.emplace_back();
            // Taking sines and cosines once spares the puppet any trigonometry per frame. It reads
            // one pair for each ring index, so angles must be as long as indexes.
            for (float angle : ring.angles) {
                sines.push_back(Engine::Trig::Sin(angle));
                cosines.push_back(Engine::Trig::Cos(angle));
            }
        }
        path.AddArm(std::move(recorded));
        subject.arms.push_back(arm);
    }
    for (Engine::MeshRenderer* renderer : rig->GetComponentsInChildren<Engine::MeshRenderer>()) {
        const bool isTube = std::any_of(subject.arms.begin(), subject.arms.end(), [renderer](const Player::JellyManager* arm) {
            return arm->meshTransform.Get() == &renderer->Node();
        });
        // Judged once, before the replay starts: a renderer switched on later is not recorded.
        if (isTube || !renderer->Enabled()) continue;
        const std::shared_ptr<const Engine::Mesh>& mesh = renderer->GetMesh();
        if (!mesh) continue;
        path.AddPart({mesh, renderer->Materials(), renderer->Primitive(), renderer->Shape()});
        subject.parts.push_back(&renderer->Node());
    }
    return subject;
}

void Capture(const Subject& subject, GhostPath& path) {
    for (size_t i = 0; i < subject.parts.size(); ++i) {
        const Engine::SceneNode& node = *subject.parts[i];
        // World values let the puppet place each piece without rebuilding the rig's hierarchy.
        path.PartPose(i) = {node.Position(), node.Rotation(), node.LossyScale()};
    }
    for (size_t a = 0; a < subject.arms.size(); ++a) {
        const Player::JellyManager& arm = *subject.arms[a];
        const std::vector<Engine::Vec3>& vertices = arm.jellyMesh->Positions();
        // Tube vertices are relative to the tube's node. Only its position is added back, which
        // relies on that node being unrotated and unscaled.
        const Engine::Vec3 origin = arm.meshTransform->Position();
        for (size_t r = 0; r < arm.jellyNodes.size(); ++r) {
            const Player::JellyNode& ring = arm.jellyNodes[r];
            GhostPath::Ring& out = path.ArmRing(a, r);
            out.centre = ring.node->Position();
            out.rotation = ring.node->Rotation();
            // Every vertex of a ring lies its radius away from the centre.
            const auto first = ring.indexes.empty() ? vertices.size() : static_cast<size_t>(ring.indexes.front());
            out.radius = first < vertices.size() ? Engine::Vec3::Distance(vertices[first] + origin, out.centre) : 0.0f;
        }
    }
}

void AddDrags(const Engine::InputScript& script, int64_t controlFrame, GhostPath& path) {
    const auto roomTime = [&](int64_t frame) {
        // The added 1 gives the clock at the end of the frame: at 60 frames a second with control
        // on frame 30, an event on frame 90 falls at 61/60, about 1.017 seconds.
        return static_cast<float>(static_cast<double>(frame - controlFrame + 1) * script.frameTime);
    };
    GhostPath::Drag drag;
    bool pressed = false;
    for (const InputScriptEvent& event : script.events) {
        if (event.frame <= controlFrame) continue;  // the tap on PLAY
        if (event.type == InputScriptEvent::Type::Down) {
            // The end starts out equal to the press, so a tap without moves is still a complete
            // drag. A press never released is not added to the path.
            drag = {roomTime(event.frame), roomTime(event.frame), event.position, event.position};
            pressed = true;
        } else if (pressed && event.type == InputScriptEvent::Type::Move) {
            drag.to = event.position;
        } else if (pressed && event.type == InputScriptEvent::Type::Up) {
            drag.upTime = roomTime(event.frame);
            drag.to = event.position;
            path.AddDrag(drag);
            pressed = false;
        }
    }
}

}  // namespace

std::unique_ptr<GhostPath> GhostRecorder::Record(const std::shared_ptr<Engine::Resources>& resources, const GhostTake& take,
                                                 const Engine::InputScript& script, GamePlay::RoomTrialResult& result,
                                                 std::string& error) {
    Engine::RuntimeOptions options;
    options.headless = true;
    options.sharedResources = resources;
    // Declared before the trial, which keeps a reference to it, so the trial is destroyed first.
    // The returned path outlives both and holds its meshes by shared pointer.
    Engine::Runtime runtime(options);
    const std::unique_ptr<GamePlay::RoomTrial> trial = GamePlay::RoomTrial::Open(runtime, take.roomPath, error, take.skinNumber);
    if (!trial) return nullptr;
    Player::PlayerManager& player = trial->GetPlayer();
    if (Player::PlayerController* controller = player.playerController.Get()) {
        if (Player::PlayerInputManager* input = controller->inputManager.Get()) input->aimOnRelease = take.aimOnRelease;
    }

    auto path = std::make_unique<GhostPath>();
    path->SetScreen(script.screen);
    const Subject subject = FindSubject(player, *path);
    const int64_t lastEvent = script.events.empty() ? 0 : script.events.back().frame;
    // With the last event on frame 600 this gives 600 + 720 = 1320 frames; one on frame 7000 would
    // give 7720 and is cut to 7200. Taking the last event relies on the script being in frame
    // order.
    const int64_t frames = std::min(lastEvent + kFramesAfterLastEvent, kMostFrames);
    path->Reserve(static_cast<size_t>(frames));
    AddDrags(script, GamePlay::RoomTrial::FirstRelease(script), *path);

    // Frames before PLAY all show the toy hanging at its start: one of them is kept.
    result = trial->Play(script, frames, 1, [&](const GamePlay::RoomTrial& played) {
        const float now = played.Result().timer;
        // While the clock stands at 0, only the first call begins a frame. Later ones capture over
        // it, so the pose kept is the latest before the clock runs.
        const bool stillBeforePlay = now <= 0.0f && path->FrameCount() > 0;
        // When the path refuses another frame, returning false ends the replay and what was
        // recorded so far is kept.
        if (!stillBeforePlay && !path->BeginFrame(now)) return false;
        Capture(subject, *path);
        return true;
    });
    return path;
}

}  // namespace OrvekGames::Ghost
