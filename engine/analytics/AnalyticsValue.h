#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

// One parameter value of an analytics event: written as a JSON integer or a JSON string.
using AnalyticsValue = std::variant<int, std::string>;

// An event's parameters in the order they are written out.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

}  // namespace Engine
