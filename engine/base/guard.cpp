/*
 * Logs a caught exception as one error line, rethrowing it to learn its type; the pointer must not
 * be null.
 */
#include "engine/base/guard.hpp"

#include "engine/base/errors.hpp"
#include "engine/base/log.hpp"

namespace eng {

void report_exception(std::string_view where, std::exception_ptr error) noexcept {
    try {
        std::string what = "unknown error";
        ErrorKind kind = ErrorKind::Exception;
        try {
            // MissingError is itself a std::exception, so its handler must come first or its kind
            // is lost.
            std::rethrow_exception(error);
        } catch (const MissingError& e) {
            what = e.what();
            kind = ErrorKind::Missing;
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        log().error(std::string(where) + ": " + what, kind);
    } catch (...) {
        // Out of memory while reporting: nothing more can be said.
    }
}

}  // namespace eng
