#pragma once

#include <memory>
#include <string>

#include "platform/reflect/Reflect.h"

namespace OrvekGames::Data {

/// The shape of a country-lookup reply. It is never stored.
class IpApiData {
public:
    std::string country_name;

    /// A new record read from a JSON object; a text that is not one gives an empty record.
    static std::shared_ptr<IpApiData> CreateFromJSON(const std::string& jsonString);

    static void DescribeFields(Engine::TypeBuilder<IpApiData>& t);
};

}  // namespace OrvekGames::Data
