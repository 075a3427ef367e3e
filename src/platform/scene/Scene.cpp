/*
 * Owns the nodes of a running scene and takes their components through start, fixed step, update,
 * after-frame and destruction. A new tree is built and linked first and activated last.
 * Destruction has two stages: Destroy marks objects dead and lists them, and FreeDestroyed later
 * runs the remaining callbacks and releases the memory, so pointers used by a running loop stay
 * valid. The phase loops therefore test for dead components instead of expecting them to be gone.
 * FreeDestroyed, Reload and Clear belong between phases, never inside a component's callback.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/device/Assert.h"
#include "platform/device/FrameClock.h"
#include "platform/device/Log.h"
#include "platform/reflect/Resources.h"
#include "platform/scene/Template.h"
#include "platform/scene/detail/TemplateInstantiator.h"

namespace Engine {

Scene::Scene(Runtime& runtime, SceneServices services) : runtime_(runtime), services_(std::move(services)) {
    // Checks the stored member, because the parameter has already been moved from.
    JELLY_ASSERT(services_.clock && services_.resources && services_.tasks && services_.physics && services_.audio &&
                     services_.device && services_.input && services_.stopTasksOwnedBy,
                 "a scene is handed every service its components use");
    // Pickups and hits destroy nodes in play; these lists are cleared after every frame and keep
    // their room, so they are sized once here.
    constexpr size_t kReservedPerFrame = 256;
    destroyedNodes_.reserve(kReservedPerFrame);
    destroyedComponents_.reserve(kReservedPerFrame);
    timedDestroys_.reserve(kReservedPerFrame);
    startQueue_.reserve(kReservedPerFrame);
}

// Clearing in the destructor's body lets OnDisable and OnDestroy run while the scene's members and
// services still exist.
Scene::~Scene() { Clear(); }

// --- nodes

SceneNode& Scene::NewNode(std::string name, SceneNode* parent) {
    // nodes_ is the owner; parents, children and roots_ hold plain pointers. Each node has its own
    // allocation, so those pointers survive growth of the vector. The node is not activated here:
    // the caller does that once the tree is ready.
    nodes_.push_back(std::unique_ptr<SceneNode>(new SceneNode(*this, std::move(name))));
    SceneNode& node = *nodes_.back();
    node.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&node);
    } else {
        roots_.push_back(&node);
    }
    return node;
}

SceneNode& Scene::CreateNode(std::string name, SceneNode* parent) {
    SceneNode& node = NewNode(std::move(name), parent);
    ActivateNewTree(node);
    return node;
}

void Scene::ActivateNewTree(SceneNode& root) {
    // A root counts as having an active parent. Under an inactive parent the new tree stays asleep
    // until that parent is switched on.
    root.RefreshActiveInHierarchy(root.parent_ ? root.parent_->ActiveInHierarchy() : true);
}

// "Level/Door/Handle" looks for a root named "Level" and asks it for "Door/Handle". If that root
// lacks the rest, the search goes on to other roots of the same name. Destroyed roots stay listed
// until FreeDestroyed, hence the IsAlive test.
SceneNode* Scene::FindNode(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (SceneNode* root : roots_) {
        if (!root->IsAlive() || root->Name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (SceneNode* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::AddRoot(SceneNode& node) { roots_.push_back(&node); }

void Scene::RemoveRoot(SceneNode& node) { roots_.erase(std::remove(roots_.begin(), roots_.end(), &node), roots_.end()); }

// --- templates

SceneNode& Scene::Instantiate(const Template& source, SceneNode* parent, bool worldPoseStays) {
    TemplateInstantiator instantiator(*this);
    SceneNode& root = instantiator.Build(source, parent);
    if (worldPoseStays && parent) {
        // The template's pose is meant as a world pose: re-express it under the parent.
        const Vec3 position = root.LocalPosition();
        const Quat rotation = root.LocalRotation();
        const Vec3 parentScale = parent->LossyScale();
        // The setters take world values and change the local pose, so position and rotation were
        // both read beforehand.
        root.SetPosition(position);
        root.SetRotation(rotation);
        const Vec3 s = root.LocalScale();
        // Dividing by the parent's scale keeps the size seen in the world: a scale of 2 under a
        // parent of 4 becomes 0.5. An axis on which the parent is 0 gets 0 instead of a division
        // by zero.
        root.SetLocalScale({parentScale.x != 0 ? s.x / parentScale.x : 0, parentScale.y != 0 ? s.y / parentScale.y : 0,
                            parentScale.z != 0 ? s.z / parentScale.z : 0});
    }
    // References can point anywhere in the tree, so they wait until it is fully built, and they
    // come before the callbacks that may use them. Activation is last, so OnInstantiated has run
    // throughout the tree before any OnCreate.
    instantiator.ResolveReferences();
    root.ReserveSpareChildSlots();
    root.RunInstantiatedCallbacks();
    ActivateNewTree(root);
    return root;
}

SceneNode& Scene::Instantiate(const Template& source, Vec3 position, Quat rotation, SceneNode* parent) {
    TemplateInstantiator instantiator(*this);
    SceneNode& root = instantiator.Build(source, parent);
    // The given pose replaces the template's as a world pose. Scale is left local, so the parent's
    // scale still applies to it.
    root.SetPosition(position);
    root.SetRotation(rotation);
    instantiator.ResolveReferences();
    root.ReserveSpareChildSlots();
    root.RunInstantiatedCallbacks();
    ActivateNewTree(root);
    return root;
}

// --- components

void Scene::Register(Component& component) { components_.push_back(&component); }

void Scene::QueueStart(Component& component) {
    // started_ makes OnStart a one-time call even when a component is enabled again; startQueued_
    // prevents a second entry while it waits.
    if (component.started_ || component.startQueued_) return;
    component.startQueued_ = true;
    startQueue_.push_back(&component);
}

void Scene::OnNodeDeactivated(SceneNode& node) {
    // Deactivation ends the node's tasks for good, whatever the enabled flags say.
    for (auto& c : node.components_) services_.stopTasksOwnedBy(*c);
}

// --- destruction

void Scene::Destroy(SceneNode& node) {
    if (!node.IsAlive() || node.destroyQueued_) return;
    node.destroyQueued_ = true;
    // The subtree's components read as destroyed first, then the nodes themselves.
    node.MarkDestroyedTree();
    // Only the top of the tree is listed, since only it must be unlinked from something that lives
    // on. Its descendants are found by IsAlive when nodes_ is swept.
    destroyedNodes_.push_back(&node);
}

void Scene::Destroy(Component& component) {
    if (!component.IsAlive()) return;
    QueueDestroy(component);
}

void Scene::Destroy(SceneNode& node, float seconds) {
    // The Ref reads as null if the node is destroyed sooner, so the entry may outlive it. The due
    // time is absolute: 1.5 seconds asked for at 12.0 falls due at 13.5, and RunTimedDestroys must
    // be given the time of the same clock.
    timedDestroys_.push_back({Ref<SceneNode>(node), services_.clock->TimeExact() + seconds});
}

void Scene::QueueDestroy(Component& component) {
    if (component.destroyQueued_) return;
    component.destroyQueued_ = true;
    // Tasks end now and not when the memory is freed, so none takes another step on a dead
    // component.
    services_.stopTasksOwnedBy(component);
    component.MarkDestroyed();
    destroyedComponents_.push_back(&component);
    componentsDirty_ = true;
}

// callbacksDone_ outlasts the call, so running this ahead of FreeDestroyed does not repeat
// callbacks already made.
void Scene::RunDestroyCallbacks() {
    // Index loop: OnDestroy may destroy more.
    for (; callbacksDone_ < destroyedComponents_.size(); ++callbacksDone_) {
        Component& c = *destroyedComponents_[callbacksDone_];
        if (c.live_) {
            c.live_ = false;
            ComponentCallbacks::Disable(c);
        }
        // A component that never woke (its node was never active) gets no destroy callback either.
        if (c.created_) ComponentCallbacks::Destroy(c);
    }
}

void Scene::FreeDestroyed() {
    // Callbacks come before any list is touched, while nodes and components are still in memory
    // for them to use. They may destroy more, so the test for nothing to do follows them.
    RunDestroyCallbacks();
    if (!componentsDirty_ && destroyedNodes_.empty()) return;

    // Components destroyed on their own leave their node's list; nodes take theirs along.
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](Component* c) { return !c->IsAlive(); }),
                      components_.end());
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                     [](Component* c) { return !c->IsAlive(); }),
                      startQueue_.end());
    // Erasing the owning pointer frees the component, so the plain pointers in components_ and
    // startQueue_ had to go first.
    for (Component* c : destroyedComponents_) {
        SceneNode& node = c->Node();
        if (!node.IsAlive()) continue;  // freed with its node below
        auto& list = node.components_;
        list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    destroyedComponents_.clear();
    // The index must restart with the list: left at 3, it would skip the first three callbacks of
    // the next batch.
    callbacksDone_ = 0;

    for (SceneNode* node : destroyedNodes_) {
        // A node with a living parent leaves that parent's children, and a root leaves roots_. One
        // whose parent is dead too needs no unlinking, as both are freed below.
        if (node->parent_ && node->parent_->IsAlive()) node->DetachFromParent();
        else if (!node->parent_) RemoveRoot(*node);
    }
    destroyedNodes_.clear();
    nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), [](const auto& n) { return !n->IsAlive(); }),
                 nodes_.end());
    componentsDirty_ = false;
}

void Scene::RunTimedDestroys(double now) {
    if (timedDestroys_.empty()) return;
    for (size_t i = 0; i < timedDestroys_.size();) {
        if (timedDestroys_[i].when <= now) {
            if (SceneNode* node = timedDestroys_[i].node.Get()) Destroy(*node);
            // The last entry fills the gap and i stays put so that it is tested too: with A due in
            // [A, B, C], the list becomes [C, B] and C is next. Order is not kept.
            timedDestroys_[i] = timedDestroys_.back();
            timedDestroys_.pop_back();
        } else {
            ++i;
        }
    }
}

// --- phases

void Scene::RunPendingStarts() {
    if (startQueue_.empty()) return;
    // A start callback may create components; they join this same flush.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c->IsAlive() || c->started_) continue;
        if (!c->IsActiveAndEnabled()) continue;  // stays queued until it is enabled again
        // Set before the callback, so a QueueStart made from inside OnStart is ignored.
        c->started_ = true;
        ComponentCallbacks::Start(*c);
    }
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                     [](Component* c) {
                                         const bool done = !c->IsAlive() || c->started_;
                                         // Entries are removed only after the loop, which keeps
                                         // its indexes valid. A disabled component keeps both its
                                         // place and its flag, so enabling it cannot queue it
                                         // twice.
                                         if (done) c->startQueued_ = false;
                                         return done;
                                     }),
                      startQueue_.end());
}

template <class Callback>
void Scene::ForEachLiveComponent(Callback&& callback) {
    // Components added during the phase wait for the next frame: walk the count at the start.
    const size_t count = components_.size();
    // Indexes survive the vector growing during a callback, but it must not shrink, which is why a
    // callback may destroy but not free.
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // A component destroyed earlier in the same phase is still listed and still has live_ set
        // until its destroy callbacks run, so IsAlive is needed as well. started_ holds back the
        // ones whose OnStart has not run.
        if (c->live_ && c->started_ && c->IsAlive()) callback(*c);
    }
}

void Scene::RunFixedStep() {
    ForEachLiveComponent([](Component& c) { ComponentCallbacks::FixedStep(c); });
}

void Scene::RunUpdate() {
    ForEachLiveComponent([](Component& c) { ComponentCallbacks::Update(c); });
}

void Scene::RunAfterFrame() {
    ForEachLiveComponent([](Component& c) { ComponentCallbacks::AfterFrame(c); });
}

// --- scene file and reload

bool Scene::Load(const std::string& resourcePath) {
    // Remembered even if loading fails, so Reload tries the same path again.
    scenePath_ = resourcePath;
    std::string error;
    auto source = services_.resources->Load<Template>(resourcePath, &error);
    if (!source) {
        Log::Error("cannot load scene " + resourcePath + ": " + error);
        return false;
    }
    // The loaded tree joins whatever the scene already holds; nothing is cleared here.
    Instantiate(*source);
    return true;
}

void Scene::Reload() {
    reloadRequested_ = false;
    // The next room mostly uses what the last one did: nothing is unloaded until it has loaded,
    // so shared templates, materials, sounds and textures are neither read nor decoded again.
    Resources& resources = *services_.resources;
    std::vector<std::shared_ptr<const void>> previous = resources.HoldCached();
    // A copy is walked, so changes to roots_ during destruction cannot upset the loop.
    const std::vector<SceneNode*> roots = roots_;
    for (SceneNode* root : roots) {
        if (root->IsAlive() && !root->KeptAcrossReload()) Destroy(*root);
    }
    // The old room's OnDestroy callbacks finish before the new room's components are created.
    FreeDestroyed();
    if (!scenePath_.empty()) Load(scenePath_);
    // The held references are dropped first, or they would themselves keep the old room's
    // resources in use.
    previous.clear();
    resources.UnloadUnused();
}

void Scene::Clear() {
    const std::vector<SceneNode*> roots = roots_;
    for (SceneNode* root : roots) {
        if (root->IsAlive()) Destroy(*root);
    }
    FreeDestroyed();
    // Whatever is left, such as a node created by an OnDestroy during the clearing, is freed
    // without callbacks.
    nodes_.clear();
    roots_.clear();
    components_.clear();
    startQueue_.clear();
    timedDestroys_.clear();
}

}  // namespace Engine
