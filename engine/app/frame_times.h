#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/cpu_time.h"
#include "engine/core/frame_phases.h"

namespace eng {

// Resident memory of the process in kB; 0 where it cannot be read.
int64_t residentKb();
// The resident memory that is the process's own (not file pages the kernel may drop and read again when
// memory runs short elsewhere), and the peak resident memory so far, in kB; 0 where they cannot be read.
struct Resident {
    int64_t totalKb = 0, anonKb = 0, peakKb = 0;
};
Resident resident();

// Per-frame costs written one line a frame, for benchmarks that look at distributions rather than means.
// Columns: content ms, scene, step CPU us, draw CPU us (walking the tree, batching and the GL calls), the
// part of it inside the GL calls, step+draw+present wall us, draw calls, pixels, resident kB, its anonymous
// part and the peak so far, the present's CPU us (the swap copies the frame to the window), then the CPU us
// of each frame phase inside the step and the draw (build, decode, upload, text, shader, audio, parse;
// shader compiles are inside the GL part too).
class FrameTimes {
public:
    FrameTimes() = default;
    ~FrameTimes();
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;

    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }

    struct Frame {
        double timeMs = 0;
        const std::string* scene = nullptr;
        int64_t stepCpuUs = 0, drawCpuUs = 0, glCpuUs = 0, presentCpuUs = 0, wallUs = 0;
        int64_t drawCalls = 0, pixels = 0;
        FramePhaseTimes phases{};
    };
    void record(const Frame& f);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace eng
