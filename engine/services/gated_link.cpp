#include "engine/services/gated_link.hpp"

#include "engine/core/engine.hpp"
#include "engine/services/parental_gate.hpp"
#include "engine/services/service_host.hpp"

namespace eng {

void open_url_behind_gate(const std::string& url) {
    services().gate().open([url] { screen().open_url(url); });
}

}  // namespace eng
