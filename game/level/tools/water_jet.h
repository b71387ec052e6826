#pragma once
#include <array>

#include "game/level/tools/tool.h"

namespace cw {

// Tool 6, the water jet: works per frame while its stream runs. Its impact point washes foam, the five
// dirt splats and the balloons' splashes; each splat gone lights one star of meter 6, and hitting a splat
// brings in the spray sound.
class WaterJet : public Tool {
public:
    using Tool::Tool;
    void build(eng::Group& group) override;
    void press() override;
    void release() override;
    bool marksLastEffect() const override { return false; }
    void onFoam(FoamItem& item, eng::Image& foam) override;
    void frame() override;

    bool running() const;

    std::array<bool, 5> stopval{};  // the meter-6 star of splat 1 to 5 has been given
    bool soundcheckvar = false;

private:
    void jetSplats();
    void jetSound();
};

}  // namespace cw
