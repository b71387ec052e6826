#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace eng {

// What reading a small data file found. Only a regular file is read (a FIFO, a device or a folder would
// block or never end), it is opened without blocking, and at most maxBytes are taken.
struct SmallFile {
    enum class Status { Read, Missing, Unusable };
    Status status = Status::Missing;
    std::string content;  // Read: the whole file
    std::string why;      // Missing, Unusable: for the one console line
    bool ok() const { return status == Status::Read; }
};

SmallFile readSmallFile(const std::string& path, size_t maxBytes);

}  // namespace eng
