#pragma once
#include <string>

namespace cw {

// What a tap on a show the child cannot pay for yet says.
struct TooFewStarsTexts {
    const char* title;
    const char* message;
    const char* ok;
};

// By the game's text language; tags without words of their own get English.
const TooFewStarsTexts& tooFewStarsTexts(const std::string& language);

}  // namespace cw
