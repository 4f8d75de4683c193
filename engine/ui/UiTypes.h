#pragma once

namespace eng {

// Registers the interface components and their fields, so content files can author them.
void RegisterUiTypes();

}  // namespace eng
