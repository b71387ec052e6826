/*
 * Keeps small files in one folder, with names turned into paths by a plain join. Reads go through
 * a size-capped reader, while a write runs a fixed sequence: folder, fresh temporary file, data,
 * fsync, rename, fsync of the folder, storage sync. That order is what makes the replacement whole
 * and durable, so steps must not be swapped. Failures up to the rename share one flag that keeps
 * the console to a single line per streak, and a completed write clears it.
 */
#include "engine/platform/documents.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/storage_sync.h"

namespace eng {
namespace fs = std::filesystem;

std::string Documents::defaultDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return (fs::path(xdg) / "carwash").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / "carwash").string();
}

Documents::Documents(std::string dir, Trace* trace)
    : dir_(dir.empty() ? defaultDir() : std::move(dir)), trace_(trace) {
    ensureDir();
}

bool Documents::ensureDir() {
    std::error_code ec;
    if (fs::is_directory(dir_, ec)) return true;
    fs::create_directories(dir_, ec);
    if (ec || !fs::is_directory(dir_)) {
        fail("the documents folder " + dir_ + " cannot be created: " + (ec ? ec.message() : "not a folder"));
        return false;
    }
    return true;
}

// Logs only when failing_ is still false, then sets it. Since the constructor's folder check also
// comes through here, a folder that failed at startup silences the write failures that follow,
// until a write completes.
void Documents::fail(const std::string& what) {
    if (!failing_) log::line("Documents: " + what);
    failing_ = true;
}

std::string Documents::pathOf(const std::string& name) const {
    return (fs::path(dir_) / name).string();
}

SmallFile Documents::readFile(const std::string& name, size_t maxBytes) const {
    return readSmallFile(pathOf(name), maxBytes);
}

std::optional<std::string> Documents::read(const std::string& name, size_t maxBytes) const {
    SmallFile f = readFile(name, maxBytes);
    if (!f.ok()) return std::nullopt;
    return std::move(f.content);
}

// The suffix goes on the end of the full path, so both names are in the same folder and rename
// stays on one file system. The reason goes to the caller through why, without touching failing_.
bool Documents::keepAside(const std::string& name, const std::string& suffix, std::string* why) {
    const std::string path = pathOf(name);
    if (::rename(path.c_str(), (path + suffix).c_str()) == 0) return true;
    if (why) *why = std::strerror(errno);
    return false;
}

bool Documents::writeWhole(const std::string& name, const std::string& content) {
    // Checked again on each write, because the folder may have been removed, or become possible to
    // create, since construction.
    if (!ensureDir()) return false;
    std::string path = pathOf(name);
    std::string tmp = path + ".tmp";

    // A leftover temporary file (or anything planted under its name, a link included) goes first; the new
    // one must be ours alone: O_EXCL fails rather than reuse a file, O_NOFOLLOW rather than follow a link.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        fail("cannot remove the stale " + tmp + ": " + std::strerror(errno));
        return false;
    }
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    const char* p = content.data();
    size_t left = content.size();
    int err = 0;
    // write may take only part of the data, so p and left move on by what was accepted: 4096 bytes
    // with 1000 taken leaves 3096 for the next turn. An interrupted call is repeated. A return of
    // 0 sets no errno, so it is reported as a full disk instead of looping forever.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    // The data must be on disk before the rename makes it the file.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        fail("cannot write " + path + ": " + std::strerror(err));
        return false;
    }
    if (beforeRename_) beforeRename_();
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // Saved first, since the unlink below can overwrite errno.
        err = errno;
        ::unlink(tmp.c_str());
        fail("cannot replace " + path + ": " + std::strerror(err));
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the new file is already in place, so failing to open the folder doesn't turn
    // the write into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    syncStorage();
    failing_ = false;
    if (trace_) trace_->write("file.write", {{"path", name}, {"content", content}});
    return true;
}

}  // namespace eng
