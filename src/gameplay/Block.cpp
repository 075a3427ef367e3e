/*
 * When the component is created, its single size is copied to the box collider and the mesh on the
 * same node, skipping whichever is absent.
 */
#include "gameplay/Block.h"

#include "platform/physics/BoxCollider.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::GamePlay {

void Block::DescribeFields(Engine::TypeBuilder<Block>& t) { t.Field("size", &Block::size).Range(kMinEdge, kMaxEdge); }

JELLY_COMPONENT(Block, "Block");

void Block::OnCreate() {
    if (Engine::BoxCollider* collider = Node().GetComponent<Engine::BoxCollider>()) collider->SetSize(size);
    if (Engine::MeshRenderer* renderer = Node().GetComponent<Engine::MeshRenderer>()) {
        // Starts from the renderer's current shape, so only the size changes and its other
        // settings carry over.
        Engine::PrimitiveShape shape = renderer->Shape();
        shape.size = size;
        renderer->SetPrimitive(renderer->Primitive(), shape);
    }
}

}  // namespace OrvekGames::GamePlay
