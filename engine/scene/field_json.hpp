#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/base/ids.hpp"
#include "engine/core/registry.hpp"

namespace eng {

// Reading and writing fields as JSON (scene files, the driver). Object fields resolve paths
// through `resolve`; it returns the null id for a path that names nothing.
using PathResolver = std::function<ObjectId(const std::string& path)>;
// Checks a value against the field's kind without writing it; returns an error text or "".
std::string check_field_value(const FieldInfo& field, const nlohmann::json& value);
void write_field(void* address, const FieldInfo& field, const nlohmann::json& value, const PathResolver& resolve);
nlohmann::json read_field(const void* address, const FieldInfo& field);

}  // namespace eng
