#pragma once
// A tip label: each time it is enabled it shows one of `tipsIdList`, drawn at random.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <vector>

class LoadingTips : public eng::Component {
public:
    eng::Ref<eng::Text> labelTips;
    std::vector<int32_t> tipsIdList;

    void OnEnable() override;
};
