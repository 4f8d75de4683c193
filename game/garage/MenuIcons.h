#pragma once
// The settings' own icons: "language", "music", "graphics", "scheme_buttons", "tilt".
void RegisterMenuIcons();
