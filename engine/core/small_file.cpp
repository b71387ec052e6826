#include "engine/core/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {

SmallFile readSmallFile(const std::string& path, size_t maxBytes) {
    SmallFile r;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        r.status = err == ENOENT || err == ENOTDIR ? SmallFile::Status::Missing : SmallFile::Status::Unusable;
        r.why = std::strerror(err);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        r.status = SmallFile::Status::Unusable;
        r.why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        return r;
    }
    // The size is checked again while reading: the file may grow under us.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        r.status = SmallFile::Status::Unusable;
        r.why = "larger than " + std::to_string(maxBytes) + " bytes";
        return r;
    }
    // Room for the size fstat told and one byte more to see growth; a file that grows is read on up to one
    // byte past the cap. (A buffer of the cap itself costs milliseconds of zeroed pages for every file.)
    std::string out(std::min(static_cast<size_t>(st.st_size), maxBytes) + 1, '\0');
    size_t have = 0;
    for (;;) {
        if (have == out.size()) {
            if (have > maxBytes) break;
            out.resize(std::min(maxBytes + 1, 2 * out.size()));
        }
        ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.status = SmallFile::Status::Unusable;
            r.why = std::strerror(errno);
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        have += size_t(n);
    }
    ::close(fd);
    if (have > maxBytes) {
        r.status = SmallFile::Status::Unusable;
        r.why = "larger than " + std::to_string(maxBytes) + " bytes";
        return r;
    }
    out.resize(have);
    r.status = SmallFile::Status::Read;
    r.content = std::move(out);
    return r;
}

}  // namespace eng
