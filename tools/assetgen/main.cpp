// assetgen OUTDIR                      draw every image and make every sound of the manifest into OUTDIR
// assetgen --contact-sheet OUT.png DIR [FILTER]   one labelled PNG of every image (paths containing FILTER)
// assetgen --car-preview OUT.png DIR              the twelve cars put together from their parts
// The program's icons go to OUTDIR/icons/hicolor/ with the rest (the window shows one, the desktop installs them).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetgen/words.h"
#include "tools/assetgen/app_icon.h"
#include "tools/assetgen/audio.h"
#include "tools/assetgen/contact_sheet.h"
#include "tools/assetgen/draw.h"
#include "tools/assetgen/image_io.h"
#include "tools/assetgen/loop_seam.h"
#include "tools/assetgen/loudness.h"
#include "tools/assetgen/manifest.h"

#ifndef ASSETGEN_MANIFEST
#define ASSETGEN_MANIFEST "tools/assetgen/manifest.json"
#endif

using namespace assetgen;

namespace {

struct Job {
    // Points into the entries vector of generate(), which must not grow or be freed while jobs or
    // worker threads still use it.
    const Entry* entry;
    bool twin;    // the @2x file
    double cost;  // rough, so the slow ones start first
};

bool renderImage(const Entry& e, bool twin, const std::string& outDir, std::string& err) {
    const Painter* p = findPainter(e.path);
    if (!p) {
        err = "no painter for " + e.path;
        return false;
    }
    int pw = e.pixelW * (twin ? 2 : 1), ph = e.pixelH * (twin ? 2 : 1);
    bool mask = e.kind == "mask";
    bool jpg = e.format == "jpg";
    // Masks and JPEGs need no alpha, so they get an opaque surface and a painted background, black
    // for a mask and white for a JPEG. Other images start fully transparent.
    cairo_surface_t* s = cairo_image_surface_create(mask || jpg ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(s);
    if (mask || jpg) {
        cairo_set_source_rgb(cr, mask ? 0 : 1, mask ? 0 : 1, mask ? 0 : 1);
        cairo_paint(cr);
    }
    // Painters draw in content units and this maps them to pixels: an entry 512 wide with 512 base
    // pixels gets 1, its twin 2. One factor serves both axes, so the pixel height must keep the
    // same ratio.
    double scale = double(pw) / e.width;
    cairo_scale(cr, scale, scale);
    bool de = e.path.find("_de.") != std::string::npos;
    Ctx c{cr, double(e.width), double(e.height), scale, e, de, languageOfPath(e.path)};
    setTextFace(textFace(c.lang));
    (*p)(c);
    cairo_destroy(cr);
    std::string path = outDir + "/" + (twin ? twinPath(e.path) : e.path);
    bool ok = jpg ? writeJpeg(s, path) : writePng(s, path);
    cairo_surface_destroy(s);
    if (!ok) err = "cannot write " + path;
    return ok;
}

bool renderSound(const Entry& e, const std::string& outDir, std::string& err) {
    const SoundMaker* m = findSound(e.path);
    if (!m) {
        err = "no sound for " + e.path;
        return false;
    }
    Sound s = (*m)();
    levelTo(s, e.kind == "music" ? kMusicLoudnessDb : kEffectLoudnessDb, e.loop);
    // Turned after levelling, so the quiet point is judged on the levelled samples. Music is left
    // alone because its first bar has to stay first.
    if (e.loop && e.kind != "music") startAtQuietestPoint(s);
    std::string path = outDir + "/" + e.path;
    makeParentDirs(path);
    bool ok = e.format == "wav" ? writeWav(s, path) : writeMp3(s, path, e.loop, kDecodedPeakLimit);
    if (!ok) err = "cannot write " + path;
    return ok;
}

int generate(const std::string& manifestFile, const std::string& outDir) {
    auto t0 = std::chrono::steady_clock::now();
    std::vector<Entry> entries = loadManifest(manifestFile);
    std::vector<Job> jobs;
    for (const Entry& e : entries) {
        if (e.isSound()) {
            // Costs only rank jobs against each other: a 2 second effect counts 200000, a 512 by
            // 256 image 131072 and its twin 524288. The 1e9 puts music ahead of such jobs.
            jobs.push_back({&e, false, e.kind == "music" ? 1e9 : e.maxSeconds * 1e5});
        } else {
            double px = double(e.pixelW) * e.pixelH;
            jobs.push_back({&e, false, px});
            if (e.twin2x) jobs.push_back({&e, true, px * 4});
        }
    }
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.cost > b.cost; });
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex logMutex;
    auto worker = [&] {
        // The atomic increment hands each index to exactly one worker, and a worker stops at its
        // first index past the end. The job list is only read from here on, so it needs no lock.
        for (size_t i; (i = next++) < jobs.size();) {
            const Job& j = jobs[i];
            std::string err;
            bool ok = j.entry->isSound() ? renderSound(*j.entry, outDir, err)
                                         : renderImage(*j.entry, j.twin, outDir, err);
            // A failed file is logged and counted, then the worker goes on with the next one. The
            // lock keeps messages from different threads apart.
            if (!ok) {
                std::lock_guard<std::mutex> lock(logMutex);
                std::fprintf(stderr, "assetgen: %s\n", err.c_str());
                ++failures;
            }
        }
    };
    unsigned n = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
    // The workers must finish before the entries and jobs they refer to go out of scope, and
    // before failures decides the exit code.
    for (auto& t : threads) t.join();
    // Icons are written after the workers are done and are not part of the file count printed
    // below.
    if (std::string err; !writeAppIcons(outDir + "/icons", err)) {
        std::fprintf(stderr, "assetgen: %s\n", err.c_str());
        ++failures;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("assetgen: %zu files into %s in %.1f s on %u threads%s\n", jobs.size(), outDir.c_str(), secs, n,
                failures ? " (with failures)" : "");
    return failures ? 1 : 0;
}

}  // namespace

// Registration has to be complete before generate() starts its threads, since they look up
// painters and sounds by path.
int main(int argc, char** argv) {
    registerShellPainters();
    registerCarPainters();
    registerLevelPainters();
    registerEffectPainters();
    registerMenuPainters();
    registerSheetPainters();
    registerDragonPainters();
    registerEffectSounds();
    registerMusic();
    std::string manifest = ASSETGEN_MANIFEST;
    std::vector<std::string> args(argv + 1, argv + argc);
    // Accepted only as the first argument. It is removed with its value so that the modes below
    // count just their own arguments: "--manifest m.json out" leaves one, the output directory.
    if (args.size() >= 2 && args[0] == "--manifest") {
        manifest = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    try {
        if (args.size() >= 3 && args[0] == "--contact-sheet")
            return writeContactSheet(loadManifest(manifest), args[2], args[1], args.size() > 3 ? args[3] : "");
        if (args.size() == 3 && args[0] == "--car-preview") return writeCarPreview(args[2], args[1]);
        if (args.size() == 1 && args[0][0] != '-') return generate(manifest, args[0]);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "assetgen: %s\n", ex.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: assetgen [--manifest FILE] OUTDIR\n"
                 "       assetgen [--manifest FILE] --contact-sheet OUT.png ASSETDIR [FILTER]\n");
    // 2 means the arguments were not understood; 1 is kept for a run that failed.
    return 2;
}
