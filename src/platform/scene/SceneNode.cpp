/*
 * Keeps the node tree, the cached active state, the pose and the component callbacks in step with
 * each other. Only the local pose is stored: world values are computed by walking up the parents,
 * and world setters convert back into the parent's frame. Activity flows down from SetActive or
 * SetParent through RefreshActiveInHierarchy, which runs component callbacks on the way, while the
 * Scene holds the list of roots and the start and destroy queues. A callback can change the state
 * being walked, so the loops go by index and test the state again after each callback.
 */
#include "platform/scene/SceneNode.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace Engine {

namespace {

// Takes the reciprocal per axis but maps 0 to 0 instead of infinity: (2, 0, 4) gives (0.5, 0,
// 0.25).
Vec3 SafeInverseScale(Vec3 s) {
    auto inv = [](float v) { return v == 0.0f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}

}  // namespace

SceneNode::SceneNode(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

// The room is relative to the present size, so a node with 3 children can hold at least 7 before
// its list reallocates.
void SceneNode::ReserveSpareChildSlots() {
    children_.reserve(children_.size() + kSpareChildSlots);
    for (SceneNode* child : children_) child->ReserveSpareChildSlots();
}

SceneNode::~SceneNode() = default;

// --- activity

void SceneNode::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent the flag is stored but no
    // callback runs until that parent comes on.
    RefreshActiveInHierarchy(parent_ ? parent_->ActiveInHierarchy() : true);
}

void SceneNode::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Children depend only on this value, so an unchanged one ends the descent. A child switched
    // off by itself keeps its whole branch quiet when its parent comes on.
    if (now == activeInHierarchy_) return;
    // Stored before the callbacks run, so that they read the new state and can switch the node off
    // again.
    activeInHierarchy_ = now;
    // Parents enable before children and disable after them, as a reader of the tree expects.
    if (now) {
        ActivateComponents();
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy(true);
    } else {
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy(false);
        DeactivateComponents();
    }
}

void SceneNode::RunInstantiatedCallbacks() {
    // Index loops: a callback may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (components_[i]->IsAlive()) ComponentCallbacks::Instantiated(*components_[i]);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RunInstantiatedCallbacks();
}

void SceneNode::ActivateComponents() {
    // Index loop: a callback may add components to this node.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The reference survives growth of the list, because the vector moves the owning pointers
        // and not the components.
        Component& c = *components_[i];
        if (!c.IsAlive() || !activeInHierarchy_) continue;
        if (!c.created_) {
            // Set before the call, so an activation nested inside OnCreate does not create the
            // component twice.
            c.created_ = true;
            ComponentCallbacks::Create(c);
        }
        // OnCreate may have destroyed or disabled the component or switched the node off. The
        // live_ test stops a second OnEnable when a nested activation already ran it.
        if (c.IsAlive() && c.enabled_ && activeInHierarchy_ && !c.live_) {
            c.live_ = true;
            ComponentCallbacks::Enable(c);
            scene_->QueueStart(c);
        }
    }
}

void SceneNode::DeactivateComponents() {
    scene_->OnNodeDeactivated(*this);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Pairs OnDisable with an earlier OnEnable: a component that never went live gets neither.
        if (c.IsAlive() && c.live_) {
            c.live_ = false;
            ComponentCallbacks::Disable(c);
        }
    }
}

// --- hierarchy

void SceneNode::SetParent(SceneNode* parent, bool worldPoseStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose has to be read while the old parent is still linked, since it is derived
    // through it.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    DetachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        scene_->AddRoot(*this);
    }
    if (worldPoseStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3::One();
        // Divides the parent's scale out: world scale 2 under a parent scaled 4 gives 0.5. An axis
        // on which the parent is 0 becomes 0.
        localScale_ = Vec3::Scale(worldScale, SafeInverseScale(parentScale));
    }
    // Comes last, so that callbacks set off by the move see the new parent and the final pose.
    RefreshActiveInHierarchy(parent ? parent->ActiveInHierarchy() : true);
}

// Leaves the node in neither a child list nor the root list, so the caller must put it into one at
// once, as SetParent does.
void SceneNode::DetachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        scene_->RemoveRoot(*this);
    }
    parent_ = nullptr;
}

int SceneNode::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->Roots();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void SceneNode::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    // Taken out first, so the index counts among the other siblings: moving the first of three to
    // index 1 puts it between the other two.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    const int count = static_cast<int>(siblings.size());
    // An index out of range appends, which is how SetAsLastSibling works with -1.
    const int at = (index < 0 || index > count) ? count : index;
    siblings.insert(siblings.begin() + at, this);
}

// Consumes one name per round and takes the first live child that bears it, without trying later
// siblings of the same name if the rest of the path fails.
SceneNode* SceneNode::Find(std::string_view path) const {
    const SceneNode* node = this;
    while (!path.empty() && node) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneNode* next = nullptr;
        for (SceneNode* child : node->children_) {
            if (child->IsAlive() && child->name_ == name) {
                next = child;
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneNode*>(node);
}

std::string SceneNode::Path() const {
    std::string path = name_;
    for (const SceneNode* n = parent_; n; n = n->parent_) path = n->name_ + "/" + path;
    return path;
}

// A node is not a child of itself, which is why SetParent tests for that case separately.
bool SceneNode::IsChildOf(const SceneNode& ancestor) const {
    for (const SceneNode* n = parent_; n; n = n->parent_) {
        if (n == &ancestor) return true;
    }
    return false;
}

void SceneNode::KeepAcrossReload() {
    if (parent_) SetParent(nullptr, true);  // only roots survive, so the node becomes one
    keepAcrossReload_ = true;
}

// --- pose

Vec3 SceneNode::LocalEulerAngles() const { return localRotation_.EulerAngles(); }
void SceneNode::SetLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::Euler(degrees); }

Vec3 SceneNode::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void SceneNode::SetPosition(Vec3 p) { localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p; }

Quat SceneNode::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void SceneNode::SetRotation(Quat q) {
    // Solves parent * local = q for local.
    localRotation_ = parent_ ? Quat::Inverse(parent_->Rotation()) * q : q;
}

Vec3 SceneNode::EulerAngles() const { return Rotation().EulerAngles(); }
void SceneNode::SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }

Vec3 SceneNode::LossyScale() const {
    return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void SceneNode::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 SceneNode::Right() const { return Rotation() * Vec3::Right(); }
Vec3 SceneNode::Up() const { return Rotation() * Vec3::Up(); }
Vec3 SceneNode::Forward() const { return Rotation() * Vec3::Forward(); }
void SceneNode::SetRight(Vec3 v) { SetRotation(Quat::FromToRotation(Vec3::Right(), v)); }
void SceneNode::SetUp(Vec3 v) { SetRotation(Quat::FromToRotation(Vec3::Up(), v)); }
void SceneNode::SetForward(Vec3 v) { SetRotation(Quat::LookRotation(v)); }

void SceneNode::Translate(Vec3 offset, Space space) {
    if (space == Space::World) {
        SetPosition(Position() + offset);
    } else {
        // The offset is turned but not scaled: (0, 0, 2) moves a node of scale 3 by 2 world units.
        SetPosition(Position() + TransformDirection(offset));
    }
}

void SceneNode::Rotate(Vec3 eulerDegrees, Space space) {
    if (space == Space::Self) {
        localRotation_ = localRotation_ * Quat::Euler(eulerDegrees);
    } else {
        SetRotation(Quat::Euler(eulerDegrees) * Rotation());
    }
}

void SceneNode::LookAt(Vec3 worldPoint, Vec3 worldUp) { SetRotation(Quat::LookRotation(worldPoint - Position(), worldUp)); }

Vec3 SceneNode::TransformPoint(Vec3 local) const {
    // Scale, then rotation, then offset. Unrotated, with scale 2 and position (1, 0, 0), the point
    // (3, 0, 0) becomes (7, 0, 0).
    const Vec3 inParent = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 SceneNode::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes TransformPoint in reverse order: 7 - 1 = 6, times 0.5 gives 3 again. An axis of scale
    // 0 comes back as 0.
    return Vec3::Scale(SafeInverseScale(localScale_), Quat::Inverse(localRotation_) * (inParent - localPosition_));
}

Vec3 SceneNode::TransformDirection(Vec3 local) const { return Rotation() * local; }
Vec3 SceneNode::InverseTransformDirection(Vec3 world) const { return Quat::Inverse(Rotation()) * world; }

// --- components

Component& SceneNode::Attach(std::unique_ptr<Component> component, const TypeInfo* type) {
    Component& c = *component;
    c.node_ = this;
    if (type) c.type_ = type;
    components_.push_back(std::move(component));
    scene_->Register(c);
    // On an inactive node created_ stays false, and ActivateComponents runs OnCreate when the node
    // first comes on.
    if (ActiveInHierarchy()) {
        c.created_ = true;
        ComponentCallbacks::Create(c);
        if (c.IsAlive() && c.enabled_ && ActiveInHierarchy() && !c.live_) {
            c.live_ = true;
            ComponentCallbacks::Enable(c);
            scene_->QueueStart(c);
        }
    }
    return c;
}

void SceneNode::MarkDestroyedTree() {
    if (!IsAlive()) return;
    // Children go first, so their components are queued for destruction before those of this node.
    for (SceneNode* child : children_) child->MarkDestroyedTree();
    for (auto& c : components_) {
        if (c->IsAlive()) scene_->QueueDestroy(*c);
    }
    MarkDestroyed();
}

}  // namespace Engine
