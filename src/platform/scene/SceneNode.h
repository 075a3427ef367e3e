#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/scene/Component.h"

namespace Engine {

class Scene;

enum class Space { Self,
                   World };

/// A node of the scene graph: a name, a layer, an active flag, a local pose under its parent,
/// children in order and the components that give it behaviour. Nodes are owned by their Scene;
/// refer to them with Ref<SceneNode>.
class SceneNode final : public Object {
public:
    ~SceneNode() override;

    // --- identity
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    Scene& GetScene() const { return *scene_; }

    // --- activity
    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active (kept up to date, cheap to read).
    bool ActiveInHierarchy() const { return activeInHierarchy_ && IsAlive(); }
    /// Activating runs OnCreate (the first time) and OnEnable of the subtree's components;
    /// deactivating runs OnDisable and stops their tasks for good.
    void SetActive(bool active);

    // --- hierarchy
    SceneNode* Parent() const { return parent_; }
    const std::vector<SceneNode*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    SceneNode* Child(int index) const { return children_[static_cast<size_t>(index)]; }
    /// Moves the node under `parent` (null: the scene root). With worldPoseStays the world pose is
    /// kept and the local pose recomputed; otherwise the local pose is kept.
    void SetParent(SceneNode* parent, bool worldPoseStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    /// The descendant at a slash-separated path of names ("Arm/Tip"), or null. "" is this node.
    SceneNode* Find(std::string_view path) const;
    /// Names from the root to this node joined by '/'.
    std::string Path() const;
    bool IsChildOf(const SceneNode& ancestor) const;
    /// Survives scene reloads (only root nodes may be kept; the whole subtree goes with them).
    void KeepAcrossReload();
    bool KeptAcrossReload() const { return keepAcrossReload_; }

    // --- local pose
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { localRotation_ = q; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);

    // --- world pose
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    /// World scale ignoring skew (the product of the scales up the chain).
    Vec3 LossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat q);

    /// Axes of the world rotation. Setting up or right turns the node from world up / right
    /// onto the vector (the current heading is dropped); setting forward looks along it.
    Vec3 Right() const;
    Vec3 Up() const;
    Vec3 Forward() const;
    void SetRight(Vec3 v);
    void SetUp(Vec3 v);
    void SetForward(Vec3 v);

    void Translate(Vec3 offset, Space space = Space::Self);
    /// Self: localRotation = localRotation * Euler; World: rotation = Euler * rotation.
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void LookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::Up());

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const;
    Vec3 InverseTransformDirection(Vec3 world) const;

    // --- components
    /// Adds a component built from the arguments. On an active node its OnCreate and OnEnable run
    /// before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    /// Attaches an already built component (the content loader uses this).
    Component& Attach(std::unique_ptr<Component> component, const TypeInfo* type = nullptr);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// The first live component of type T on this node, or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (!c->IsAlive()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (!c->IsAlive()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    /// Depth-first, this node first. Inactive nodes are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (SceneNode* child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents<T>(out);
        for (SceneNode* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    /// This node first, then each ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneNode* n = this; n; n = n->parent_) {
            if (T* t = n->GetComponent<T>()) return t;
        }
        return nullptr;
    }

private:
    friend class Scene;
    friend class TemplateInstantiator;
    SceneNode(Scene& scene, std::string name);

    void RefreshActiveInHierarchy(bool parentActive);
    /// OnInstantiated of every component of the subtree, parents before children.
    void RunInstantiatedCallbacks();
    void ActivateComponents();
    void DeactivateComponents();
    void DetachFromParent();
    void MarkDestroyedTree();

    Scene* scene_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // false until the scene activates the new node
    bool keepAcrossReload_ = false;
    bool destroyQueued_ = false;
    SceneNode* parent_ = nullptr;
    /// Arm tips and carried props are re-parented in play: a few spare child slots on every node of
    /// a loaded tree keep that from allocating.
    static constexpr size_t kSpareChildSlots = 4;
    void ReserveSpareChildSlots();
    std::vector<SceneNode*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = {1, 1, 1};
};

}  // namespace Engine
