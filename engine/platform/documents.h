#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/small_file.h"

namespace eng {

class Trace;

// The documents folder: small files that outlive a run (the star file). Every write replaces the file
// whole through a temporary file in the same folder, flushed to disk, and a rename, so a crash leaves
// either the old file or the new one, never a torn one.
class Documents {
  public:
    // dir empty: the XDG data folder of the game. Created if missing; a folder that cannot be made gives
    // one console line, and writes keep failing quietly until one succeeds.
    explicit Documents(std::string dir = {}, Trace* trace = nullptr);

    // $XDG_DATA_HOME/carwash, else ~/.local/share/carwash.
    static std::string defaultDir();

    const std::string& dir() const { return dir_; }
    std::string pathOf(const std::string& name) const;

    // Documents are small: a bigger file, or anything but a regular file, is not read (and never blocks).
    static constexpr size_t kMaxDocumentBytes = 4096;
    SmallFile readFile(const std::string& name, size_t maxBytes = kMaxDocumentBytes) const;
    // The content, or nullopt when readFile would not give it.
    std::optional<std::string> read(const std::string& name, size_t maxBytes = kMaxDocumentBytes) const;
    // Renames the file to name + suffix (replacing an earlier one), so that a later write keeps it.
    bool keepAside(const std::string& name, const std::string& suffix, std::string* why = nullptr);
    // False on failure (the caller retries at its next write). A failure after a success, or the first
    // one, gives one console line.
    bool writeWhole(const std::string& name, const std::string& content);

    // Runs after the temporary file is complete and before the rename (tests interrupt a write here).
    void setBeforeRenameHook(std::function<void()> hook) { beforeRename_ = std::move(hook); }

  private:
    bool ensureDir();
    void fail(const std::string& what);

    std::string dir_;
    Trace* trace_;
    bool failing_ = false;
    std::function<void()> beforeRename_;
};

}  // namespace eng
