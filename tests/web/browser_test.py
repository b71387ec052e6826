#!/usr/bin/env python3
"""The browser version end to end: builds it, serves it on 127.0.0.1, plays it in headless Chromium at a
phone's size (tap the first car, scrub foam until a star lights), stops the server, reloads from the page's
offline copy and reads the stars back; takes screenshots in landscape and portrait; measures frame times
beside the desktop build and the download size.

Usage: browser_test.py SOURCE_DIR DESKTOP_CARWASH OUT_DIR      (exit 77: skipped)"""
import gzip
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

PHONE_LONG, PHONE_SHORT = 844, 390
CONTENT_W, CONTENT_H = 480, 320
# True once the service worker controls the page and its cache holds every file the page loads.
OFFLINE_COPY = ("navigator.serviceWorker.controller ? caches.open('carwash').then(c => Promise.all("
                "['index.html', 'index.js', 'index.wasm', 'index.data'].map(f => c.match(f))))"
                ".then(r => r.every(Boolean)) : false")


def to_css(x, y, w, h):
    """Content units to page pixels: the content is letter-boxed into the middle of the page."""
    s = min(w / CONTENT_W, h / CONTENT_H)
    return (w - CONTENT_W * s) / 2 + x * s, (h - CONTENT_H * s) / 2 + y * s


class Game:
    def __init__(self, browser, w, h):
        self.b, self.w, self.h = browser, w, h

    def dump(self):
        return self.b.eval("Module.carwashDump()")

    def wait_scene(self, name, timeout=60):
        self.b.wait_for(f"typeof Module !== 'undefined' && Module.carwashDump && "
                        f"Module.carwashDump().scene === {json.dumps(name)}", timeout, f"scene {name}")

    def tap(self, x, y):
        px, py = to_css(x, y, self.w, self.h)
        self.b.touch("touchStart", px, py)
        time.sleep(0.1)
        self.b.touch("touchEnd", px, py)

    def stroke(self, points, step_s=0.02):
        """A finger down at the first point, through the others in small steps, up at the last."""
        px, py = to_css(*points[0], self.w, self.h)
        self.b.touch("touchStart", px, py)
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            for k in range(1, 9):
                px, py = to_css(x0 + (x1 - x0) * k / 8, y0 + (y1 - y0) * k / 8, self.w, self.h)
                self.b.touch("touchMove", px, py)
                time.sleep(step_s)
        self.b.touch("touchEnd", px, py)


def start_pace(browser):
    """Starts noting the page's animation frames (what the eye sees)."""
    browser.eval("window.carwashPace = []; if (!window.carwashPaceLoop) { window.carwashPaceLoop = true; "
                 "(function tick(now) { carwashPace.push(now); requestAnimationFrame(tick); })(performance.now()); }")


def pace(browser):
    """The intervals between the frames since start_pace: median, p99 and worst in ms."""
    ms = browser.eval("carwashPace.slice(1)")
    d = sorted(b - a for a, b in zip(ms, ms[1:]))
    return {"frames": len(d), "median": d[len(d) // 2], "p99": d[min(len(d) - 1, int(0.99 * len(d)))],
            "worst": d[-1]}


def desktop_frames(carwash, out):
    """The same two phases in the desktop build, in a window under Xvfb. With a frame-times file the scripted
    run draws every content frame (otherwise it shows at most 60 a wall second and only steps the rest), so
    each frame is a step, a draw and a present, as in the page; ten seconds of content give 600 of them."""
    script = os.path.join(out, "desktop.txt")
    sweep = "120 100 360 100 360 180 120 180 120 120 340 120 340 160 140 160"
    with open(script, "w") as f:
        f.write(f"9000 dump {out}/desktop-intro.json\n"
                f"19000 dump {out}/desktop-menu.json\n"
                "19100 tap 240 128\n"
                f"26500 dump {out}/desktop-enter.json\n"
                f"26600 path 10000 {' '.join([sweep] * 2)}\n"
                f"36600 dump {out}/desktop-foam.json\n36700 quit\n")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    # xvfb-run -a takes the first free display from its start number: runs started at once would race for
    # the same one, so each begins at its own.
    subprocess.run(["xvfb-run", "-n", str(100 + os.getpid() % 800), "-a", "-s", "-screen 0 1280x800x24",
                    carwash, "--script", script, "--seed", "3", "--frame-times", os.path.join(out, "desktop-frames.txt"),
                    "--window", f"{PHONE_LONG}x{PHONE_SHORT}", "--data-dir", os.path.join(out, "desktop-data")],
                   check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    frames = {k: json.load(open(os.path.join(out, f"desktop-{k}.json")))["frameMs"] for k in ("menu", "foam")}
    for k, v in frames.items():
        assert v["frames"] >= 300, f"the desktop's {k} drew only {v['frames']} frames"
    return frames


def compressed_sizes(root):
    sizes = {}
    for name in ("index.wasm", "index.data", "index.js", "index.html"):
        raw = open(os.path.join(root, name), "rb").read()
        sizes[name] = {"raw": len(raw), "gzip": len(gzip.compress(raw, 9))}
        if shutil.which("brotli"):
            br = subprocess.run(["brotli", "-c", "-q", "11"], input=raw, stdout=subprocess.PIPE, check=True).stdout
            sizes[name]["brotli"] = len(br)
    return sizes


def main():
    source, carwash, out = sys.argv[1:4]
    chromium = os.environ.get("CHROMIUM") or shutil.which("chromium")
    if not shutil.which("emcc") or not chromium:
        print("web test skipped: emscripten or chromium is not installed (cmake/web/install.sh installs them)")
        return 77
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    t0 = time.time()
    built = subprocess.run([os.path.join(source, "cmake/web/build.sh"), "-DCARWASH_WERROR=ON"], cwd=source,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if built.returncode != 0:
        # Ninja and the compilers report on standard output: show the end of it.
        print("web build failed:\n" + "\n".join(built.stdout.splitlines()[-40:]))
        return 1
    build_s = time.time() - t0
    root = os.path.join(source, "build-web")

    server = subprocess.Popen([sys.executable, os.path.join(source, "cmake/web/serve.py"), root, "0"],
                              stdout=subprocess.PIPE, text=True)
    browser = None
    try:
        url = server.stdout.readline().split()[-1] + "index.html"
        browser = cdp.Browser(chromium, PHONE_LONG, PHONE_SHORT)
        b = browser
        b.call("Runtime.enable")
        b.call("Page.enable")
        b.viewport(PHONE_LONG, PHONE_SHORT)
        b.call("Page.navigate", url=url)
        game = Game(b, PHONE_LONG, PHONE_SHORT)
        game.wait_scene("mainmenu", 120)
        time.sleep(3)  # the menu's cars roll in
        assert b.eval("document.getElementById('canvas').width") == PHONE_LONG, "the canvas does not fill the page"
        b.screenshot(os.path.join(out, "menu-landscape.png"))
        game.dump()  # starts the menu's frame times afresh
        start_pace(b)
        time.sleep(2)
        menu_pace = pace(b)
        menu_frames = game.dump()["frameMs"]

        # The browser holds the sound until a gesture: the game got here without it, and the first tap starts it.
        audio = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
        assert b.eval(audio) == "suspended", b.eval(audio)
        game.tap(240, 128)
        b.wait_for(audio + " === 'running'", 10, "the sound to start at the first tap")
        game.wait_scene("levels.level1", 30)
        game.dump()
        strokes = [[(120, 100), (360, 100), (360, 180), (120, 180)], [(120, 120), (340, 120), (340, 160), (140, 160)],
                   [(200, 140), (300, 140), (300, 110), (180, 110)], [(180, 170), (320, 170), (250, 130), (150, 150)]]
        deadline = time.time() + 90
        level = game.dump()["level"]
        n = 0
        while level["activestars"][0] < 1:
            assert time.time() < deadline, f"no star lit after {n} strokes: {level['activestars']}"
            game.stroke(strokes[n % len(strokes)])
            n += 1
            level = game.dump()["level"]
        # Frame times while the sponge goes on foaming.
        start_pace(b)
        for stroke in strokes[:2]:
            game.stroke(stroke)
        foam_pace = pace(b)
        foam_frames = game.dump()["frameMs"]
        b.screenshot(os.path.join(out, "foam-landscape.png"))
        b.viewport(PHONE_SHORT, PHONE_LONG)
        time.sleep(1)
        assert b.eval("document.getElementById('canvas').height") == PHONE_LONG, "the canvas did not follow the turn"
        b.screenshot(os.path.join(out, "foam-portrait.png"))
        d = game.dump()
        stars = d["level"]["total"]  # the count at the top right
        assert stars >= 1 and int(d["starfile"]) == stars, (stars, d["starfile"])

        # Every write reaches IndexedDB, and the page's files are in its offline copy since the first load:
        # with the server gone, a reload still starts the game and reads the stars back.
        b.wait_for("Module.carwashStorageIdle()", 10, "the star file in the browser's storage")
        b.wait_for(OFFLINE_COPY, 60, "the page's files in its offline copy", await_promise=True)
        server.terminate()
        server.wait()
        b.call("Page.reload")
        game.wait_scene("mainmenu", 120)
        time.sleep(3)
        after = game.dump()
        assert int(after["starfile"] or -1) == stars and after["state"]["starcounter"] == stars, \
            (stars, after["starfile"], after["state"]["starcounter"])
        b.screenshot(os.path.join(out, "menu-portrait.png"))
    finally:
        if browser:
            browser.close()
        server.terminate()
        server.wait()

    report = {"build_s": round(build_s, 1), "strokes": n, "stars": stars,
              "web": {"menu": {"work": menu_frames, "pace": menu_pace}, "foam": {"work": foam_frames, "pace": foam_pace}},
              "desktop": desktop_frames(carwash, out), "download": compressed_sizes(root)}
    with open(os.path.join(out, "report.json"), "w") as f:
        json.dump(report, f, indent=1)
    print(json.dumps(report))
    return 0


if __name__ == "__main__":
    sys.exit(main())
