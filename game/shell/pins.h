#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/display/display_object.h"

namespace cw {

// Objects whose place or size depends on the screen's shape, each with the rule that puts it there. The
// rule runs when the object is pinned and again at every change of shape; objects that are gone drop out.
class Pins {
public:
    template <class T>
    void pin(const std::shared_ptr<T>& obj, std::type_identity_t<std::function<void(T&)>> rule) {
        if (!obj) return;
        rule(*obj);
        std::weak_ptr<T> ref = obj;
        rules_.push_back([ref, rule = std::move(rule)] {
            auto o = ref.lock();
            if (!o || o->isRemoved()) return false;
            rule(*o);
            return true;
        });
    }

    void apply() {
        // A rule may pin more; those already ran once.
        auto now = std::move(rules_);
        rules_.clear();
        std::vector<std::function<bool()>> kept;
        for (auto& r : now)
            if (r()) kept.push_back(std::move(r));
        for (auto& r : rules_) kept.push_back(std::move(r));
        rules_ = std::move(kept);
    }

    void clear() { rules_.clear(); }
    size_t size() const { return rules_.size(); }

private:
    std::vector<std::function<bool()>> rules_;
};

}  // namespace cw
