#pragma once
#include <stdexcept>

namespace eng {

// A content file that cannot be loaded. The message is complete: it names the file, the
// object path and, where it applies, the component and field.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace eng
