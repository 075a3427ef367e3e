/*
 * Registers the hand component by name, so content files can carry it.
 */
#include "tutorial/TutorialsHand.h"

#include "platform/reflect/TypeRegistry.h"

JELLY_COMPONENT(OrvekGames::Tutorial::TutorialsHand, "TutorialsHand");
