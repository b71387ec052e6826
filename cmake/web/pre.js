// Runs inside the game's module before main.

// The documents folder (the star file) lives in the page's IndexedDB: read in before the game starts,
// written back after every write, one copy at a time.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = "/data";
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("carwash-storage");
  FS.syncfs(true, function (err) {
    if (err) console.log("carwash: the saved stars cannot be read from the browser's storage: " + err);
    removeRunDependency("carwash-storage");
  });
});

(function () {
  var syncing = false, again = false;
  Module.carwashSyncStorage = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.log("carwash: saving to the browser's storage failed: " + err);
      if (again) {
        again = false;
        Module.carwashSyncStorage();
      }
    });
  };
  // True when every write so far is in IndexedDB.
  Module.carwashStorageIdle = function () {
    return !syncing && !again;
  };
})();

// The state dump, as the scripted runs write it.
Module.carwashDump = function () {
  var p = Module._carwash_dump();
  var s = UTF8ToString(p);
  Module._free(p);
  return JSON.parse(s);
};
