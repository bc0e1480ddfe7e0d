#pragma once
// A JSON Schema (2020-12) validator for the keywords the program's output
// schema uses. A keyword outside that set is reported as an error, so the
// schema cannot say more than is checked.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace schema_testing {

// Each error names the place in the document ("/tracks/0/bits") and what is wrong.
std::vector<std::string> Validate(const nlohmann::json& schema, const nlohmann::json& document);

}  // namespace schema_testing
