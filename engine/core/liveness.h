#pragma once
#include <memory>

namespace eng {

// Whether the thing a timer, transition or listener works on still exists. Unbound means "no
// target": always alive. Bound to an object's weak pointer, it reads dead once the object is freed.
class Liveness {
public:
    Liveness() = default;
    template <class T>
    Liveness(const std::shared_ptr<T>& p) : p_(std::static_pointer_cast<const void>(p)), bound_(true) {}
    template <class T>
    Liveness(const std::weak_ptr<T>& p) : p_(p), bound_(true) {}

    bool bound() const { return bound_; }
    bool alive() const { return !bound_ || !p_.expired(); }
    // Identity of the target, for "cancel by target"; null when unbound or gone.
    const void* id() const { return bound_ ? p_.lock().get() : nullptr; }

private:
    std::weak_ptr<const void> p_;
    bool bound_ = false;
};

// A token that owners keep to make plain fields targetable: its death ends their transitions.
using AliveToken = std::shared_ptr<int>;
inline AliveToken makeAliveToken() { return std::make_shared<int>(0); }

}  // namespace eng
