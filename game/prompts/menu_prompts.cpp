#include "game/prompts/menu_prompts.h"

#include <memory>

#include "game/menu/menu_extras.h"
#include "game/menu/menu_scene.h"
#include "game/prompts/promo_badge.h"
#include "game/prompts/rating_popup.h"

namespace cw {

bool ratingPromptDue(int& sessioncounter) {
    const int n = sessioncounter;
    if (n != 6 && n != 10 && n != 20 && n != 30) return false;
    if (n >= 30) sessioncounter = 1;
    return true;
}

void installPrompts(MainMenuScene& menu) {
    auto popup = std::make_shared<RatingPopup>(menu.game);
    auto badge = std::make_shared<PromoBadge>(menu.game);
    auto& p = menu.prompts;
    p.showratingpopup = [popup](eng::Group& view) { popup->showratingpopup(view); };
    p.closeratingpopup = [popup] { popup->closeratingpopup(); };
    p.ratingOpen = [popup] { return popup->isOpen(); };
    // The menu counts the showing first; the slide belongs to the same step of its show.
    p.showwerbung = [badge](eng::Group& view) {
        badge->showwerbung(view);
        badge->slideIn();
    };
    p.deletewerbung = [badge] { badge->deletewerbung(); };

    // Last of the show's steps: the curtain is still closed, the popup is seen once it opens.
    menu.onShown["prompts"] = [&menu, popup] {
        Game& g = menu.game;
        if (!ratingPromptDue(g.sessioncounter)) return;
        g.state.returnTo = "mainmenu";
        popup->showratingpopup(menu.view());
    };
}

}  // namespace cw
