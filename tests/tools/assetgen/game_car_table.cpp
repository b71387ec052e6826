// The tire checks measure the art against the level's own car table, not a copy of it: its source has no
// other dependency, so it is built into this program as it is.
#include "game/level/car_table.cpp"
