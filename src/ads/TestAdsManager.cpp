/*
 * Registers the ads facade that answers at once as "TestAdsManager".
 */
#include "ads/TestAdsManager.h"

#include "platform/reflect/TypeRegistry.h"

JELLY_COMPONENT(OrvekGames::Ads::TestAdsManager, "TestAdsManager");
