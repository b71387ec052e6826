/*
 * Keeps the open dialogs in a vector whose last entry is the one in front. Owners hold ids, not
 * pointers, and report closing and removal through them; closeTop runs the front dialog's own
 * close operation, while leaveScene takes out a scene's entries and runs their silent drop
 * operation instead. showAlert ties a native alert to an entry, so that its answer removes the
 * entry before the listener hears of it.
 */
#include "game/shell/dialog_stack.h"

#include <algorithm>
#include <memory>

namespace cw {

DialogStack::Id DialogStack::push(Dialog d, std::string scene) {
    const Id id = next_++;
    entries_.push_back(Entry{id, std::move(d), std::move(scene), false, {}});
    return id;
}

DialogStack::Entry* DialogStack::find(Id id) {
    // The pointer leads into the vector: use it at once, since a push or an erase can make it
    // dangle.
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

void DialogStack::closing(Id id) {
    if (Entry* e = find(id)) e->closing = true;
}

void DialogStack::remove(Id id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

bool DialogStack::contains(Id id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

bool DialogStack::has(Kind kind) const {
    return std::any_of(entries_.begin(), entries_.end(), [kind](const Entry& e) { return e.dialog.kind == kind; });
}

std::vector<std::string> DialogStack::names() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) out.push_back(e.dialog.name);
    return out;
}

bool DialogStack::closeTop() {
    if (entries_.empty()) return false;
    Entry& top = entries_.back();
    if (top.closing) return true;
    // Marked before close runs, so a second back press during a fade ends at the check above.
    top.closing = true;
    // Copied: the close may remove the entry (and others) at once.
    auto close = top.dialog.close;
    const Id id = top.id;
    // Without a close operation nobody would report the end, so the entry goes here.
    if (close) close();
    else remove(id);
    return true;
}

void DialogStack::leaveScene(const std::string& scene) {
    // The entries are moved out first, so a drop that calls back into the stack cannot upset the
    // loop over entries_.
    std::vector<Entry> leaving;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->scene == scene) {
            leaving.push_back(std::move(*it));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    // Top first, as they would have been closed by hand.
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it)
        if (it->drop) it->drop();
}

DialogStack::Id DialogStack::showAlert(eng::Alerts* alerts, const std::string& scene, const std::string& name,
                                       const std::string& title, const std::string& message,
                                       std::vector<std::string> buttons, eng::Alerts::Listener listener) {
    if (!alerts) return 0;
    // Set once the scene has been left: the cancel that closes the alert then reaches no one.
    auto dropped = std::make_shared<bool>(false);
    // The listener is built before push hands out the id, so both share this cell. Until it is
    // filled it holds 0, which matches no entry because ids start at 1.
    auto id = std::make_shared<Id>(0);
    auto handle = alerts->show(title, message, std::move(buttons),
                               [this, life = std::weak_ptr<int>(life_), dropped, id,
                                listener = std::move(listener)](const eng::AlertEvent& ev) {
                                   // The listener holds life_ weakly: once the stack is destroyed
                                   // or replaced by assignment, this returns before touching it.
                                   if (*dropped || life.expired()) return;
                                   remove(*id);
                                   if (listener) listener(ev);
                               });
    *id = push({Kind::Alert, name,
                [this, alerts, handle] {
                    alerts->cancel(handle);
                    if (onAlertCancelledByKey) onAlertCancelledByKey();
                }},
               scene);
    if (Entry* e = find(*id))
        e->drop = [alerts, handle, dropped] {
            *dropped = true;
            alerts->cancel(handle);
        };
    return *id;
}

}  // namespace cw
