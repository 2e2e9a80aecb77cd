// The game's half of the page's script, run before the game's own code (--pre-js): the
// preference store's folder in the browser's storage, and what the page may ask of the game.
// The page's own script (web/page.js) sets Module up before this runs.

// The store's folder lives in IndexedDB: read before the game starts, written after every save
// of the store and when the page is hidden. The store's default place is
// $XDG_DATA_HOME/lanekeep/prefs.sqlite, so the folder is mounted there.
var lanekeepStore = {
  home: '/save',
  folder: '/save/lanekeep',
  mounted: false,
  syncing: false,
  again: false,
  said: false,
  // IndexedDB that never answers must not keep the game from starting.
  loadTimeoutMs: 4000,
};

// Said once a visit: the game plays on from memory.
lanekeepStore.refuse = function (why) {
  if (lanekeepStore.said) return;
  lanekeepStore.said = true;
  var text = 'this browser keeps no saves here (' + why + '); playing from memory, progress ' +
      'will not be kept';
  err('lanekeep: prefs: ' + text);
  if (Module.lanekeepNotice) Module.lanekeepNotice('Progress will not be saved: this browser ' +
      'refuses its storage (' + why + ').');
};

lanekeepStore.reason = function (e) {
  if (!e) return 'unknown';
  return String(e.name || e.message || e.errno || e).slice(0, 80);
};

lanekeepStore.load = function () {
  ENV.XDG_DATA_HOME = lanekeepStore.home;
  FS.mkdirTree(lanekeepStore.folder);
  if (typeof indexedDB === 'undefined') {
    lanekeepStore.refuse('no IndexedDB');
    return;
  }
  try {
    FS.mount(IDBFS, {}, lanekeepStore.folder);
  } catch (e) {
    lanekeepStore.refuse(lanekeepStore.reason(e));
    return;
  }
  addRunDependency('lanekeep-store');
  var done = false;
  var finish = function (e) {
    if (done) return;
    done = true;
    if (e) {
      try { FS.unmount(lanekeepStore.folder); } catch (ignored) {}
      lanekeepStore.refuse(lanekeepStore.reason(e));
    } else {
      lanekeepStore.mounted = true;
    }
    removeRunDependency('lanekeep-store');
  };
  setTimeout(function () { finish(new Error('no answer')); }, lanekeepStore.loadTimeoutMs);
  try {
    FS.syncfs(true, finish);
  } catch (e) {
    finish(e);
  }
};

// One copy at a time; saves made meanwhile go with one more when it is done.
lanekeepStore.save = function () {
  if (!lanekeepStore.mounted) return;
  if (lanekeepStore.syncing) {
    lanekeepStore.again = true;
    return;
  }
  lanekeepStore.syncing = true;
  FS.syncfs(false, function (e) {
    lanekeepStore.syncing = false;
    if (e) lanekeepStore.refuse(lanekeepStore.reason(e));
    if (lanekeepStore.again) {
      lanekeepStore.again = false;
      lanekeepStore.save();
    }
  });
};

// Text without a font of its own (the hint to turn the phone) asks for the system's DejaVu Sans,
// which a browser has no file for: the game's own copy stands in.
function lanekeepDefaultFont() {
  var dir = '/usr/share/fonts/truetype/dejavu';
  FS.mkdirTree(dir);
  FS.symlink('/assets/fonts/DejaVuSans.ttf', dir + '/DejaVuSans.ttf');
}

Module.preRun = Module.preRun || [];
if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
Module.preRun.push(lanekeepStore.load, lanekeepDefaultFont);
Module.lanekeepStoreSaved = lanekeepStore.save;

// What the page asks of the game (the page's script and its tests).
Module.lanekeep = {
  // The state dump of the run now (of the last one once it ended), as --dump writes it.
  state: function () { return UTF8ToString(Module._lk_page_state()); },
  // The recording so far when the page's arguments asked for one (--record), else ''.
  recording: function () { return UTF8ToString(Module._lk_page_recording()); },
  again: function () { Module._lk_page_again(); },
  back: function () { Module._lk_page_back(); },
  // Writes the store's folder to the browser's storage now.
  save: lanekeepStore.save,
  // The page was hidden: the game sees it at once, and the store is written.
  hidden: function () {
    Module._lk_page_frame();
    lanekeepStore.save();
  },
};
