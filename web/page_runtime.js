// Runs inside the compiled game before it starts: where the settings and the player's levels live
// (the browser's storage, kept across reloads), which recorded game to record or replay, and the
// hooks the page's dialogs and its ended-game screen answer through.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  'use strict';
  var STORE = '/store';
  var RECORD_FILE = '/tmp/partie.pavrec';
  var REPLAY_FILE = '/tmp/rejeu.pavrec';
  var LEVELS = '/pavolta/share/games/pavolta';
  var params = new URLSearchParams(window.location.search);
  var page = window.pavoltaPage || {};

  Module.canvas = document.getElementById('canvas');
  // The runtime takes this very array as the command line when it starts: filled in, never replaced.
  var commandLine = Module.arguments = [];
  // ?replay=ADDRESS&check: the page's own tests compare the replay with the desktop's replay tool.
  Module.pavoltaChecking = params.has('check') && params.has('replay');
  Module.pavoltaProgramFolder = '/pavolta/games';
  Module.pavoltaStorage = 'pending';  // 'kept', or 'refused' when the browser gives none
  Module.pavoltaSyncs = 0;            // completed writes to the browser's storage
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };

  var syncing = false, again = false;
  // Written through: every file closed after writing under the store goes to IndexedDB.
  function saveStore() {
    if (Module.pavoltaStorage !== 'kept') return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('Pavolta: the browser did not keep the settings');
      else Module.pavoltaSyncs += 1;
      if (again) { again = false; saveStore(); }
    });
  }
  Module.pavoltaSaveStore = saveStore;

  function refuseStorage() {
    Module.pavoltaStorage = 'refused';
    // As on a read-only disk: the game says it cannot keep its speed setting and plays on.
    try { FS.unmount(STORE); } catch (e) { /* never mounted */ }
    FS.chmod(STORE, 292 /* 0444 */);
  }

  function replayBytes() {
    var dropped = null;
    try { dropped = window.sessionStorage.getItem('pavolta-replay'); } catch (e) { /* no storage */ }
    if (dropped !== null) {
      window.sessionStorage.removeItem('pavolta-replay');
      var binary = atob(dropped), bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      return Promise.resolve(bytes);
    }
    if (!params.has('replay')) return null;
    return fetch(params.get('replay')).then(function (answer) {
      if (!answer.ok) throw new Error(answer.status + ' ' + answer.statusText);
      return answer.arrayBuffer();
    }).then(function (buffer) { return new Uint8Array(buffer); });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_CONFIG_HOME = STORE + '/config';
    ENV.XDG_DATA_HOME = STORE + '/data';
    FS.mkdir(STORE);
    var close = FS.close;
    FS.close = function (stream) {
      var wrote = stream && stream.path && stream.path.indexOf(STORE + '/') === 0 && (stream.flags & 3) !== 0;
      var result = close.apply(FS, arguments);
      if (wrote) saveStore();
      return result;
    };
    addRunDependency('pavolta-store');
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, STORE);
      FS.syncfs(true, function (error) {
        if (error) refuseStorage();
        else Module.pavoltaStorage = 'kept';
        removeRunDependency('pavolta-store');
      });
    } catch (e) {
      refuseStorage();
      removeRunDependency('pavolta-store');
    }

    var replay = replayBytes();
    if (replay) {
      addRunDependency('pavolta-replay');
      replay.then(function (bytes) {
        FS.writeFile(REPLAY_FILE, bytes);
        // Replayed from the levels' own folder, as a game recorded in the desktop build's folder
        // was played: the recording names its levels the same way.
        FS.chdir(LEVELS);
        Module.pavoltaProgramFolder = LEVELS;
        commandLine.push('--replay', REPLAY_FILE);
      }, function (error) {
        console.warn('Pavolta: the recorded game could not be fetched: ' + error.message);
        commandLine.push('--replay', REPLAY_FILE + '.manquant');
      }).then(function () { removeRunDependency('pavolta-replay'); });
    } else if (params.has('record')) {
      commandLine.push('--record', RECORD_FILE);
    }
  });

  Module.onRuntimeInitialized = function () { if (page.gameStarted) page.gameStarted(); };

  // Where the desktop game ends its process, the page shows that the game has ended.
  Module.onExit = function (status) {
    var recording = null;
    if (commandLine[0] === '--record') {
      try { recording = FS.readFile(RECORD_FILE); } catch (e) { /* nothing recorded */ }
    }
    Module.pavoltaEnded = { status: status };
    if (page.gameEnded) page.gameEnded(status, recording);
  };
  Module.onAbort = function (what) {
    Module.pavoltaEnded = { status: -1, abort: String(what) };
    if (page.gameEnded) page.gameEnded(-1, null);
  };

  Module.pavoltaOpenBox = function (title, text) {
    Module.pavoltaBoxOpen = true;
    page.openBox(title, text, function () { Module.pavoltaBoxOpen = false; });
  };

  // The player's own levels and backdrops, kept with the settings.
  Module.pavoltaKeepLevelFile = function (name, bytes) {
    var folder = STORE + '/data/pavolta';
    FS.mkdirTree(folder);
    FS.writeFile(folder + '/' + name, bytes);
    saveStore();
  };
})();
