/*
 * Turns a country-lookup reply into a record.
 */
#include "data/IpApiData.h"

#include "platform/storage/RecordJson.h"

namespace OrvekGames::Data {

std::shared_ptr<IpApiData> IpApiData::CreateFromJSON(const std::string& jsonString) {
    auto data = std::make_shared<IpApiData>();
    // The result is ignored: callers get a non-null record and must check for an empty
    // country_name.
    Engine::RecordJson::Read(jsonString, *data);
    return data;
}

void IpApiData::DescribeFields(Engine::TypeBuilder<IpApiData>& t) {
    t.Field("country_name", &IpApiData::country_name);
}

}  // namespace OrvekGames::Data
