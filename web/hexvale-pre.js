// Runs inside the game's module before it starts: the persistent data folder, its copy out to
// IndexedDB, and the audio that browsers hold back until the first touch.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // /data is IndexedDB's copy: loaded into memory before the game reads its saves.
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  Module.addRunDependency('hexvale-data');
  FS.syncfs(true, function (error) {
    if (error) console.error('hexvale: the saved data could not be loaded: ' + error);
    Module.removeRunDependency('hexvale-data');
  });
});

// One copy out at a time; writes that come in meanwhile get another copy after it.
Module.hexvaleSyncs = { started: 0, finished: 0, failed: 0, pending: false, running: false, lastMs: 0, totalMs: 0 };
Module.hexvaleSync = function () {
  const syncs = Module.hexvaleSyncs;
  if (syncs.running) { syncs.pending = true; return; }
  syncs.running = true;
  syncs.started++;
  const began = performance.now();
  FS.syncfs(false, function (error) {
    syncs.running = false;
    syncs.finished++;
    syncs.lastMs = performance.now() - began;
    syncs.totalMs += syncs.lastMs;
    if (error) { syncs.failed++; console.error('hexvale: saving to the browser storage failed: ' + error); }
    if (syncs.pending) { syncs.pending = false; Module.hexvaleSync(); }
  });
};
// True once every write has been copied out (the browser test waits for it before a reload).
Module.hexvaleSynced = function () {
  const syncs = Module.hexvaleSyncs;
  return !syncs.running && !syncs.pending;
};
addEventListener('pagehide', function () { Module.hexvaleSync(); });

// Browsers start audio suspended until the page is touched: every audio context OpenAL makes is
// resumed at the first touch, click or key.
(function () {
  const Original = window.AudioContext || window.webkitAudioContext;
  if (!Original) return;
  const made = [];
  function Tracked(options) {
    const context = new Original(options);
    made.push(context);
    return context;
  }
  Tracked.prototype = Original.prototype;
  window.AudioContext = Tracked;
  window.webkitAudioContext = Tracked;
  function resume() {
    made.forEach(function (context) { if (context.state === 'suspended') context.resume(); });
  }
  ['touchend', 'mousedown', 'keydown'].forEach(function (type) { addEventListener(type, resume, true); });
})();
