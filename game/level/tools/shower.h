#pragma once
#include <functional>
#include <memory>

#include "game/level/tools/tool.h"

namespace cw {

// Tool 2, the shower: each step brings the rinse water one fifth further down over the car; five steps
// give five stars. While a finger holds it, the falling-water circle below the nozzle washes foam.
class Shower : public Tool {
public:
    using Tool::Tool;
    void build(eng::Group& group) override;
    void press() override;
    void release() override;
    Release step(eng::Group& tool) override;

    // The falling-water circle runs down from the nozzle again and again while the water is on.
    void fallingwater(bool on);
    // Whatever the tool in hand, foam under the falling water washes off (and with it a little dirt).
    bool washesFoam(eng::Image& foam) const;
    // The rinse layer comes down one fifth of its height and shows fully.
    void movein();

    // Teardown: the loop lets go of the level.
    void dropLoop() { fallingwaterLoop_.reset(); }

    bool fallingwaterRunning = false;

private:
    std::shared_ptr<std::function<void()>> fallingwaterLoop_;
};

}  // namespace cw
