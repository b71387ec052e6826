#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/alerts.h"

namespace cw {

// The dialogs open over the scene, bottom to top: native alerts and the popups and panels the scenes
// draw themselves (settings panel, how-to screen, rating popup). The key handler gives the back key to
// the top one, so that a child's back press closes exactly what it sees in front and nothing behind it.
//
// The life of an entry:
//   push (it opens) -> closing (its close has begun: a fade may still run) -> remove (it is gone).
// The owner reports all three; a back press on a dialog that is already closing does nothing, so a
// second press during a fade never reaches the scene behind it.
//
// A dialog belongs to the scene that was current when it opened. leaveScene drops every dialog of
// the scene being left without calling anyone back: the scene and whatever its listeners would have
// touched are going away.
class DialogStack {
public:
    using Id = uint64_t;

    enum class Kind { Alert, Popup };

    struct Dialog {
        Kind kind = Kind::Popup;
        std::string name;            // for the dump and the console: "settings", "rating", "lockalert"
        std::function<void()> close;  // what its own cancel or close button does
    };

    // Opens an entry owned by `scene` and returns its id (never 0).
    Id push(Dialog d, std::string scene);
    // Its close has begun (its own button, or the back key through closeTop).
    void closing(Id id);
    // It is gone. Unknown ids are ignored, so owners may report twice.
    void remove(Id id);

    bool empty() const { return entries_.empty(); }
    bool contains(Id id) const;
    bool has(Kind kind) const;
    // The names, bottom to top.
    std::vector<std::string> names() const;

    // The back key: closes the top dialog as its cancel or close button would. False when nothing is
    // open; true otherwise, also when the top one is already closing (then nothing more happens).
    bool closeTop();

    // Drops every dialog owned by `scene`; their close operations are not called.
    void leaveScene(const std::string& scene);

    // A native alert as a dialog: the listener hears its button or the back key's cancel, never a
    // cancel caused by leaving the scene. Returns the entry's id, or 0 without alerts.
    Id showAlert(eng::Alerts* alerts, const std::string& scene, const std::string& name, const std::string& title,
                 const std::string& message, std::vector<std::string> buttons, eng::Alerts::Listener listener);

    // Called after the back key has cancelled an alert (the menu reopens its gate there).
    std::function<void()> onAlertCancelledByKey;

private:
    struct Entry {
        Id id;
        Dialog dialog;
        std::string scene;
        bool closing = false;
        std::function<void()> drop;  // closes it without its listeners (alerts); empty for popups
    };
    Entry* find(Id id);

    std::vector<Entry> entries_;
    Id next_ = 1;
    // Alert listeners may be called after the stack is gone (the alerts outlive the game).
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace cw
