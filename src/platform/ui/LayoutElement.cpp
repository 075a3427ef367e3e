/*
 * Registers a behaviour-free component for reflection; LayoutGroup reads its fields when it
 * collects children and works out their sizes.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/reflect/TypeRegistry.h"

namespace Engine {

JELLY_COMPONENT(LayoutElement, "LayoutElement");

void LayoutElement::DescribeFields(TypeBuilder<LayoutElement>& t) {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    t.Field("preferredWidth", &LayoutElement::preferredWidth);
    t.Field("preferredHeight", &LayoutElement::preferredHeight);
}

}  // namespace Engine
