/*
 * Turns an image's file name into a language tag, and that tag into the wording, reading direction
 * and font for the image. One list of tags fixes the column order of a table keyed by English
 * text, and both the path parser and the lookup go through that list, so a tag found in a path can
 * be passed straight to the other functions. English has no column: it is what results when a path
 * carries no known tag or a lookup finds nothing. The shared data is built once and only read
 * afterwards.
 */
#include "tools/assetgen/words.h"

#include <array>
#include <map>

namespace assetgen {
namespace {

// Column order of the table below; German first, as the German files have always been drawn.
const std::vector<std::string> kColumns = {"de", "fr", "es", "pt", "zh", "zh-Hant", "da", "fi", "it", "ja", "ko",
                                           "nl", "no", "ro", "ru", "sv", "th", "cs", "tr", "vi", "pl", "ar"};

using Row = std::array<const char*, 22>;

// clang-format off
const std::map<std::string, Row>& table() {
    // A cell belongs to a language by position alone, so each row must follow kColumns exactly. A
    // new language needs its tag there, a larger Row and one more cell in each row, all at the
    // same index. A row with too many cells does not compile, but a short one does: its last cells
    // become null pointers, which say() must not turn into a string. If an English key appears
    // twice, the map keeps only one of the rows.
    static const std::map<std::string, Row> t = {
        {"Settings", {"Einstellungen", "Réglages", "Ajustes", "Ajustes", "设置", "設定", "Indstillinger", "Asetukset",
                      "Impostazioni", "設定", "설정", "Instellingen", "Innstillinger", "Setări", "Настройки",
                      "Inställningar", "ตั้งค่า", "Nastavení", "Ayarlar", "Cài đặt", "Ustawienia", "الإعدادات"}},
        {"ON", {"AN", "OUI", "SÍ", "SIM", "开", "開", "TIL", "PÄÄLLÄ", "SÌ", "オン", "켜짐", "AAN", "PÅ", "DA", "ВКЛ",
                "PÅ", "เปิด", "ZAP", "AÇIK", "BẬT", "WŁ.", "تشغيل"}},
        {"OFF", {"AUS", "NON", "NO", "NÃO", "关", "關", "FRA", "POIS", "NO", "オフ", "꺼짐", "UIT", "AV", "NU", "ВЫКЛ",
                 "AV", "ปิด", "VYP", "KAPALI", "TẮT", "WYŁ.", "إيقاف"}},
        {"Rate", {"Bewerten", "Noter", "Valorar", "Avaliar", "评分", "評分", "Bedøm", "Arvioi", "Vota", "評価", "평가",
                  "Beoordeel", "Vurder", "Evaluează", "Оценить", "Betygsätt", "ให้คะแนน", "Hodnotit", "Puan ver",
                  "Đánh giá", "Oceń", "قيّم"}},
        {"Reset", {"Zurücksetzen", "Réinitialiser", "Reiniciar", "Zerar", "重置", "重設", "Nulstil", "Nollaa", "Azzera",
                   "リセット", "초기화", "Opnieuw", "Nullstill", "Resetează", "Сбросить", "Nollställ", "รีเซ็ต",
                   "Vynulovat", "Sıfırla", "Đặt lại", "Zeruj", "تصفير"}},
        {"How to play", {"So geht's", "Comment jouer", "Cómo jugar", "Como jogar", "玩法", "玩法", "Sådan spiller du",
                         "Näin pelaat", "Come si gioca", "あそびかた", "놀이 방법", "Zo speel je", "Slik spiller du",
                         "Cum se joacă", "Как играть", "Så spelar du", "วิธีเล่น", "Jak hrát", "Nasıl oynanır",
                         "Cách chơi", "Jak grać", "طريقة اللعب"}},
        {"Tap a car", {"Tippe ein Auto", "Touche une voiture", "Toca un coche", "Toque num carro", "点一辆车",
                       "點一輛車", "Tryk på en bil", "Napauta autoa", "Tocca un'auto", "くるまをタップ",
                       "자동차를 누르세요", "Tik op een auto", "Trykk på en bil", "Atinge o mașină", "Нажми на машину",
                       "Tryck på en bil", "แตะรถหนึ่งคัน", "Klepni na auto", "Bir arabaya dokun", "Chạm vào xe",
                       "Dotknij auta", "المس سيارة"}},
        {"Pick a tool", {"Nimm ein Werkzeug", "Prends un outil", "Elige una herramienta", "Escolha uma ferramenta",
                         "选一个工具", "選一個工具", "Vælg et værktøj", "Valitse työkalu", "Scegli un attrezzo",
                         "どうぐをえらぶ", "도구를 고르세요", "Kies gereedschap", "Velg et verktøy", "Alege o unealtă",
                         "Выбери инструмент", "Välj ett verktyg", "เลือกเครื่องมือ", "Vyber nástroj", "Bir alet seç",
                         "Chọn dụng cụ", "Wybierz narzędzie", "اختر أداة"}},
        {"Rub it clean!", {"Wasche es sauber!", "Frotte-la bien !", "¡Déjalo limpio!", "Deixe-o limpinho!", "擦干净！",
                           "擦乾淨！", "Gør den ren!", "Hankaa puhtaaksi!", "Puliscila bene!", "ピカピカにしよう！",
                           "깨끗이 닦아요!", "Poets hem schoon!", "Gjør den ren!", "Spal-o bine!", "Отмой дочиста!",
                           "Gör den ren!", "ขัดให้สะอาด!", "Vydrhni ho!", "Tertemiz ovala!", "Chà cho sạch!",
                           "Wyszoruj je!", "نظّفها جيدًا!"}},
        {"New game!", {"Neues Spiel!", "Nouveau jeu !", "¡Juego nuevo!", "Novo jogo!", "新游戏！", "新遊戲！", "Nyt spil!",
                       "Uusi peli!", "Nuovo gioco!", "新しいゲーム！", "새 게임!", "Nieuw spel!", "Nytt spill!",
                       "Joc nou!", "Новая игра!", "Nytt spel!", "เกมใหม่!", "Nová hra!", "Yeni oyun!",
                       "Trò chơi mới!", "Nowa gra!", "لعبة جديدة!"}},
        {"More", {"Mehr", "Plus", "Más", "Mais", "更多", "更多", "Mere", "Lisää", "Altro", "もっと", "더보기", "Meer", "Mer",
                  "Mai mult", "Ещё", "Mer", "เพิ่มเติม", "Více", "Daha fazla", "Thêm", "Więcej", "المزيد"}},
        {"Rate us!", {"Bewerte uns!", "Note-nous !", "¡Valóranos!", "Avalie-nos!", "给我们评分！", "給我們評分！",
                      "Bedøm os!", "Arvioi meidät!", "Votaci!", "評価してね！", "평가해 주세요!", "Beoordeel ons!",
                      "Vurder oss!", "Evaluează-ne!", "Оцените нас!", "Betygsätt oss!", "ให้คะแนนเรา!",
                      "Ohodnoť nás!", "Bizi puanla!", "Đánh giá nhé!", "Oceń nas!", "قيّمنا!"}},
        {"POLICE", {"POLIZEI", "POLICE", "POLICÍA", "POLÍCIA", "警察", "警察", "POLITI", "POLIISI", "POLIZIA", "警察",
                    "경찰", "POLITIE", "POLITI", "POLIȚIA", "ПОЛИЦИЯ", "POLIS", "ตำรวจ", "POLICIE", "POLİS",
                    "CẢNH SÁT", "POLICJA", "شرطة"}},
        {"FIRE", {"FEUERWEHR", "POMPIERS", "BOMBEROS", "BOMBEIROS", "消防", "消防", "BRAND", "PALOKUNTA", "POMPIERI",
                  "消防", "소방", "BRANDWEER", "BRANN", "POMPIERI", "ПОЖАРНЫЕ", "BRANDKÅR", "ดับเพลิง", "HASIČI",
                  "İTFAİYE", "CỨU HỎA", "STRAŻ", "إطفاء"}},
        {"GO!", {"LOS!", "ALLEZ !", "¡VAMOS!", "VAI!", "出发！", "出發！", "KØR!", "AJA!", "VIA!", "いこう！", "출발!",
                 "RIJ!", "KJØR!", "PORNIM!", "ВПЕРЁД!", "KÖR!", "ไปเลย!", "JEDEME!", "HADİ!", "ĐI NÀO!", "JEDŹ!", "هيا!"}},
    };
    return t;
}
// clang-format on

}  // namespace

// Skips the first column, so "de" has to stay at the front of kColumns: were another tag put
// there, that language would drop out of this list and German would enter it. Call it only once
// the globals of this file are initialized, since the copy is made on the first call and kept.
const std::vector<std::string>& imageLanguages() {
    static const std::vector<std::string> v(kColumns.begin() + 1, kColumns.end());
    return v;
}

std::string languageOfPath(const std::string& path) {
    const auto dot = path.rfind('.');
    // The search runs backwards from the dot, so an underscore in the extension is ignored and the
    // last one in the name wins. For "rate_zh-Hant.png" the dot is at 12 and the underscore at 4,
    // which gives the 7 characters from 5 on, "zh-Hant".
    const auto us = path.rfind('_', dot);
    if (dot == std::string::npos || us == std::string::npos) return "en";
    const std::string tag = path.substr(us + 1, dot - us - 1);
    // Only an exact, case-sensitive match counts as a language. An ordinary name such as
    // "tap_car.png" yields "car", matches no column and falls through to English, as does an
    // underscore found in a folder name.
    for (const auto& c : kColumns)
        if (c == tag) return tag;
    return "en";
}

std::string say(const std::string& language, const std::string& english) {
    // The key must match the table's English text exactly, including case and punctuation: "Rate"
    // and "Rate us!" are separate rows. For "ja" and "Rate" the loop stops at index 9 and returns
    // "評価".
    auto row = table().find(english);
    if (row != table().end())
        for (size_t i = 0; i < kColumns.size(); ++i)
            if (kColumns[i] == language) return row->second[i];
    // Reached for an unknown word and also for a language without a column, which includes "en".
    return english;
}

bool rightToLeft(const std::string& language) { return language == "ar"; }

// The Chinese, Japanese and Korean faces are kept apart because these scripts share code points
// whose shapes differ by region. Tags are compared whole, so "zh" does not catch "zh-Hant". A new
// language in another script needs its own line here, or it gets the default face.
const char* textFace(const std::string& language) {
    if (language == "ja") return "Noto Sans CJK JP";
    if (language == "ko") return "Noto Sans CJK KR";
    if (language == "zh") return "Noto Sans CJK SC";
    if (language == "zh-Hant") return "Noto Sans CJK TC";
    if (language == "th") return "Loma";
    if (language == "ar") return "Noto Sans Arabic";
    // Comfortaa has the Latin, Cyrillic and Vietnamese letters of every other language.
    return "Comfortaa";
}

}  // namespace assetgen
