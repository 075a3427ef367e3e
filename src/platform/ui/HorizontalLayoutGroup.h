#pragma once

#include "platform/ui/LinearLayoutGroup.h"

namespace Engine {

/// Children in a row, left to right.
class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    static void DescribeFields(TypeBuilder<HorizontalLayoutGroup>& t) { t.Inherit<LinearLayoutGroup>(); }

protected:
    int MainAxis() const override { return 0; }
};

}  // namespace Engine
