#pragma once
// Registers the interface helpers' components (Anim, UIClickSound) and their scenario
// operations; panels are named by their path from a root, inactive ones included:
//   "PanelFader.ShowPanel" ["Canvas/PanelMain"]   "PanelFader.HidePanel" ["Canvas/PanelMain"]
//   "MyUIHelper.Fade" ["Canvas/BtnBoost", 0.25]   "UIClickSound.Click" []
//   "UIClickSound.init" [] -> bool
void RegisterGameUiTypes();
