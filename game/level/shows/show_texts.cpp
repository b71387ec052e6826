/*
 * Finds the title, message and button label for the too-few-stars notice by language tag. Two
 * tables run in parallel, the tags in one and the words in the other, and textsFor picks the row.
 * The result is a reference into constant data that lives as long as the program, so callers may
 * keep it.
 */
#include "game/level/shows/show_texts.h"

#include <array>

#include "game/shell/languages.h"

namespace cw {
namespace {

// Entry i belongs to row i of kTexts: "zh-Hant" is entry 5 and goes with the sixth row. The count
// is written out, so a new language must raise it too; a count raised without a tag would leave a
// null pointer at the end.
constexpr std::array<const char*, 23> kLanguages{"de", "fr", "es", "pt", "zh", "zh-Hant", "da", "fi",
                                                 "it", "ja", "ko", "nl", "no", "ro", "ru", "sv",
                                                 "th", "cs", "tr", "vi", "pl", "ar", "en"};

// The size is left to the compiler, so that the check below compares the rows really written.
const TooFewStarsTexts kTexts[] = {
    {"Nicht genug Sterne!", "Du brauchst mehr Sterne, um diese Aktion zu starten!", "O.k."},
    {"Pas assez d'étoiles !", "Il te faut plus d'étoiles pour lancer cette action !", "OK"},
    {"¡No hay suficientes estrellas!", "¡Necesitas más estrellas para empezar esta acción!", "Vale"},
    {"Estrelas insuficientes!", "Precisas de mais estrelas para começar esta ação!", "OK"},
    {"星星不够！", "你需要更多星星才能开始这个表演！", "好"},
    {"星星不夠！", "你需要更多星星才能開始這個表演！", "好"},
    {"Ikke nok stjerner!", "Du skal bruge flere stjerner for at starte denne handling!", "OK"},
    {"Ei tarpeeksi tähtiä!", "Tarvitset lisää tähtiä tämän toiminnon aloittamiseen!", "OK"},
    {"Non hai abbastanza stelle!", "Ti servono più stelle per avviare questa azione!", "OK"},
    {"星が足りません！", "このアクションを始めるには、もっと星が必要です！", "OK"},
    {"별이 부족해요!", "이 액션을 시작하려면 별이 더 필요해요!", "확인"},
    {"Niet genoeg sterren!", "Je hebt meer sterren nodig om deze actie te starten!", "Oké"},
    {"Ikke nok stjerner!", "Du trenger flere stjerner for å starte denne handlingen!", "OK"},
    {"Nu ai destule stele!", "Ai nevoie de mai multe stele ca să pornești această acțiune!", "OK"},
    {"Недостаточно звёзд!", "Тебе нужно больше звёзд, чтобы начать это действие!", "OK"},
    {"Inte tillräckligt med stjärnor!", "Du behöver fler stjärnor för att starta den här händelsen!", "OK"},
    {"ดาวไม่พอ!", "คุณต้องมีดาวมากกว่านี้เพื่อเริ่มการแสดงนี้!", "ตกลง"},
    {"Málo hvězd!", "Potřebuješ víc hvězd, abys spustil tuto akci!", "OK"},
    {"Yeterli yıldız yok!", "Bu aksiyonu başlatmak için daha fazla yıldız toplamalısın!", "Tamam"},
    {"Không đủ sao!", "Bạn cần thêm sao để bắt đầu màn biểu diễn này!", "OK"},
    {"Za mało gwiazdek!", "Potrzebujesz więcej gwiazdek, aby rozpocząć tę akcję!", "OK"},
    {"النجوم غير كافية!", "تحتاج إلى نجوم أكثر لبدء هذا العرض!", "حسنًا"},
    {"Not enough stars!", "You need to collect more stars to start this Action!", "O.k."},
};
// Catches a missing or surplus row, but not two rows swapped, so the order has to be kept by hand.
static_assert(std::size(kTexts) == kLanguages.size());

}  // namespace

const TooFewStarsTexts& tooFewStarsTexts(const std::string& language) {
    return textsFor(kLanguages, kTexts, language);
}

}  // namespace cw
