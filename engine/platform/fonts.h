#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The faces of Debian's font packages the game is drawn with, where they are installed: the fallback when
// fontconfig offers no face for a script. DejaVu Sans for Latin (Vietnamese included), Greek and Cyrillic;
// Noto Sans CJK for Chinese, Japanese and Korean; Loma for Thai (it has Latin letters and punctuation too),
// else Noto Sans Thai (which has none); Noto Sans Arabic for Arabic (no Latin letters: the renderer sets
// Latin words inside Arabic text in the Latin face), else DejaVu Sans, which has Arabic letters too.
struct FontFiles {
    static constexpr const char* kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kLatinBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr const char* kCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    static constexpr const char* kThai = "/usr/share/fonts/truetype/tlwg/Loma.ttf";
    static constexpr const char* kThaiBold = "/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf";
    static constexpr const char* kThaiNoto = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";
    static constexpr const char* kThaiNotoBold = "/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf";
    static constexpr const char* kArabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
    static constexpr const char* kArabicBold = "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf";
};

enum class Script { Latin, Cjk, Thai, Arabic };

// The script a text needs beyond Latin, Greek and Cyrillic (the first CJK, Thai or Arabic letter decides).
Script scriptOf(std::string_view utf8);

// The font file that covers the text: fontconfig's choice for its script, else the packaged face (falling
// back to DejaVu Sans when the better one is not installed), else "" (the renderer's default face).
std::string fontFileFor(std::string_view utf8, bool bold = false);

// Every face in the order a glyph should be looked up, for renderers that fall back per glyph
// (the Noto Thai face has no Latin letters or punctuation).
std::vector<std::string> fontFallbackChain(bool bold = false);

}  // namespace eng
