#pragma once
#include <memory>
#include <string>

#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace cw {

// A level image named after its file, so dumps, scripts and finders reach it by that name.
inline std::shared_ptr<eng::Image> namedImage(eng::Group& into, const std::string& file, float w, float h,
                                              float alpha = 1) {
    auto img = into.make<eng::Image>(file, w, h);
    img->name = file;
    img->alpha = alpha;
    return img;
}

// A menu image put at (x, y); the menu keeps its images in its own table, not by name.
inline std::shared_ptr<eng::Image> imageAt(eng::Group& into, const std::string& file, float w, float h,
                                           float x, float y) {
    auto img = into.make<eng::Image>(file, w, h);
    img->x = x;
    img->y = y;
    return img;
}

}  // namespace cw
