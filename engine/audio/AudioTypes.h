#pragma once

namespace eng {

// Registers AudioSource and its fields, so content files can author it.
void RegisterAudioTypes();

}  // namespace eng
