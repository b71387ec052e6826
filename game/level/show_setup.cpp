// The special shows' set-up: each gets the parts of the level it works on, and the launch its starters.
#include "game/level/aquarium/aquarium.h"
#include "game/level/dragon/dragon.h"
#include "game/level/level.h"
#include "game/level/shows/shows.h"

namespace cw {

void Level::installAquarium() {
    auto above = al_groups.aboveall.lock();
    if (!above) return;
    aquarium = std::make_shared<Aquarium>(stage, rig);
    aquarium->build(*above);
}

void Level::installShows() {
    // A show cut short by leaving the level never cleared the flag; a new level starts idle.
    h.SpecialActionActive = false;
    shows = std::make_shared<Shows>(stage, meters, rig);
    shows->build(al_groups.aboveall, al_groups.dirtgroup);
    Shows* s = shows.get();
    s->show(12)->start = [s] { s->ShowBalloons(); };
    if (aquarium) s->show(13)->start = [aq = aquarium] { aq->StartAquarium(); };
    s->show(14)->start = [s] { s->StartOilDusche(); };
    s->show(15)->start = [s] { s->showkonfetti(); };
    if (aquarium) s->setPictures(13, {aquarium->fillwater, aquarium->fillwater1, aquarium->fillwater2, rig.dirtlayers[2]});
    s->setPictures(14, {rig.dirtlayers[3], s->oilemitter});
    s->setSounds(12, {"action12"});
    s->setSounds(14, {"action14"});
    s->setSounds(15, {"action15"});
}

void Level::installDragon() {
    // The skeleton layer lies right in front of the car.
    auto layer = std::make_shared<eng::Group>();
    layer->name = "skeletongroups";
    auto car = al_groups.objgroup.lock();
    if (car && car->parent()) {
        eng::Group* scene = car->parent();
        scene->insertAt(static_cast<size_t>(scene->indexOf(car.get()) + 1), layer);
    } else if (auto v = stage.view.lock()) {
        v->insert(layer);
    }
    al_groups.skeletongroups = layer;

    std::vector<eng::Ref<eng::DisplayObject>> water(rig.waterlayers.begin(), rig.waterlayers.end());
    dragon = Dragon::load(stage, *layer, al_gfx.Dragon_dirt1, water, al_gfx.water1, al_gfx.water2);
    if (dragon && shows) {
        shows->show(11)->start = [d = dragon] { d->moveDragon(); };
        shows->setPictures(11, {al_gfx.Dragon_dirt1});
        shows->setSounds(11, {"action11", "firebreath"});
    }
}

void Level::removeSpecialActionFiles() {
    if (dragon) dragon->removeSkeletonStuff();
}

}  // namespace cw
