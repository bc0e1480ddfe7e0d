/*
 * Validates a JSON document against a schema written in a subset of JSON Schema and gathers the
 * violations as texts that begin with the place in the document. Validate starts one Validator at
 * the root; its Check calls itself for references, array items and object members, and everything
 * it finds goes into the shared errors list. A keyword outside the subset is itself an error, so a
 * schema cannot ask for something that is quietly skipped.
 */
#include "cli/schema_subset.h"

#include <regex>
#include <set>

namespace schema_testing {

namespace {

using nlohmann::json;

// Some of these, such as "title" and "$defs", are accepted without being checked. Any other
// keyword added here needs code in Check, or it would pass without effect.
const std::set<std::string> kKnown = {
    "$schema", "$comment", "title", "description", "$defs", "$ref", "type", "enum", "properties", "required",
    "additionalProperties", "items", "minItems", "maxItems", "pattern", "minimum", "maximum", "if", "then"};

bool HasType(const json& value, const std::string& type) {
  if (type == "object") return value.is_object();
  if (type == "array") return value.is_array();
  if (type == "string") return value.is_string();
  // A number written as 1.0 is a float to the library and fails "integer"; "number" takes both
  // kinds.
  if (type == "integer") return value.is_number_integer();
  if (type == "number") return value.is_number();
  if (type == "boolean") return value.is_boolean();
  if (type == "null") return value.is_null();
  return false;
}

class Validator {
 public:
  explicit Validator(const json& root) : root_(root) {}

  void Check(const json& schema, const json& value, const std::string& at) {
    for (const auto& [keyword, _] : schema.items()) {
      if (!kKnown.count(keyword)) errors.push_back(at + ": keyword " + keyword + " is not supported");
    }
    // Keywords beside a "$ref" still apply, so the value must satisfy both the target and the rest
    // of this schema.
    if (schema.contains("$ref")) Check(Resolve(schema["$ref"]), value, at);
    if (schema.contains("type") && !HasType(value, schema["type"])) {
      errors.push_back(at + ": not of type " + schema["type"].get<std::string>());
      // The remaining keywords would only add follow-on errors for a value of the wrong type.
      return;
    }
    if (schema.contains("enum") &&
        std::find(schema["enum"].begin(), schema["enum"].end(), value) == schema["enum"].end()) {
      errors.push_back(at + ": " + value.dump() + " is not one of " + schema["enum"].dump());
    }
    if (schema.contains("if") && Passes(schema["if"], value) && schema.contains("then"))
      Check(schema["then"], value, at);
    // The search finds the pattern anywhere in the text; a schema that means the whole string has
    // to anchor it with ^ and $.
    if (value.is_string() && schema.contains("pattern") &&
        !std::regex_search(value.get<std::string>(), std::regex(schema["pattern"].get<std::string>()))) {
      errors.push_back(at + ": " + value.dump() + " does not match " + schema["pattern"].get<std::string>());
    }
    if (value.is_number()) {
      if (schema.contains("minimum") && value < schema["minimum"]) errors.push_back(at + ": below the minimum");
      if (schema.contains("maximum") && value > schema["maximum"]) errors.push_back(at + ": above the maximum");
    }
    if (value.is_array()) CheckArray(schema, value, at);
    if (value.is_object()) CheckObject(schema, value, at);
  }

  std::vector<std::string> errors;

 private:
  const json& Resolve(const json& ref) {
    const std::string path = ref.get<std::string>();
    if (path.rfind("#/", 0) != 0) throw std::runtime_error("only local references: " + path);
    // Dropping the "#" leaves a JSON pointer: "#/$defs/track" becomes "/$defs/track", looked up
    // from the root schema. A target that does not exist throws.
    return root_.at(json::json_pointer(path.substr(1)));
  }

  bool Passes(const json& schema, const json& value) {
    // A trial run with its own list: failing an "if" is no violation, so its errors must not reach
    // the caller.
    Validator inner(root_);
    inner.Check(schema, value, "");
    return inner.errors.empty();
  }

  void CheckArray(const json& schema, const json& value, const std::string& at) {
    if (schema.contains("minItems") && value.size() < schema["minItems"].get<size_t>())
      errors.push_back(at + ": too few items");
    if (schema.contains("maxItems") && value.size() > schema["maxItems"].get<size_t>())
      errors.push_back(at + ": too many items");
    if (!schema.contains("items")) return;
    for (size_t i = 0; i < value.size(); ++i) Check(schema["items"], value[i], at + "/" + std::to_string(i));
  }

  void CheckObject(const json& schema, const json& value, const std::string& at) {
    for (const json& name : schema.value("required", json::array())) {
      if (!value.contains(name.get<std::string>()))
        errors.push_back(at + ": " + name.get<std::string>() + " is missing");
    }
    const json properties = schema.value("properties", json::object());
    for (const auto& [name, member] : value.items()) {
      // Looking up a missing key in a const json is undefined, so contains has to come first.
      if (properties.contains(name)) {
        Check(properties[name], member, at + "/" + name);
      } else if (schema.value("additionalProperties", true) == false) {
        // Extra members are allowed unless "additionalProperties" is false; leaving it out counts
        // as true.
        errors.push_back(at + ": " + name + " is not allowed");
      }
    }
  }

  const json& root_;
};

}  // namespace

// An empty result means the document conforms. The root's own place is the empty string, so a
// member's errors begin like "/tracks/0: ".
std::vector<std::string> Validate(const json& schema, const json& document) {
  Validator validator(schema);
  validator.Check(schema, document, "");
  return validator.errors;
}

}  // namespace schema_testing
