#pragma once
#include <array>

#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace cw {

class Level;

// One tool button's five meter stars and how many of them are lit (always stars 1 to activestars).
struct ToolMeter {
    std::array<eng::Ref<eng::Image>, 5> stars;
    int activestars = 0;
};

// The tools' star meters, the level's star total in the corner and the bonus star that now and then falls
// through the sky.
class StarMeters {
public:
    explicit StarMeters(Level& level) : L(level) {}
    StarMeters(const StarMeters&) = delete;
    StarMeters& operator=(const StarMeters&) = delete;

    // Lights the next star of tool's meter (1 to 10), with its burst and sound, and adds it to the total.
    void awardstar(int tool);
    void ShowStarCountEffect(int tool, int star);
    // Adds delta to the total (a charge it cannot pay leaves it), prints it and writes the star file.
    void countupnow(int delta);
    void countupnowPrint();
    // The lit stars of the ten tool meters.
    int litMeterStars() const;

    // The bonus star: a one-in-1500 draw every 100 ms lets it fall; a touch flies it to the total.
    void createandshowbonusstar();
    void movestar();
    void hideBonusStar();

    std::array<ToolMeter, 15> toolstars;
    int starcountnumbertopright = 0;
    eng::Ref<eng::Group> bonusstargroup;
    bool bonusstarisactive = false, movestaractive = false;
    // The falling star may be caught (from its start until it has flown to the total).
    bool bonusstarTouchable = false;
    // The centre of the total's star on screen, where a caught bonus star flies.
    float starposX = 0, starposY = 0;

private:
    Level& L;
};

}  // namespace cw
