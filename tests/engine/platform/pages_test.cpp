/*
 * Checks which pages the game may open, how the opener program is started, and how the platform
 * settings file is read. Page tests capture trace events and console lines in a rig; where the
 * opener matters, a small shell script stands in for it and writes its arguments to a file that
 * the test waits for. Settings tests load the shipped file and deliberately broken ones, and
 * expect a console line for what could not be used. The log sink is shared by the process, so the
 * rig puts it back when it goes.
 */
#include "engine/platform/pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/settings.h"

namespace eng {
namespace {
namespace fs = std::filesystem;

const std::string kGame = "https://play.google.com/store/apps/details?id=com.example.carwash";

// Declare it before the Pages object that gets a pointer to its trace, so that the trace outlives
// that object.
struct PagesRig {
    Clock clock;
    Trace trace{clock};
    std::vector<nlohmann::json> events;
    std::vector<std::string> console;
    PagesRig() {
        trace.setListener([this](const nlohmann::json& e) { events.push_back(e); });
        log::setSink([this](const std::string& s) { console.push_back(s); });
    }
    ~PagesRig() { log::setSink(nullptr); }
};

// An opener program that writes its argument count and arguments to a file.
struct FakeOpener {
    fs::path dir = fs::temp_directory_path() / ("carwash_pages_" + std::to_string(::getpid()));
    fs::path program = dir / "opener";
    fs::path out = dir / "args";
    FakeOpener() {
        fs::create_directories(dir);
        fs::remove(out);
        std::ofstream s(program);
        // The shell's printf repeats its format for every argument, so one argument abc gives
        // 1|abc|. The text goes to a .part file that is then renamed, so the awaited file is
        // complete as soon as it exists.
        s << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << out.string() << ".part\" && mv \""
          << out.string() << ".part\" \"" << out.string() << "\"\n";
        // Closed before it is run: Linux refuses to execute a file that is still open for writing.
        s.close();
        fs::permissions(program, fs::perms::owner_all);
    }
    ~FakeOpener() { fs::remove_all(dir); }
    // What the opener received, waiting up to 2 s for it to run.
    std::string received(int waitMs = 2000) const {
        // Looks every 10 ms, 200 times at the default, and goes on as soon as the file appears. If
        // it never does, the stream below fails to open and the result is an empty string.
        for (int i = 0; i < waitMs / 10 && !fs::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST(Pages, ScriptedRunTracesAllowedPagesAndStartsNothing) {
    PagesRig rig;
    FakeOpener opener;
    Pages pages({kGame}, /*scripted=*/true, &rig.trace, opener.program.string());
    EXPECT_TRUE(pages.open(kGame));
    ASSERT_EQ(rig.events.size(), 1u);
    EXPECT_EQ(rig.events[0]["event"], "url.open");
    EXPECT_EQ(rig.events[0]["url"], kGame);
    // A run that passes waits out the full 100 ms here, since absence can only be shown by giving
    // a started opener time to write.
    EXPECT_EQ(opener.received(100), "");
}

TEST(Pages, OnlyListedPageAddressesAreAccepted) {
    PagesRig rig;
    // The list itself holds three entries that must still be refused, so being listed is shown not
    // to be enough.
    std::vector<std::string> allowed = {kGame, "file:///etc/passwd", "javascript:alert(1)", "https://"};
    Pages pages(allowed, true, &rig.trace);
    // The first entry differs from the listed address only in its id, and the last is that address
    // without its first letter, so a loose comparison would let one of them through.
    const char* refused[] = {"https://play.google.com/store/apps/details?id=com.other",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "https://",
                             "",
                             kGame.c_str() + 1};
    for (const char* url : refused) EXPECT_FALSE(pages.open(url)) << url;
    EXPECT_TRUE(rig.events.empty());
    // One console line for each refusal, six here.
    EXPECT_EQ(rig.console.size(), std::size(refused));
    for (const char* ok : {"http://a.example/x", "https://a.example/x", "market://details?id=x",
                           "itms-apps://itunes.apple.com/app/id1"})
        EXPECT_TRUE(Pages::hasPageScheme(ok)) << ok;
}

TEST(Pages, StartsTheOpenerWithTheAddressAsItsOnlyArgument) {
    PagesRig rig;
    FakeOpener opener;
    // Characters a shell would act on must arrive untouched.
    std::string url = "https://a.example/x?a=1&b=$(id);c=`id` d";
    Pages pages({url}, /*scripted=*/false, &rig.trace, opener.program.string());
    ASSERT_TRUE(pages.open(url));
    // The count of 1 shows that the space in the address did not split it into two arguments.
    EXPECT_EQ(opener.received(), "1|" + url + "|");
    EXPECT_EQ(rig.events.size(), 1u);
}

TEST(Pages, MissingOpenerIsAConsoleLine) {
    PagesRig rig;
    Pages pages({kGame}, false, &rig.trace, "carwash-no-such-opener");
    // The failed start must be known by the time open returns, since the result is false and the
    // console line is checked right after.
    EXPECT_FALSE(pages.open(kGame));
    ASSERT_EQ(rig.console.size(), 1u);
    EXPECT_NE(rig.console[0].find("carwash-no-such-opener"), std::string::npos);
}

TEST(PlatformSettings, ShippedFileNamesEveryPageAndTheAdAccount) {
    auto s = PlatformSettings::load(std::string(CARWASH_SOURCE_DIR) + "/assets/settings/platform.json");
    ASSERT_TRUE(s);
    for (const char* name : {"gameurl", "siblinggame1", "siblinggame2", "siblinggame3", "developer"})
        EXPECT_TRUE(Pages::hasPageScheme(s->page(name))) << name;
    // The counts would differ if a page in the shipped file did not make it into the allowed list.
    EXPECT_EQ(s->allowedPages().size(), s->pages.size());
    EXPECT_FALSE(s->adNetwork.publisherID.empty());
    EXPECT_EQ(s->adNetwork.securityToken.size(), 32u);
    EXPECT_GT(s->adNetwork.videoMs, 0);
}

TEST(PlatformSettings, BrokenFileIsAConsoleLine) {
    PagesRig rig;
    fs::path p = fs::temp_directory_path() / ("carwash_settings_" + std::to_string(::getpid()) + ".json");
    std::ofstream(p) << "{ not json";
    EXPECT_FALSE(PlatformSettings::load(p.string()));
    // A file that does not exist fails the same way and adds the second of the two console lines
    // counted below.
    EXPECT_FALSE(PlatformSettings::load(p.string() + ".missing"));
    EXPECT_EQ(rig.console.size(), 2u);
    fs::remove(p);
    // A number is accepted for publisherID and kept as text, while videoMs, absent here, keeps its
    // default.
    auto s = PlatformSettings::fromJson(
        nlohmann::json::parse(R"({"adNetwork": {"publisherID": 77, "online": false}})"));
    EXPECT_EQ(s.adNetwork.publisherID, "77");
    EXPECT_FALSE(s.adNetwork.online);
    EXPECT_EQ(s.adNetwork.videoMs, AdNetworkSettings{}.videoMs);
}

// A key of the wrong type keeps its default with one console line naming the file and the key; the other
// keys still land, and nothing throws.
TEST(PlatformSettings, WrongTypesFallBackPerKeyWithOneLineEach) {
    const AdNetworkSettings def;
    struct Case {
        const char* json;
        const char* key;  // named in the console line
    } cases[] = {
        {R"({"adNetwork": {"online": 1, "videoMs": 1234}})", "adNetwork.online"},
        {R"({"adNetwork": {"initDelayMs": "500", "videoMs": 1234}})", "adNetwork.initDelayMs"},
        {R"({"adNetwork": {"loadDelayMs": -5, "videoMs": 1234}})", "adNetwork.loadDelayMs"},
        {R"({"adNetwork": {"securityToken": [1], "videoMs": 1234}})", "adNetwork.securityToken"},
        {R"({"adNetwork": {"videoMs": null, "loadDelayMs": 1234}})", "adNetwork.videoMs"},
        {R"({"adNetwork": 5, "pages": {"gameurl": "https://x"}})", "adNetwork"},
        {R"({"pages": [1, 2], "adNetwork": {"videoMs": 1234}})", "pages"},
        {R"({"pages": {"gameurl": 7, "developer": "https://x"}})", "pages.gameurl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A new rig for each case, so the single line expected below is this case's own.
        PagesRig rig;
        fs::path p = fs::temp_directory_path() / ("carwash_settings_" + std::to_string(::getpid()) + ".json");
        std::ofstream(p) << c.json;
        std::optional<PlatformSettings> s;
        EXPECT_NO_THROW(s = PlatformSettings::load(p.string()));
        fs::remove(p);
        ASSERT_TRUE(s);
        ASSERT_EQ(rig.console.size(), 1u);
        EXPECT_NE(rig.console[0].find(p.string()), std::string::npos) << rig.console[0];
        // The key is looked for together with its quotes, so a line about "adNetwork.videoMs" does
        // not pass for one about "adNetwork".
        EXPECT_NE(rig.console[0].find(std::string("\"") + c.key + "\""), std::string::npos) << rig.console[0];
        const AdNetworkSettings& ad = s->adNetwork;
        EXPECT_EQ(ad.online, def.online);
        EXPECT_EQ(ad.initDelayMs, def.initDelayMs);
        // One set of checks serves all the cases, so both outcomes are allowed: loadDelayMs is
        // 1234 in the case with a null videoMs and the default elsewhere, including the case that
        // gives -5.
        EXPECT_TRUE(ad.loadDelayMs == def.loadDelayMs || ad.loadDelayMs == 1234);
        EXPECT_TRUE(ad.videoMs == def.videoMs || ad.videoMs == 1234);
        EXPECT_TRUE(ad.securityToken.empty());
        // The page must be set exactly when the case gives gameurl a string: filled in the case
        // where adNetwork is 5, empty where gameurl is 7 or absent.
        EXPECT_EQ(s->page("gameurl").empty(), std::string(c.json).find("\"gameurl\": \"") == std::string::npos);
    }
}

TEST(PlatformSettings, DeepNestingIsRefusedWithOneLine) {
    PagesRig rig;
    fs::path p = fs::temp_directory_path() / ("carwash_settings_" + std::to_string(::getpid()) + ".json");
    // The brackets balance, so the text is well-formed JSON and its depth is the only reason to
    // refuse it.
    std::ofstream(p) << R"({"pages": )" << std::string(100000, '[') << std::string(100000, ']') << "}";
    EXPECT_FALSE(PlatformSettings::load(p.string()));
    fs::remove(p);
    ASSERT_EQ(rig.console.size(), 1u);
    EXPECT_NE(rig.console[0].find("nested"), std::string::npos) << rig.console[0];
}

}  // namespace
}  // namespace eng
