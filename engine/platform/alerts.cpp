/*
 * Shows modal message boxes and keeps the open ones in a list whose last entry is the topmost.
 * show builds the view, puts it into the overlay and appends the entry. A tap or press answers the
 * topmost dialog, while cancel can end any by its handle; both go through close. close takes the
 * entry and its view away before it calls the listener, so a listener may open or close dialogs
 * itself. Handles are used to find a dialog again because positions in the list shift.
 */
#include "engine/platform/alerts.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/platform/bidi.h"
#include "engine/platform/fonts.h"
#include "engine/platform/line_breaks.h"

namespace eng {
namespace {
// The middle of the content. A dialog's parts are laid out around this point as their zero, so
// half of the panel's height lies above it.
constexpr float kCentreX = 240, kCentreY = 160;
constexpr float kPanelW = 280, kPad = 16, kButtonH = 36, kGap = 8;
// Wide enough for any window's margins around the 480 by 320 content.
constexpr float kShieldSize = 4000;

// Wrapped within maxWidth: spaced scripts by the renderer, the others broken here.
std::shared_ptr<Text> makeText(Group& g, const std::string& s, float size, bool bold, Color color,
                               float maxWidth) {
    std::string font = fontFileFor(s, bold);
    // Measures with the very font and size the text is drawn in; otherwise the breaks would not
    // match the width on screen.
    auto widthOf = [&](const std::string& line) { return Text(line, font, size).measuredWidth(); };
    auto t = g.make<Text>(breakUnspacedLines(s, maxWidth, widthOf), font, size);
    t->wrapWidth = maxWidth;
    t->align = TextAlign::Center;
    t->color = color;
    return t;
}
}  // namespace

Alerts::Alerts(std::shared_ptr<Group> overlay, Trace* trace, ErrorSink* errors)
    : overlay_(std::move(overlay)), trace_(trace), errors_(errors) {}

// The overlay is shared and may outlive this, so open views are taken out of it. Their listeners
// are not told.
Alerts::~Alerts() {
    for (Open& a : open_)
        if (a.view && !a.view->isRemoved()) a.view->removeSelf();
}

// Needs the handle to be set already, since the button handlers copy it.
std::shared_ptr<Group> Alerts::build(const Open& a) {
    auto g = std::make_shared<Group>();
    g->name = "alert";
    g->x = kCentreX;
    g->y = kCentreY;

    auto shield = g->make<Rect>(kShieldSize, kShieldSize);
    shield->name = "alert.shield";
    shield->setFillColor(0, 0, 0, 0.45f);
    shield->isHitTestable = true;
    shield->onTouch = [](TouchEvent&) { return true; };
    shield->onTap = [](TapEvent&) { return true; };

    float inner = kPanelW - 2 * kPad;
    // The panel goes beneath the texts, so it is inserted first and sized once they are measured.
    auto panel = g->make<RoundedRect>(kPanelW, 0.0f, 14.0f);
    panel->name = "alert.panel";
    panel->setFillColor(0.97f, 0.97f, 0.98f, 1);
    panel->strokeWidth = 1;
    panel->strokeColor = {0.6f, 0.62f, 0.68f, 1};
    auto title = makeText(*g, a.title, 17, true, {0.1f, 0.1f, 0.15f, 1}, inner);
    auto message = makeText(*g, a.message, 13, false, {0.2f, 0.2f, 0.25f, 1}, inner);
    // An empty text counts as no height, whatever an empty line measures, and then takes no gap
    // either.
    float titleH = a.title.empty() ? 0 : title->measuredHeight();
    float messageH = a.message.empty() ? 0 : message->measuredHeight();
    // Two buttons side by side, more stacked, as phone dialogs do.
    bool row = a.buttons.size() <= 2;
    // Counting at least one button keeps the width below from being divided by zero. A dialog
    // without buttons still leaves room for a row.
    size_t n = std::max<size_t>(a.buttons.size(), 1);
    float buttonsH = row ? kButtonH : float(n) * kButtonH + float(n - 1) * kGap;
    float textGap = titleH > 0 && messageH > 0 ? kGap : 0;
    // The double padding is one strip between texts and buttons and one under the buttons. With a
    // title of 20, a message of 30 and two buttons this is 16 + 20 + 8 + 30 + 32 + 36 = 142, so
    // the texts start at -55 and the buttons at 19.
    float panelH = kPad + titleH + textGap + messageH + 2 * kPad + buttonsH;
    panel->height = panelH;
    float top = -panelH / 2 + kPad;
    title->y = top + titleH / 2;
    message->y = top + titleH + textGap + messageH / 2;

    float buttonsTop = panelH / 2 - kPad - buttonsH;
    // The inner width is 248, so two buttons are 120 wide with centres at -64 and 64. Negating the
    // side swaps them. Stacked buttons take the full width.
    float bw = row ? (inner - kGap * float(n - 1)) / float(n) : inner;
    // A row reads the way the words do: from the right in Arabic.
    const float side = startsRightToLeft(a.title + a.message) ? -1.0f : 1.0f;
    for (size_t i = 0; i < a.buttons.size(); ++i) {
        auto b = g->make<Group>();
        b->name = "alert.button" + std::to_string(i + 1);
        b->x = row ? side * (-inner / 2 + bw / 2 + float(i) * (bw + kGap)) : 0;
        b->y = buttonsTop + kButtonH / 2 + (row ? 0 : float(i) * (kButtonH + kGap));
        auto face = b->make<RoundedRect>(bw, kButtonH, 9);
        face->setFillColor(0.18f, 0.48f, 0.93f, 1);
        makeText(*b, a.buttons[i], 15, true, {1, 1, 1, 1}, bw - 8);
        // Buttons are numbered from 1, in the event and in press alike.
        int index = int(i) + 1;
        AlertHandle h = a.handle;
        b->onTap = [this, h, index](TapEvent&) {
            // A tap on a dialog that lies under another is swallowed without effect. The handle is
            // compared because the entry itself may have moved within the list.
            if (!open_.empty() && open_.back().handle == h) press(index);
            return true;
        };
        // Touches on a button are the dialog's, never the scene's.
        b->onTouch = [](TouchEvent&) { return true; };
    }
    return g;
}

AlertHandle Alerts::show(const std::string& title, const std::string& message,
                         std::vector<std::string> buttons, Listener listener) {
    Open a;
    a.handle = AlertHandle{next_++};
    a.title = title;
    a.message = message;
    a.buttons = std::move(buttons);
    a.listener = std::move(listener);
    // The view is built before the entry joins the list, so its handlers must not hold on to this
    // local entry.
    a.view = build(a);
    if (overlay_) overlay_->insert(a.view);
    if (trace_)
        trace_->write("alert.show", {{"title", a.title}, {"message", a.message}, {"buttons", a.buttons}});
    AlertHandle h = a.handle;
    open_.push_back(std::move(a));
    return h;
}

// The entry is moved out and erased before anything is told, because the listener may change the
// list and would make a reference into it dangle.
void Alerts::close(size_t at, const AlertEvent& ev) {
    Open a = std::move(open_[at]);
    open_.erase(open_.begin() + long(at));
    if (a.view && !a.view->isRemoved()) a.view->removeSelf();
    if (trace_) {
        nlohmann::json fields = {{"action", ev.action}};
        // A cancelled dialog has no button to name, so its index of 0 is left out of the trace.
        if (ev.action == "clicked") fields["index"] = ev.index;
        trace_->write("alert.close", fields);
    }
    if (!a.listener) return;
    // With a sink, what the listener throws is handled there; without one it passes on to whoever
    // pressed or cancelled.
    if (errors_)
        errors_->guard("alert listener", [&] { a.listener(ev); });
    else
        a.listener(ev);
}

void Alerts::cancel(AlertHandle h) {
    if (open_.empty()) return;
    // A null handle means the topmost dialog. A handle whose dialog has already closed matches
    // nothing and is ignored.
    if (!h) {
        close(open_.size() - 1, {"cancelled", 0});
        return;
    }
    auto it = std::find_if(open_.begin(), open_.end(), [h](const Open& a) { return a.handle == h; });
    if (it != open_.end()) close(size_t(it - open_.begin()), {"cancelled", 0});
}

bool Alerts::press(int index) {
    if (open_.empty()) return false;
    const Open& top = open_.back();
    // The lower bound is tested first, so the conversion to an unsigned size never sees a negative
    // number.
    if (index < 1 || size_t(index) > top.buttons.size()) {
        log::line("Alert: no button " + std::to_string(index) + " on \"" + top.title + "\"");
        return false;
    }
    // The reference to the topmost entry is dead after this call and must not be used again.
    close(open_.size() - 1, {"clicked", index});
    return true;
}

bool Alerts::isOpen(AlertHandle h) const {
    return std::any_of(open_.begin(), open_.end(), [h](const Open& a) { return a.handle == h; });
}

// Describes the topmost dialog alone, and gives a JSON null when none is open.
nlohmann::json Alerts::describe() const {
    if (open_.empty()) return nullptr;
    const Open& a = open_.back();
    return {{"title", a.title}, {"message", a.message}, {"buttons", a.buttons}};
}

// A borrowed pointer: the entry gives up its share when the dialog closes, so callers should not
// keep it.
Group* Alerts::view() const {
    return open_.empty() ? nullptr : open_.back().view.get();
}

}  // namespace eng
