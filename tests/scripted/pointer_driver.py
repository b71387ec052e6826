"""Writes script lines that steer the game's key-and-controller finger, frame by frame.

The game moves the finger itself from the keys held down; to aim it, this driver follows the same motion (start
speed, top speed, ramp, dead zone) on the same fixed step and holds each key for the number of frames that brings
the finger to its goal. Keys mode uses the arrows, WASD, Space and Return; pad mode the left stick, the D-pad and A.
"""

import math

FRAME_MS = 1000.0 / 60
START, TOP, RAMP_MS, DEAD_ZONE = 60.0, 900.0, 600.0, 0.2
AREA = (0.0, 0.0, 480.0, 320.0)  # the visible screen of a 3:2 window


def frame_of(ms):
    """The first frame whose content time reaches ms."""
    return max(1, math.ceil(ms / FRAME_MS - 1e-9))


def ms_of(frame):
    # A hair before the frame's time: the line is applied on that frame, never the one before.
    return f"{frame * FRAME_MS - 0.001:.3f}"


def travel(frames, scale=1.0):
    """Distance a direction held for `frames` frames covers from a standstill, at `scale` of full speed."""
    d, held = 0.0, 0.0
    for _ in range(frames):
        held += FRAME_MS
        ramp = min(1.0, held / RAMP_MS)
        d += scale * (START + (TOP - START) * ramp * ramp) * FRAME_MS / 1000.0
    return d


def frames_for(dist, scale=1.0):
    """The most frames whose travel stays within dist."""
    n = 0
    while travel(n + 1, scale) <= dist + 1e-6:
        n += 1
    return n


class Driver:
    def __init__(self, pad=False):
        self.pad = pad
        self.f = 1
        self.x, self.y = 240.0, 160.0
        self.visible = False
        self.down = False
        self.lines = []

    # ---- time ----
    def line(self, text, frame=None):
        self.lines.append(f"{ms_of(self.f if frame is None else frame)} {text}")

    def wait(self, ms):
        self.f += max(0, round(ms / FRAME_MS))

    def until(self, ms):
        self.f = max(self.f, frame_of(ms))

    def now_ms(self):
        return self.f * FRAME_MS

    # ---- buttons ----
    def _button(self, name, phase, frame=None):
        self.line(f"{'pad' if self.pad else 'key'} {name} {phase}", frame)

    def _press_name(self):
        return "a" if self.pad else "space"

    def show(self):
        """The first press only brings the finger into view."""
        if self.visible:
            return
        self._button(self._press_name(), "down")
        self._button(self._press_name(), "up", self.f + 2)
        self.f += 3
        self.visible = True

    def press(self):
        self.show()
        self._button(self._press_name() if self.pad else "return", "down")
        self.f += 1
        self.down = True

    def release(self):
        self._button(self._press_name() if self.pad else "return", "up")
        self.f += 1
        self.down = False

    def tap(self, x=None, y=None):
        if x is not None:
            self.goto(x, y)
        self.press()
        self.wait(50)
        self.release()

    # ---- motion ----
    def _keys_for(self, dx, dy):
        if self.pad:
            return [n for n, on in (("dpright", dx > 0), ("dpleft", dx < 0), ("dpdown", dy > 0), ("dpup", dy < 0)) if on]
        # Arrows across, WASD up and down: both steer the finger.
        return [n for n, on in (("right", dx > 0), ("left", dx < 0), ("s", dy > 0), ("w", dy < 0)) if on]

    def _step(self, hx, hy, frames, scale=1.0):
        held = 0.0
        for _ in range(frames):
            held += FRAME_MS
            ramp = min(1.0, held / RAMP_MS)
            step = scale * (START + (TOP - START) * ramp * ramp) * FRAME_MS / 1000.0
            self.x = min(max(self.x + hx * step, AREA[0]), AREA[2])
            self.y = min(max(self.y + hy * step, AREA[1]), AREA[3])

    def hold(self, dx, dy, frames):
        """Holds the direction keys (or D-pad) of (dx, dy), each -1, 0 or 1, for `frames` frames."""
        if frames <= 0:
            return
        self.visible = True
        names = self._keys_for(dx, dy)
        for n in names:
            self._button(n, "down")
        for n in names:
            self._button(n, "up", self.f + frames)
        norm = math.hypot(dx, dy)
        self._step(dx / norm, dy / norm, frames)
        self.f += frames

    def stick(self, sx, sy, frames):
        """Tilts the left stick for `frames` frames, then lets it spring back for one."""
        assert self.pad
        self.visible = True
        # A frame at rest first: the stick's pace starts slow again, as the game's does after a standstill.
        self.f += 1
        sx, sy = round(sx, 3), round(sy, 3)
        self.line(f"pad stick {sx:.3f} {sy:.3f}")
        self.line("pad stick 0 0", self.f + frames)
        m = min(1.0, math.hypot(sx, sy))
        k = (m - DEAD_ZONE) / (1 - DEAD_ZONE) / math.hypot(sx, sy) if m > DEAD_ZONE else 0
        self._step(sx * k, sy * k, frames)
        self.f += frames + 1

    def _axis(self, dist, along, speed=None):
        """Moves dist along one axis (along = (1,0) or (0,1)); at most `speed` units a second if given."""
        sign = 1 if dist > 0 else -1
        rem = abs(dist)
        dx, dy = along[0] * sign, along[1] * sign
        if speed and self.pad:
            # A part tilt of the stick: a steady pace.
            k = min(1.0, speed / TOP)
            m = DEAD_ZONE + (1 - DEAD_ZONE) * k
            n = frames_for(rem, k)
            if n:
                before = (self.x, self.y)
                self.stick(dx * m, dy * m, n)
                rem -= math.hypot(self.x - before[0], self.y - before[1])
        elif speed:
            # Short pulses keep the finger near the pace: each starts slow again.
            n = 1
            while travel(n + 1) / (n + 1) * 60 <= speed:
                n += 1
            while rem >= travel(n):
                self.hold(dx, dy, n)
                rem -= travel(n)
        elif self.pad and rem > 40:
            n = frames_for(rem)
            self.stick(dx, dy, n)
            rem -= travel(n)
        # Fine steps to the goal: the shortest tap moves about one unit.
        while rem >= travel(1) * 0.75:
            n = max(1, frames_for(rem))
            self.hold(dx, dy, n)
            rem -= travel(n)

    def goto(self, x, y, speed=None):
        self.show()
        if abs(x - self.x) >= 0.75:
            self._axis(x - self.x, (1, 0), speed)
        if abs(y - self.y) >= 0.75:
            self._axis(y - self.y, (0, 1), speed)

    def polyline(self, pts, speed):
        for x, y in pts:
            self.goto(x, y, speed)

    def drag(self, pts, speed):
        """Down at the first point, along the others at `speed`, up at the last."""
        self.goto(*pts[0])
        self.press()
        self.polyline(pts[1:], speed)
        self.release()

    def scrub(self, pts, speed, min_ms):
        """Down at the first point, round the closed loop pts at `speed` until min_ms have gone by, up."""
        self.goto(*pts[0])
        self.press()
        start = self.f
        while (self.f - start) * FRAME_MS < min_ms:
            self.polyline(pts[1:] + pts[:1], speed)
        self.release()

    def text(self):
        # In time order (the runner reads lines in file order); lines of one frame keep theirs.
        lines = sorted(self.lines, key=lambda l: float(l.split()[0]))
        return "\n".join(lines) + "\n"
