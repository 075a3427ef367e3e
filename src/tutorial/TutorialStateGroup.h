#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "tutorial/ITutorialState.h"

namespace OrvekGames::Tutorial {

/// One group of tutorial steps as authored. A step's position in `tutorialStates` is its index in
/// the saved progress; groups are numbered 0 ... count - 1 without gaps.
template <class Config, class Container>
struct TutorialStateGroup {
    std::string name;  // for the editor
    int32_t tutorialGroupIndex = 0;
    std::vector<Engine::Ref<ITutorialState<Config, Container>>> tutorialStates;

    static void DescribeFields(Engine::TypeBuilder<TutorialStateGroup>& t) {
        t.Field("name", &TutorialStateGroup::name)
            .Field("tutorialGroupIndex", &TutorialStateGroup::tutorialGroupIndex)
            .Field("tutorialStates", &TutorialStateGroup::tutorialStates);
    }
};

}  // namespace OrvekGames::Tutorial
