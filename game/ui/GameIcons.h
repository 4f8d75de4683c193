#pragma once
// The game's icon set, drawn from vector shapes (engine/ui/Icons.h); docs/ui-drawing.md
// lists the names. Safe to call more than once.
void RegisterGameIcons();
