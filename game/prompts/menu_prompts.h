#pragma once

namespace cw {

// The menu's rating prompt on its 6th, 10th, 20th and 30th showing, then the same pattern every 29
// showings (35th, 39th, 49th, 59th, ...): true when the popup is due now. The counter goes back to 1
// at 30.
bool ratingPromptDue(int& sessioncounter);

}  // namespace cw
