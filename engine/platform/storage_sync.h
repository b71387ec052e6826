#pragma once

namespace eng {

// Makes the files written so far outlive the program. On the desktop fsync already did; in the browser the
// file system lives in memory and is copied to the page's persistent storage (a reload or a closed tab keeps
// what was written before it).
void syncStorage();

}  // namespace eng
