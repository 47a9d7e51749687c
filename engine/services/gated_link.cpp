/*
 * Hands the gate a callback that owns the url and the handler, because it runs after this call has
 * returned.
 */
#include "engine/services/gated_link.hpp"

#include "engine/core/engine.hpp"
#include "engine/services/parental_gate.hpp"
#include "engine/services/service_host.hpp"

namespace eng {

void open_url_behind_gate(const std::string& url, std::function<void()> cannot_open) {
    services().gate().open([url, cannot_open = std::move(cannot_open)] {
        if (!screen().open_url(url) && cannot_open) cannot_open();
    });
}

}  // namespace eng
