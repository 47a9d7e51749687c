#pragma once
#include <string>

namespace eng {

// The app store's details page of a package: the link the rate prompts open.
[[nodiscard]] std::string store_details_url(const std::string& package_name);

}  // namespace eng
