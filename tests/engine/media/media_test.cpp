#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <SDL_image.h>
#include <png.h>

#include "engine/core/log.h"
#include "engine/media/image_file.h"
#include "engine/media/media.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// Appends the same four bytes w * h times, so channel c of pixel i sits at rgba[i * 4 + c]. A 3 x
// 2 picture is 24 bytes. The tests below index into the buffer on this layout.
Pixels solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    Pixels p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, a});
    return p;
}

// Two asset folders: "user" (an --assets folder) before "built" (the build's assets).
class MediaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("media_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name depends only on the seed and the test name, so a repeated run can meet
        // what an aborted one left behind. Old files would change which picture a lookup finds.
        fs::remove_all(root);
        fs::create_directories(root / "user/images");
        fs::create_directories(root / "built/images");
        log::setSink([this](const std::string& l) { console.push_back(l); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed; a later log line would otherwise be pushed into a dead vector.
        log::setSink({});
        fs::remove_all(root);
    }
    // rel starts at root, so it names the folder too, as in "user/images/a.png". The ASSERT leaves
    // only put() itself: the test is marked as failed but runs on.
    void put(const std::string& rel, const Pixels& p) { ASSERT_TRUE(writePng(p, (root / rel).string())); }
    AssetPaths paths() const { return AssetPaths({(root / "user").string(), (root / "built").string()}); }

    fs::path root;
    // One entry for each line logged, so tests can count reports as well as search them.
    std::vector<std::string> console;
};

}  // namespace

TEST_F(MediaFixture, PngRoundTripKeepsEveryChannel) {
    Pixels p = solid(3, 2, 10, 20, 30, 255);
    // Byte 19 is the alpha of pixel 4, which is column 1 of row 1 in a picture 3 wide.
    p.rgba[4 * 4 + 3] = 128;  // one half-transparent pixel
    put("built/images/a.png", p);
    auto back = decodeImageFile((root / "built/images/a.png").string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    // Comparing the whole buffer also shows that decoding to Pixels does not premultiply: the
    // half-transparent pixel must come back as 10, 20, 30 and not as about 5, 10, 15.
    EXPECT_EQ(back->rgba, p.rgba);
}

// Every kind of PNG comes out as straight RGBA, whatever its file stores; a file cut short gives the reason.
TEST_F(MediaFixture, PngsOfEveryColourTypeDecodeToRgba) {
    // Two pixels: what the file stores for each, and the RGBA it must give.
    struct Case {
        const char* what;
        png_uint_32 format;
        std::vector<uint8_t> stored, colormap, rgba;
    };
    const Case cases[] = {
        {"grey", PNG_FORMAT_GRAY, {0, 200}, {}, {0, 0, 0, 255, 200, 200, 200, 255}},
        {"grey and alpha", PNG_FORMAT_GA, {90, 0, 255, 128}, {}, {90, 90, 90, 0, 255, 255, 255, 128}},
        {"colour", PNG_FORMAT_RGB, {1, 2, 3, 250, 120, 7}, {}, {1, 2, 3, 255, 250, 120, 7, 255}},
        {"palette with alpha", PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP, {1, 0},
         {10, 20, 30, 255, 200, 100, 50, 64}, {200, 100, 50, 64, 10, 20, 30, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 2;
        image.height = 1;
        image.format = c.format;
        image.colormap_entries = png_uint_32(c.colormap.size() / 4);
        const std::string path = (root / "built/images/kind.png").string();
        ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, c.stored.data(), 0,
                                            c.colormap.empty() ? nullptr : c.colormap.data()))
            << image.message;
        std::string error;
        auto px = decodeImageFile(path, &error);
        ASSERT_TRUE(px) << error;
        EXPECT_EQ(px->width, 2);
        EXPECT_EQ(px->height, 1);
        EXPECT_EQ(px->rgba, c.rgba);
    }
    put("built/images/whole.png", solid(64, 64, 1, 2, 3));
    std::string bytes;
    {
        std::ifstream in(root / "built/images/whole.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(root / "built/images/cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::string error;
    EXPECT_FALSE(decodeImageFile((root / "built/images/cut.png").string(), &error));
    EXPECT_FALSE(error.empty());
}

// A JPEG has no alpha: it comes out opaque.
TEST_F(MediaFixture, JpegDecodesOpaque) {
    Pixels j = solid(8, 8, 90, 10, 200);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(j.rgba.data(), 8, 8, 32, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surf);
    ASSERT_EQ(IMG_SaveJPG(surf, (root / "built/images/photo.jpg").string().c_str(), 95), 0);
    SDL_FreeSurface(surf);
    auto px = decodeImageFile((root / "built/images/photo.jpg").string());
    ASSERT_TRUE(px);
    ASSERT_EQ(px->rgba.size(), 8u * 8 * 4);
    for (size_t i = 0; i < px->rgba.size(); i += 4) {
        EXPECT_NEAR(px->rgba[i], 90, 6);
        EXPECT_NEAR(px->rgba[i + 2], 200, 6);
        EXPECT_EQ(px->rgba[i + 3], 255);
    }
}

TEST_F(MediaFixture, AssetsFolderIsSearchedFirst) {
    put("user/images/car.png", solid(4, 4, 255, 0, 0));
    put("built/images/car.png", solid(4, 4, 0, 0, 255));
    // Exists in the second folder only, so finding it proves that the search goes on when the
    // first folder has no such file.
    put("built/images/only.png", solid(4, 4, 0, 255, 0));
    Media m(paths());
    EXPECT_EQ(m.pixels("images/car.png")->redAt(0, 0), 255);
    EXPECT_EQ(m.pixels("images/only.png")->rgba[1], 255);
}

TEST_F(MediaFixture, DoubleResolutionChosenFromScaleOneAndAHalf) {
    put("built/images/b.png", solid(10, 6, 0, 0, 0));
    put("built/images/b@2x.png", solid(20, 12, 0, 0, 0));
    put("built/images/single.png", solid(5, 5, 0, 0, 0));
    EXPECT_EQ(AssetPaths::doubled("images/b.png"), "images/b@2x.png");
    // The dot belongs to the folder name, so there is no extension to keep and the suffix goes to
    // the very end.
    EXPECT_EQ(AssetPaths::doubled("dir.x/name"), "dir.x/name@2x");

    struct Case {
        float scale;
        int expectWidth;
    };
    // 1.49 and 1.5 sit on either side of the switch. Each case gets a new Media, so pixels cached
    // at one scale cannot answer for the next.
    for (Case c : {Case{1.0f, 10}, Case{1.49f, 10}, Case{1.5f, 20}, Case{2.0f, 20}}) {
        Media m(paths());
        m.setContentScale(c.scale);
        EXPECT_EQ(m.pixels("images/b.png")->width, c.expectWidth) << "scale " << c.scale;
        // Content size is the base file's, whichever file is drawn.
        ASSERT_TRUE(m.contentSize("images/b.png"));
        EXPECT_EQ(m.contentSize("images/b.png")->x, 10);
        EXPECT_EQ(m.contentSize("images/b.png")->y, 6);
        // No "@2x" file: the base one serves.
        EXPECT_EQ(m.pixels("images/single.png")->width, 5);
    }
}

TEST_F(MediaFixture, ChangingScaleDropsPixelsOfTheOtherResolution) {
    put("built/images/b.png", solid(10, 6, 0, 0, 0));
    put("built/images/b@2x.png", solid(20, 12, 0, 0, 0));
    Media m(paths());
    EXPECT_EQ(m.pixels("images/b.png")->width, 10);
    // The name asked for stays the same, so a cached 10-wide picture would simply be returned
    // again if the change of scale left it in place.
    m.setContentScale(2);
    EXPECT_EQ(m.pixels("images/b.png")->width, 20);
}

TEST_F(MediaFixture, SizesComeFromTheFileHeaderWithoutDecoding) {
    put("built/images/b.png", solid(10, 6, 0, 0, 0));
    put("built/images/b@2x.png", solid(20, 12, 0, 0, 0));
    Pixels j = solid(7, 5, 90, 10, 200);
    // The surface borrows the bytes of j instead of copying them, so j must outlive it. 28 is the
    // length of a row: 7 pixels of 4 bytes.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(j.rgba.data(), 7, 5, 32, 28, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surf);
    ASSERT_EQ(IMG_SaveJPG(surf, (root / "built/images/photo.jpg").string().c_str(), 90), 0);
    SDL_FreeSurface(surf);
    for (float scale : {1.0f, 2.0f}) {
        Media m(paths());
        m.setContentScale(scale);
        ASSERT_TRUE(m.contentSize("images/b.png"));
        EXPECT_EQ(m.contentSize("images/b.png")->x, 10);
        EXPECT_EQ(m.contentSize("images/b.png")->y, 6);
        ASSERT_TRUE(m.contentSize("images/photo.jpg"));
        EXPECT_EQ(m.contentSize("images/photo.jpg")->x, 7);
        EXPECT_EQ(m.contentSize("images/photo.jpg")->y, 5);
        // Pictures decoded through pixels() would be counted here, so zero shows that the sizes
        // were found without filling the cache.
        EXPECT_EQ(m.cachedCount(), 0u) << "nothing decoded at scale " << scale;
    }
    const std::pair<int, int> photo{7, 5};
    EXPECT_EQ(imageFileSize((root / "built/images/photo.jpg").string()), photo);
    // Not an image, or cut off inside its header: no size, and the media layer reports it missing.
    { std::ofstream(root / "built/images/text.png") << "not a png at all, but long enough"; }
    { std::ofstream(root / "built/images/cut.png", std::ios::binary) << "\x89PNG\r\n\x1a\n\0\0"; }
    EXPECT_FALSE(imageFileSize((root / "built/images/text.png").string()));
    EXPECT_FALSE(imageFileSize((root / "built/images/cut.png").string()));
    Media m(paths());
    EXPECT_FALSE(m.contentSize("images/cut.png"));
}

TEST_F(MediaFixture, MissingImageReportedOnceByName) {
    Media m(paths());
    EXPECT_FALSE(m.pixels("images/nothere.png"));
    EXPECT_FALSE(m.contentSize("images/nothere.png"));
    EXPECT_FALSE(m.pixels("images/nothere.png"));
    // Three requests through two methods leave one line, so pixels() and contentSize() must share
    // their record of what was already reported.
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].find("images/nothere.png"), std::string::npos);
}

TEST_F(MediaFixture, BrokenFileIsReportedNotFatal) {
    fs::create_directories(root / "built/images");
    { std::ofstream(root / "built/images/bad.png") << "not a png"; }
    Media m(paths());
    // The file is there, so the lookup succeeds and it is the decoding that fails. The caller gets
    // a null picture, as for a missing file.
    EXPECT_FALSE(m.pixels("images/bad.png"));
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].find("bad.png"), std::string::npos);
}

TEST_F(MediaFixture, ReleaseDropsCachedPixels) {
    put("built/images/a.png", solid(2, 2, 1, 2, 3));
    put("built/images/b.png", solid(2, 2, 1, 2, 3));
    Media m(paths());
    // Held to the end of the test: while the first picture is alive, a newly decoded one cannot be
    // given the same address, which keeps the pointer comparison below meaningful.
    auto a = m.pixels("images/a.png");
    m.pixels("images/b.png");
    EXPECT_EQ(m.cachedCount(), 2u);
    m.release({"images/a.png"});
    EXPECT_EQ(m.cachedCount(), 1u);
    EXPECT_NE(m.pixels("images/a.png").get(), a.get());  // decoded again
    // Decoding a.png again brought the count back to 2; without a list of names, release() empties
    // the whole cache.
    m.release();
    EXPECT_EQ(m.cachedCount(), 0u);
}

// Texture pixels: premultiplied, opaque marked, decoded ahead when prefetched, and never kept by Media
// (the texture holds the picture; a kept copy would double what every image costs in memory).
TEST_F(MediaFixture, TexturePixelsArePremultipliedHandedOverAndNotKept) {
    Pixels half = solid(2, 1, 200, 100, 50, 128);
    half.rgba[7] = 255;  // the second pixel opaque
    put("built/images/half.png", half);
    put("built/images/full.png", solid(3, 3, 9, 8, 7));
    fs::create_directories(root / "built/images");
    { std::ofstream(root / "built/images/bad.png") << "not a png"; }
    // Both routes face the same expectations: a prefetch may change when a picture is decoded, but
    // not its pixels, its flags or the lines logged.
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "prefetched" : "asked for directly");
        // The new Media below knows nothing of earlier reports and logs both failures again, so
        // the lines of the previous pass must not be counted with them.
        console.clear();
        Media m(paths());
        if (ahead)
            for (const char* n : {"images/half.png", "images/full.png"}) m.prefetch(n);
        auto px = m.texturePixels("images/half.png");
        ASSERT_TRUE(px);
        EXPECT_TRUE(px->premultiplied);
        // A single pixel with alpha below 255 is enough to make the whole picture count as not
        // opaque.
        EXPECT_FALSE(px->opaque);
        // Each colour is multiplied by alpha / 255: 200 * 128 / 255 is 100.4 and becomes 100, 100
        // becomes 50 and 50 becomes 25. Alpha itself stays, and the pixel with alpha 255 is
        // unchanged.
        EXPECT_EQ(std::vector<uint8_t>(px->rgba.begin(), px->rgba.begin() + 8),
                  (std::vector<uint8_t>{100, 50, 25, 128, 200, 100, 50, 255}));
        EXPECT_EQ(px.use_count(), 1);  // nobody else holds them
        auto full = m.texturePixels("images/full.png");
        ASSERT_TRUE(full);
        EXPECT_TRUE(full->opaque);
        EXPECT_EQ(m.cachedCount(), 0u);
        // In the direct pass nothing was prefetched at all and the answer is still true: a name
        // with no open request counts as done, so a caller waiting on it does not wait forever.
        EXPECT_TRUE(m.prefetchDone("images/half.png"));  // taken: nothing left to wait for
        EXPECT_NE(m.texturePixels("images/half.png").get(), px.get());  // a second texture decodes again

        if (ahead)
            for (const char* n : {"images/bad.png", "images/gone.png"}) m.prefetch(n);
        EXPECT_FALSE(m.texturePixels("images/bad.png"));
        EXPECT_FALSE(m.texturePixels("images/gone.png"));
        EXPECT_FALSE(m.texturePixels("images/gone.png"));
        ASSERT_EQ(console.size(), 2u) << "one line each for the broken and the missing file";
        // The two lines are searched as one text, so the test does not depend on which failure was
        // logged first.
        EXPECT_NE((console[0] + console[1]).find("bad.png"), std::string::npos);
        EXPECT_NE((console[0] + console[1]).find("gone.png"), std::string::npos);
    }
}

TEST_F(MediaFixture, PrefetchedPixelsAreDecodedInTheBackgroundAndCanBeCancelled) {
    put("built/images/a.png", solid(64, 64, 1, 2, 3));
    put("built/images/b.png", solid(64, 64, 4, 5, 6));
    Media m(paths());
    m.prefetch("images/a.png");
    m.prefetch("images/b.png");
    // The loader may not have started b, may be busy with it or may have finished it. The request
    // for b further down must give the right picture in each case.
    m.cancelPrefetch("images/b.png");
    // prefetchDone() is polled for at most 2000 rounds of a millisecond or more, so a stuck loader
    // fails the test instead of hanging it.
    for (int i = 0; i < 2000 && !m.prefetchDone("images/a.png"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(m.prefetchDone("images/a.png")) << "the loader thread never finished a 64x64 PNG";
    // A finished prefetch waits to be taken outside the cache that cachedCount() counts.
    EXPECT_EQ(m.cachedCount(), 0u);
    auto b = m.texturePixels("images/b.png");  // cancelled: decoded here and now, same picture
    ASSERT_TRUE(b);
    EXPECT_EQ(b->rgba[0], 4);
    // The content scale changes which file serves a name: a prefetch of the other resolution goes.
    put("built/images/a@2x.png", solid(128, 128, 7, 7, 7));
    // The scale is still 1, so this asks for the 64-wide file. If its result survived the change
    // of scale, the width below would be 64.
    m.prefetch("images/a.png");
    m.setContentScale(2);
    auto a = m.texturePixels("images/a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width, 128);
}

// Pixels read on the CPU (hit masks) can be asked for ahead: they come as a direct read gives them (straight
// alpha), are kept like one, and a release or a change of resolution before they are taken loses nothing.
TEST_F(MediaFixture, PixelsAskedForAheadComeAsADirectReadGivesThem) {
    put("built/images/mask.png", solid(2, 1, 200, 100, 50, 128));
    put("built/images/mask@2x.png", solid(4, 2, 10, 20, 30, 128));
    struct Case {
        const char* what;
        bool release, doubled;
        int width;
        uint8_t red;
    };
    const Case cases[] = {
        {"taken after its decode", false, false, 2, 200},
        {"released before it was taken", true, false, 2, 200},
        {"the screen went to double resolution meanwhile", false, true, 4, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Media m(paths());
        m.prefetchPixels("images/mask.png");
        if (c.release) m.release();
        if (c.doubled) m.setContentScale(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        auto px = m.pixels("images/mask.png");
        ASSERT_TRUE(px);
        EXPECT_FALSE(px->premultiplied);
        EXPECT_EQ(px->width, c.width);
        EXPECT_EQ(px->rgba[0], c.red);
        EXPECT_EQ(px->rgba[3], 128);
        EXPECT_EQ(m.cachedCount(), 1u);
        EXPECT_EQ(m.pixels("images/mask.png").get(), px.get()) << "kept, as a direct read is";
    }
    EXPECT_TRUE(console.empty());
}

// A scene asks for all its pictures at once: the loader decodes only while few results wait to be taken or
// are under way, and every one still comes out whole, in the background or when taken.
TEST_F(MediaFixture, LoaderStaysALittleAheadOfWhatIsTaken) {
    const int n = 10;
    auto key = [](int i) { return "images/p" + std::to_string(i) + ".png"; };
    for (int i = 0; i < n; ++i) put("built/" + key(i), solid(64, 64, uint8_t(i), 0, 0));
    auto settle = [&](ImageLoader& l, int want) {
        int done = 0;
        for (int t = 0; t < 3000; ++t) {
            done = 0;
            for (int i = 0; i < n; ++i) done += l.done(key(i));
            if (done >= want) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // time for decodes it should not start
        done = 0;
        for (int i = 0; i < n; ++i) done += l.done(key(i));
        return done;
    };
    const size_t one = 64 * 64 * 4;
    for (size_t cap : {size_t(1), 3 * one, ImageLoader::kReadyCapBytes}) {
        SCOPED_TRACE("cap " + std::to_string(cap));
        ImageLoader loader(cap);
        for (int i = 0; i < n; ++i) loader.request(key(i), (root / "built" / key(i)).string());
        const int done = settle(loader, 1);
        // A decode starts only while what waits and what is under way stay below the cap: the last one
        // started may end past it, no other.
        const int ahead = int((cap + one - 1) / one);
        EXPECT_GE(done, std::min(n, ahead));
        EXPECT_LE(done, std::min(n, ahead));
        EXPECT_EQ(loader.readyBytes(), size_t(done) * one);
        // Taking a decoded one makes room for the next; a cancelled one no longer counts either: the loader
        // fills up to its cap again from what is still asked for.
        std::vector<int> order;
        for (int i = 0; i < n; ++i)
            if (loader.done(key(i))) order.insert(order.begin(), i);
        for (int i = 0; i < n; ++i)
            if (!loader.done(key(i))) order.push_back(i);
        const int taken = order[0], cancelled = order[1];
        loader.take(key(taken));
        loader.cancel(key(cancelled));
        const int refill = std::min(n - 2, ahead);
        EXPECT_GE(settle(loader, refill), refill);
        for (int i = 0; i < n; ++i) {
            if (i == taken || i == cancelled) continue;
            auto r = loader.take(key(i));
            ASSERT_TRUE(r.requested && r.pixels) << key(i);
            EXPECT_EQ(r.pixels->rgba[0], i);
        }
        EXPECT_EQ(loader.readyBytes(), 0u);
    }
}

TEST(MagentaStandIn, IsOpaqueMagenta) {
    auto p = magentaStandIn(4, 3);
    EXPECT_EQ(p->width, 4);
    for (size_t i = 0; i < p->rgba.size(); i += 4) {
        EXPECT_EQ(p->rgba[i], 255);
        EXPECT_EQ(p->rgba[i + 1], 0);
        EXPECT_EQ(p->rgba[i + 2], 255);
        EXPECT_EQ(p->rgba[i + 3], 255);
    }
}

// Names come from data files: they reach files under the asset folders only, never beside or above them.
TEST_F(MediaFixture, NamesStayUnderTheAssetFolders) {
    put("user/images/in.png", solid(2, 2, 0, 0, 0));
    // The file really exists, so a name that fails to reach it was refused and not just missing.
    put("outside.png", solid(2, 2, 0, 0, 0));  // beside the folders
    const std::string absolute = (root / "outside.png").string();
    const struct {
        std::string name;
        bool found;
    } cases[] = {{"images/in.png", true},       {"./images/in.png", true},      {"../outside.png", false},
                 {"images/../../outside.png", false}, {absolute, false},          {"/etc/hostname", false},
                 {"", false},                    {"images/..", false}};
    // From the user folder both "../outside.png" and "images/../../outside.png" lead to the
    // existing file in root. "images/.." stays inside but ends at a folder, which is not a file to
    // load.
    const AssetPaths p = paths();
    for (const auto& c : cases) EXPECT_EQ(p.find(c.name).has_value(), c.found) << c.name;
    Media m(p);
    EXPECT_EQ(m.pixels("../outside.png"), nullptr);
}
