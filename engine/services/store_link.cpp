/*
 * Builds a package's store page link, percent-encoding the name so it stays one query value.
 */
#include "engine/services/store_link.hpp"

#include "engine/base/screen.hpp"

namespace eng {

std::string store_details_url(const std::string& package_name) {
    return "https://play.google.com/store/apps/details?id=" + percent_encode(package_name);
}

}  // namespace eng
