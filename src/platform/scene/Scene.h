#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneServices.h"

namespace Engine {

class Runtime;
class Template;

/// Owns every node (and through them every component) of the running game, runs the component
/// phases of the frame, defers destruction to safe points and reloads the scene on request.
class Scene {
public:
    Scene(Runtime& runtime, SceneServices services);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Runtime& GetRuntime() const { return runtime_; }
    /// What the components of this scene use (clock, resources, tasks, physics, audio, device, input).
    const SceneServices& Services() const { return services_; }

    // --- nodes
    /// A new active node under `parent` (null: a root), with an identity local pose.
    SceneNode& CreateNode(std::string name, SceneNode* parent = nullptr);
    const std::vector<SceneNode*>& Roots() const { return roots_; }
    /// The node at a path from the roots ("Game/Managers/Audio"), or null.
    SceneNode* FindNode(std::string_view path) const;
    int NodeCount() const { return static_cast<int>(nodes_.size()); }

    // --- templates
    /// Instantiates a loaded template under `parent`: its root's pose becomes the clone's local
    /// pose (or, with worldPoseStays, its world pose). OnInstantiated of every component of the
    /// clone, then OnCreate / OnEnable of those on active nodes, run in file order before this
    /// returns.
    SceneNode& Instantiate(const Template& source, SceneNode* parent = nullptr, bool worldPoseStays = false);
    /// Instantiates at a world position and rotation.
    SceneNode& Instantiate(const Template& source, Vec3 position, Quat rotation, SceneNode* parent = nullptr);

    // --- destruction
    /// The node (with its subtree and components) reads as destroyed at once and gets no more
    /// callbacks but OnDisable / OnDestroy, which run at the next safe point of the frame.
    void Destroy(SceneNode& node);
    void Destroy(Component& component);
    /// Destroys after `seconds` of frame time.
    void Destroy(SceneNode& node, float seconds);

    // --- queries over the whole scene, in creation order
    template <class T>
    T* FindComponentOfType(bool includeInactive = false) const {
        for (Component* c : components_) {
            if (!c->IsAlive() || (!includeInactive && !c->Node().ActiveInHierarchy())) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    template <class T>
    void FindComponentsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : components_) {
            if (!c->IsAlive() || (!includeInactive && !c->Node().ActiveInHierarchy())) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
    }
    template <class T>
    std::vector<T*> FindComponentsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindComponentsOfType<T>(out, includeInactive);
        return out;
    }

    // --- lists kept by kind
    /// The components of kind T that put themselves on the scene's list (Enlist when they come alive,
    /// Delist when they go), in the order they came: what a subsystem walks every frame instead of
    /// scanning the whole scene. A component destroyed this frame stays listed until its OnDisable,
    /// so walkers still check IsActiveAndEnabled.
    template <class T>
    const std::vector<T*>& Listed() const {
        static const std::vector<T*> kNone;
        const size_t slot = ListSlot<T>();
        return slot < lists_.size() && lists_[slot] ? static_cast<const KindList<T>&>(*lists_[slot]).items : kNone;
    }
    template <class T>
    void Enlist(T& component) {
        const size_t slot = ListSlot<T>();
        if (slot >= lists_.size()) lists_.resize(slot + 1);
        if (!lists_[slot]) lists_[slot] = std::make_unique<KindList<T>>();
        static_cast<KindList<T>&>(*lists_[slot]).items.push_back(&component);
    }
    template <class T>
    void Delist(T& component) {
        const size_t slot = ListSlot<T>();
        if (slot >= lists_.size() || !lists_[slot]) return;
        std::vector<T*>& items = static_cast<KindList<T>&>(*lists_[slot]).items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] != &component) continue;
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }

    // --- scene file and reload
    /// Loads the scene file (a template instantiated at the root). Returns false, logging the
    /// reason, when the file is missing or broken.
    bool Load(const std::string& resourcePath);
    /// Asks for the scene to be reloaded at the end of this frame. Asking twice reloads once.
    void RequestReload() { reloadRequested_ = true; }
    bool ReloadRequested() const { return reloadRequested_; }
    /// Destroys every node not kept across reloads and loads the scene file again.
    void Reload();
    /// Destroys every node, kept ones included (the runtime's shutdown).
    void Clear();

    // --- the component phases of the frame (called by Runtime::Frame)
    void RunPendingStarts();
    void RunFixedStep();
    void RunUpdate();
    void RunAfterFrame();
    /// Runs OnDisable / OnDestroy of what was destroyed since the last call (a safe point).
    void RunDestroyCallbacks();
    /// The end of the frame: runs the remaining destroy callbacks and frees the memory.
    void FreeDestroyed();
    /// Destroys nodes whose timed destruction is due.
    void RunTimedDestroys(double now);

private:
    friend class SceneNode;
    friend class Component;
    friend class TemplateInstantiator;

    SceneNode& NewNode(std::string name, SceneNode* parent);  // not yet activated
    void ActivateNewTree(SceneNode& root);
    void Register(Component& component);
    void QueueStart(Component& component);
    void QueueDestroy(SceneNode& node);
    void QueueDestroy(Component& component);
    void OnNodeDeactivated(SceneNode& node);
    void AddRoot(SceneNode& node);
    void RemoveRoot(SceneNode& node);
    template <class Callback>
    void ForEachLiveComponent(Callback&& callback);

    struct KindListBase {
        virtual ~KindListBase() = default;
    };
    template <class T>
    struct KindList final : KindListBase {
        KindList() { items.reserve(kListReserve); }
        std::vector<T*> items;
    };
    // Room enough for a room's renderers, so lists rarely grow during play.
    static constexpr size_t kListReserve = 512;
    static size_t NextListSlot() {
        static size_t next = 0;
        return next++;
    }
    template <class T>
    static size_t ListSlot() {
        static const size_t slot = NextListSlot();
        return slot;
    }

    struct TimedDestroy {
        Ref<SceneNode> node;
        double when;
    };

    Runtime& runtime_;
    SceneServices services_;
    std::vector<std::unique_ptr<KindListBase>> lists_;  // by ListSlot; outlives the nodes
    std::vector<std::unique_ptr<SceneNode>> nodes_;
    std::vector<SceneNode*> roots_;
    std::vector<Component*> components_;  // creation order; the per-frame phases walk this list
    std::vector<Component*> startQueue_;
    std::vector<Component*> destroyedComponents_;
    std::vector<SceneNode*> destroyedNodes_;
    std::vector<TimedDestroy> timedDestroys_;
    std::string scenePath_;
    bool reloadRequested_ = false;
    size_t callbacksDone_ = 0;
    bool componentsDirty_ = false;  // some component died: compact the list at the flush
};

}  // namespace Engine
