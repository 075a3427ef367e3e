#pragma once

#include "platform/ui/LinearLayoutGroup.h"

namespace Engine {

/// Children stacked top to bottom.
class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    static void DescribeFields(TypeBuilder<VerticalLayoutGroup>& t) { t.Inherit<LinearLayoutGroup>(); }

protected:
    int MainAxis() const override { return 1; }
};

}  // namespace Engine
