/*
 * Builds the car for one level and stores references to its parts, partly in the rig's own fields
 * and partly in the level's shared al_gfx and al_groups. The three build methods depend on each
 * other's results: buildCar reads the car table row and creates the dirt and water groups,
 * buildDirtAndWater fills those groups, and buildSplats adds the coloured splats to the dirt
 * group. The last two find their groups through al_groups and return without building when a group
 * is gone. Body, tires, dirt and water share one group, so moving it moves them together, while
 * shadow and fumes stand directly in the scene and have to be moved separately.
 */
#include "game/level/car_rig.h"

#include "game/level/level.h"
#include "game/shell/images.h"
#include "game/shell/language_image.h"

namespace cw {
namespace {
// Red, green and blue from 0 to 255, one row per splat frame. Frames count from 1, so frame 1
// takes row 0, and buildSplats may pick only frames 1 to 8.
constexpr float kSplatColors[8][3] = {{255, 236, 23}, {181, 255, 23}, {23, 255, 110}, {23, 187, 255},
                                      {67, 23, 255},  {209, 23, 255}, {255, 23, 176}, {255, 23, 45}};
}  // namespace

// The insertion order sets what covers what: the shadow enters the scene before the car's group,
// and inside that group the tires come first, then body, dirt and water. The table row in car must
// be loaded first, because every size and position below comes from it.
void CarRig::buildCar(eng::Group& sceneView) {
    const int n = L.h.objectnumber;
    const float W = L.h.W, H = L.h.H, soX = L.h.soX;
    car = graphicslevelinfos(n, H);
    const std::string wo = "images/washingobjects/";
    const std::string ns = std::to_string(n);

    auto shadow = namedImage(sceneView, wo + "object_shadow_" + std::to_string(car.shadow) + ".png",
                             car.shadowW, car.shadowH);
    L.al_gfx.carshadow = shadow;

    auto carg = std::make_shared<eng::Group>();
    carg->name = "objgroup";
    auto t1 = carg->make<eng::Group>();
    auto t2 = carg->make<eng::Group>();
    t1->name = "tiregroup1";
    t2->name = "tiregroup2";
    L.al_gfx.maintire1 = namedImage(*t1, wo + "object_tire_" + ns + "_1.png", car.tire1W, car.tire1H);
    L.al_gfx.tire_1_dirt =
        namedImage(*t1, wo + "object_tire_" + ns + "_1_dirt.png", car.tire1DirtW, car.tire1DirtH);
    L.al_gfx.maintire2 = namedImage(*t2, wo + "object_tire_" + ns + "_2.png", car.tire2W, car.tire2H);
    L.al_gfx.tire_2_dirt =
        namedImage(*t2, wo + "object_tire_" + ns + "_2_dirt.png", car.tire2DirtW, car.tire2DirtH);
    mainobject =
        namedImage(*carg, carBodyImage(n, L.h.language, L.h.engine.stage.images()), car.bodyW, car.bodyH);
    auto dirt = carg->make<eng::Group>();
    dirt->name = "dirtgroup";
    auto water = carg->make<eng::Group>();
    water->name = "watergroup";
    carg->setMask(wo + "object_mask_" + ns + ".png");
    carg->mask->xScale = carg->mask->yScale = 0.5f;
    sceneView.insert(carg);
    // This replaces the whole set of references at once. The right side is built from the old
    // values before the assignment, which is how ufo and clouds survive; leaving them out here
    // would lose the scenery made earlier.
    L.al_groups = {carg, t1, t2, dirt, water, {}, {}, L.al_groups.ufo, L.al_groups.clouds};

    carg->x = shadow->x = soX - 256;
    carg->y = shadow->y = 0.37f * H;
    // Until it drives in, the car waits just off the left edge, wherever that is.
    L.stage.pins.pin(carg, [this, shadow = eng::Ref<eng::Image>(shadow), parked = carg->x](eng::Group& c) mutable {
        // The pin only follows the screen edge while x is exactly where it last put the car. Once
        // the drive-in has changed x the test fails, so a later resize can't throw the car back to
        // the edge.
        if (c.x != parked) return;
        parked = c.x = L.h.soX - 256;
        if (auto s = shadow.lock()) s->x = c.x;
    });
    t1->x = car.tire1X;
    t1->y = car.tire1Y;
    t2->x = car.tire2X;
    t2->y = car.tire2Y;

    auto fumes = L.emitter(sceneView, car.fumesEmitter);
    fumes->x = car.fumesX;
    fumes->y = car.fumesY;
    fumes->start();  // it runs from its creation until the car stands
    L.al_gfx.carfumes = fumes;
    (void)W;
}

// Must run after buildCar, which makes both groups, and after the level has created the two water
// fills that are moved in at the end.
void CarRig::buildDirtAndWater() {
    auto dg = L.al_groups.dirtgroup.lock();
    auto wg = L.al_groups.watergroup.lock();
    if (!dg || !wg) return;
    const std::string wo = "images/washingobjects/";
    dirtlayers[0] = namedImage(*dg, wo + "D_dirt_layer_1_" + std::to_string(car.dirt1) + ".png", 512, 256);
    dirtlayers[1] = namedImage(*dg, wo + "D_dirt_layer_2_" + std::to_string(car.dirt2) + ".png", 512, 256);
    dirtlayers[2] = namedImage(*dg, "images/tools/effects/algen.png", 570, 360, 0);
    dirtlayers[3] = namedImage(*dg, "images/tools/effects/oildirt.png", 570, 360, 0);

    auto rinse = namedImage(*wg, wo + "W_water_layer_1.png", 512, 256);
    // The position the image gets on creation is the goal, and the start is one image height above
    // it. With a goal of 0 and a height of 256, the layer starts at -256.
    waterMoveGoalY = rinse->y;
    rinse->y -= rinse->height;
    waterStartY = rinse->y;
    // Parked above the car it lies wholly outside the car's mask: hidden there until the shower brings it
    // in, so its picture need not be kept while another tool is in hand.
    rinse->isVisible = false;
    waterlayers[0] = rinse;
    waterlayers[1] = namedImage(*wg, wo + "W_water_layer_2.png", 512, 256, 0);
    // From here the water group owns the fills. Until now only the level's keepAlive_ list held
    // them, so this has to happen before that list is cleared.
    if (auto w = L.al_gfx.water1.lock()) wg->insert(w);
    if (auto w = L.al_gfx.water2.lock()) wg->insert(w);
}

// Chooses the splat pictures and the layout at random, then gives each splat an emitter tinted in
// the colour of its frame, so that spray and splat match.
void CarRig::buildSplats(eng::Group& sceneView) {
    auto dg = L.al_groups.dirtgroup.lock();
    auto carg = L.al_groups.objgroup.lock();
    if (!dg || !carg) return;
    splatsheet = eng::ImageSheet::grid("images/washingobjects/dirtsplatsheet.png", 128, 128, 512, 16);
    for (size_t i = 0; i < 5; ++i) splatemitters[i] = L.emitter(sceneView, "dirtparticles2.json");

    const int scheme = L.rnd(1, 3);
    constexpr int kScheme1[5] = {1, 2, 3, 4, 5}, kScheme2[5] = {6, 7, 8, 2, 4};
    // Schemes 1 and 2 are fixed sets of five different frames. Scheme 3 draws each frame on its
    // own, so the same one can turn up more than once.
    for (size_t i = 0; i < 5; ++i)
        splatframes[i] = scheme == 1 ? kScheme1[i] : scheme == 2 ? kScheme2[i] : L.rnd(1, 8);
    splatlayout = L.rnd(1, 6);
    for (size_t i = 0; i < 5; ++i) {
        eng::SpriteSequence seq{.name = "splat", .start = 1, .count = 16, .timeMs = 0, .loopCount = 1};
        auto s = dg->make<eng::Sprite>(splatsheet, std::vector<eng::SpriteSequence>{seq});
        s->setFrame(splatframes[i]);
        s->xScale = s->yScale = 0.5f;
        s->name = "dirtsplat" + std::to_string(i + 1);
        const SplatSpot spot = splatSpot(splatlayout, int(i) + 1);
        s->x = spot.x;
        s->y = spot.y;
        // Frame 4 reads row 3, {23, 187, 255}, which is passed on as about 0.09, 0.73 and 1.
        const float* c = kSplatColors[splatframes[i] - 1];
        setemittercolor(splatemitters[i].lock().get(), c[0] / 255, c[1] / 255, c[2] / 255);
        // The jet tests against where the splat will stand once the car has driven in.
        const eng::Vec2 p = s->localToContent(0, 0);
        splatTestPositions[i] = {p.x + L.h.W, p.y};
        dirtsplats[i] = s;
    }
}

}  // namespace cw
