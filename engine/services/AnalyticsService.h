#pragma once
// Where the game's analytics events go: a name and a small dictionary of parameters.
// A report that fails changes nothing in the game, so CustomEvent neither throws nor
// answers.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace eng {

using AnalyticsValue = std::variant<int32_t, float, std::string, bool>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void CustomEvent(const std::string& name, const AnalyticsParams& params) = 0;
};

}  // namespace eng
