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
        // Scenes come and go between changes of shape: their dead rules are swept now and then.
        if (rules_.size() >= 2 * swept_ + 64) sweep();
        std::weak_ptr<T> ref = obj;
        rules_.push_back({ref, [ref, rule = std::move(rule)] {
                              if (auto o = ref.lock()) rule(*o);
                          }});
    }

    void apply() {
        sweep();
        // A rule may pin more; those already ran once.
        const size_t n = rules_.size();
        for (size_t i = 0; i < n && i < rules_.size(); ++i) {
            auto run = rules_[i].run;  // a copy: pinning from inside may move the list
            run();
        }
    }

    size_t size() const { return rules_.size(); }

private:
    struct Rule {
        std::weak_ptr<eng::DisplayObject> obj;
        std::function<void()> run;
    };
    void sweep() {
        std::erase_if(rules_, [](const Rule& r) {
            auto o = r.obj.lock();
            return !o || o->isRemoved();
        });
        swept_ = rules_.size();
    }
    std::vector<Rule> rules_;
    size_t swept_ = 0;
};

}  // namespace cw
