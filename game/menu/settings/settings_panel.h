#pragma once
#include <string>

namespace cw {

// The star reset's question: the first button declines, the second confirms.
struct ResetTexts {
    const char* title;
    const char* message;
    const char* no;
    const char* yes;
};
// What a tap on a locked bonus car says.
struct LockTexts {
    const char* title;
    const char* message;
    const char* ok;
};

// By device language code; codes without texts of their own get English.
const ResetTexts& resetTexts(const std::string& language);
const LockTexts& lockTexts(const std::string& language);

}  // namespace cw
