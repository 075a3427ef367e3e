/*
 * Registers the provider that drops its events under the name "MetricsProvider".
 */
#include "analytics/MetricsProvider.h"

#include "platform/reflect/TypeRegistry.h"

JELLY_COMPONENT(OrvekGames::Analytics::MetricsProvider, "MetricsProvider");
