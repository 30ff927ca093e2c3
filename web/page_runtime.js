// Runs inside the compiled game before it starts. The game plays from its own folder with its
// levels, as in the desktop's build folder, so that games recorded in the page and on the desktop
// replay in either; what must outlive the page (the settings, the player's own levels) is kept in
// the browser's storage and copied into that folder at the start. Also: which recorded game to
// record or replay, and the hooks the page's dialogs and ended-game screen answer through.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  'use strict';
  var GAME = '/pavolta/game';                // the program's folder, with the bundled levels
  var LINK_FOLDER = '/pavolta/lien';         // the level of a link, alone
  var STORE = '/store';                      // kept in IndexedDB
  var SETTINGS = STORE + '/config/pavolta';  // vitesse.txt, son.txt, reprise.txt and a set's reprise-*.txt
  var PLAYER_LEVELS = STORE + '/data/pavolta';
  // The settings the desktop game keeps: the speed, the sound switch, the record, a set's record.
  var SETTING_NAME = /^(vitesse\.txt|son\.txt|reprise\.txt|reprise-[^\/]+\.txt)$/;
  var RECORD_FILE = '/tmp/partie.pavrec';
  var REPLAY_FILE = '/tmp/rejeu.pavrec';
  // A replay taken over in the viewer is recorded here, and offered for download by this name.
  var TAKE_OVER_FILE = '/tmp/partie-reprise.pavrec';
  var params = new URLSearchParams(window.location.search);
  var page = window.pavoltaPage || {};

  Module.canvas = document.getElementById('canvas');
  // The runtime takes this very array as the command line when it starts: filled in, never replaced.
  var commandLine = Module.arguments = [];
  // ?replay=ADDRESS&check: the page's own tests compare the replay with the desktop's replay tool.
  Module.pavoltaChecking = params.has('check') && params.has('replay');
  // ?replay=ADDRESS&hold=N: the tests compare the replay's Nth frame with the desktop window's; the
  // game holds it on the canvas until Module.pavoltaHoldFrame names another frame.
  if (params.has('hold') && params.has('replay')) Module.pavoltaHoldFrame = Number(params.get('hold'));
  // ?replay=ADDRESS&frames=N: the report also gives every Nth frame's digest, as the tool's --frames N.
  if (params.has('frames')) Module.pavoltaDigestEvery = Number(params.get('frames'));
  // ?replay=ADDRESS&notext: the viewer's tests compare its frames with the tool's digests, which
  // are of frames without text; the replay is drawn so.
  Module.pavoltaNoText = params.has('notext') && params.has('replay');
  Module.pavoltaTakeOverFile = TAKE_OVER_FILE;
  Module.pavoltaStorage = 'pending';  // 'kept', or 'refused' when the browser gives none
  Module.pavoltaSyncs = 0;            // completed writes to the browser's storage
  Module.pavoltaSaveStore = saveStore;  // the page's own writes there (sets.js)
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };

  var syncing = false, again = false;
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

  function exists(path) {
    try { FS.stat(path); return true; } catch (e) { return false; }
  }
  function copy(from, to) { FS.writeFile(to, FS.readFile(from)); }

  // With the game's folder writable for the moment when the browser keeps nothing.
  function inGameFolder(change) {
    if (Module.pavoltaStorage !== 'refused') return change();
    FS.chmod(GAME, 493 /* 0755 */);
    try { return change(); } finally { FS.chmod(GAME, 365 /* 0555 */); }
  }

  // Written through: a setting goes to the storage as soon as the game has written it, whether
  // it closes the file under the setting's name or renames a finished temporary file to it.
  function settingWritten(path) {
    path = String(path || '');
    if (path.charAt(0) !== '/') path = FS.cwd() + '/' + path;  // the C library's rename passes its names as given
    path = path.replace(/\/(\.\/)+/g, '/').replace(/\/+/g, '/');
    if (path.indexOf(GAME + '/') !== 0 || Module.pavoltaStorage !== 'kept') return;
    var name = path.slice(GAME.length + 1);
    if (!SETTING_NAME.test(name) || !exists(path)) return;
    FS.mkdirTree(SETTINGS);
    copy(path, SETTINGS + '/' + name);
    saveStore();
  }

  function replayBytes() {
    var files = window.pavoltaPlayerFiles;
    var dropped = files && files.takePendingReplay ? files.takePendingReplay() : null;
    if (dropped) return dropped;
    if (!params.has('replay')) return null;
    return fetch(params.get('replay')).then(function (answer) {
      if (!answer.ok) throw new Error(answer.status + ' ' + answer.statusText);
      return answer.arrayBuffer();
    }).then(function (buffer) { return new Uint8Array(buffer); });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(STORE);
    var close = FS.close, rename = FS.rename;
    FS.close = function (stream) {
      var path = stream && stream.path, wrote = stream && (stream.flags & 3) !== 0;
      var result = close.apply(FS, arguments);
      if (wrote && path) settingWritten(path);
      return result;
    };
    FS.rename = function (from, to) {
      var result = rename.apply(FS, arguments);
      settingWritten(to);
      return result;
    };
    addRunDependency('pavolta-store');
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, STORE);
      FS.syncfs(true, function (error) {
        Module.pavoltaStorage = error ? 'refused' : 'kept';
        removeRunDependency('pavolta-store');
      });
    } catch (e) {
      Module.pavoltaStorage = 'refused';
      removeRunDependency('pavolta-store');
    }

    var replay = replayBytes();
    // The level set the page's list chose (sets.js), found by the game as --levels finds it; a
    // recorded game keeps its own.
    var set = !replay && window.pavoltaSets ? window.pavoltaSets.chosen() : '';
    if (set) commandLine.push('--levels', set);
    if (replay) {
      addRunDependency('pavolta-replay');
      replay.then(function (bytes) {
        FS.writeFile(REPLAY_FILE, bytes);
        commandLine.push('--replay', REPLAY_FILE, '--record', TAKE_OVER_FILE);
      }, function (error) {
        console.warn('Pavolta: the recorded game could not be fetched: ' + error.message);
        commandLine.push('--replay', REPLAY_FILE + '.manquant');
      }).then(function () { removeRunDependency('pavolta-replay'); });
    } else if (params.has('record')) {
      commandLine.push('--record', RECORD_FILE);
    }
  });

  // Everything is loaded: the kept settings and levels go into the game's folder, where it plays.
  Module.onRuntimeInitialized = function () {
    if (Module.pavoltaStorage === 'kept') {
      if (exists(SETTINGS)) {
        FS.readdir(SETTINGS).forEach(function (name) {
          if (SETTING_NAME.test(name)) copy(SETTINGS + '/' + name, GAME + '/' + name);
        });
      }
      if (exists(PLAYER_LEVELS)) {
        FS.readdir(PLAYER_LEVELS).forEach(function (name) {
          if (name !== '.' && name !== '..') putInGameFolder(name, FS.readFile(PLAYER_LEVELS + '/' + name));
        });
      }
    } else {
      // As on a read-only disk: the game says it cannot keep its speed setting and plays on.
      FS.chmod(GAME, 365 /* 0555 */);
    }
    FS.chdir(GAME);
    openLevelLink();
    if (window.pavoltaPlayerFiles) window.pavoltaPlayerFiles.show();
    if (page.gameStarted) page.gameStarted();
  };

  // A level sent in a link, the address's "#niveau=" fragment: the game's own reader of links takes
  // it out into a folder of its own, played as level 1 instead of the bundled levels (a recorded
  // game keeps its own levels). A link that holds no level is said above the picture, and the
  // bundled levels are played.
  function openLevelLink() {
    var link = location.hash;
    if (link.indexOf('niveau=') < 0 || commandLine.indexOf('--replay') >= 0) return;
    var refusal = withText([link, LINK_FOLDER], function (texts) {
      return Module.UTF8ToString(Module._web_open_level_link(texts[0], texts[1]));
    });
    var shown = document.getElementById('level-link');
    if (refusal) {
      Module.pavoltaLinkRefusal = refusal;
      if (shown) {
        shown.textContent = 'Lien refusé : ' + refusal;
        shown.hidden = false;
      }
      return;
    }
    var name = withText([link], function (texts) { return Module.UTF8ToString(Module._web_level_link_name(texts[0])); });
    var at = commandLine.indexOf('--levels');
    if (at >= 0) commandLine.splice(at, 2);
    commandLine.push('--levels', LINK_FOLDER);
    Module.pavoltaLinkName = name || 'sans nom';
    if (shown) {
      shown.textContent = 'Niveau reçu par lien : ' + Module.pavoltaLinkName;
      shown.hidden = false;
    }
  }

  // Calls `call` with these texts copied into the game's memory as C strings, freed after.
  function withText(texts, call) {
    var pointers = texts.map(function (text) {
      var size = Module.lengthBytesUTF8(text) + 1, pointer = Module._malloc(size);
      Module.stringToUTF8(text, pointer, size);
      return pointer;
    });
    try {
      return call(pointers);
    } finally {
      pointers.forEach(function (pointer) { Module._free(pointer); });
    }
  }

  // Where the desktop game ends its process, the page shows that the game has ended.
  Module.onExit = function (status) {
    var recording = null, name = null;
    var taken = Module.pavoltaViewer && Module.pavoltaViewer.takenOver;
    if (commandLine[0] === '--record' || taken) {
      try { recording = FS.readFile(taken ? TAKE_OVER_FILE : RECORD_FILE); } catch (e) { /* nothing recorded */ }
      if (taken) name = TAKE_OVER_FILE.replace(/^.*\//, '');
    }
    Module.pavoltaEnded = { status: status };
    if (page.gameEnded) page.gameEnded(status, recording, name);
  };
  Module.onAbort = function (what) {
    Module.pavoltaEnded = { status: -1, abort: String(what) };
    if (page.gameEnded) page.gameEnded(-1, null);
  };

  Module.pavoltaOpenBox = function (title, text) {
    Module.pavoltaBoxOpen = true;
    page.openBox(title, text, function () { Module.pavoltaBoxOpen = false; });
  };

  // The bundled file a player's own one of the same name stands in for, kept aside so that
  // removing his brings the game's back.
  var BUNDLED_ASIDE = '/pavolta/bundled';
  var droppedThisVisit = [];
  function putInGameFolder(name, bytes) {
    inGameFolder(function () {
      if (exists(GAME + '/' + name) && !exists(BUNDLED_ASIDE + '/' + name)) {
        FS.mkdirTree(BUNDLED_ASIDE);
        copy(GAME + '/' + name, BUNDLED_ASIDE + '/' + name);
      }
      FS.writeFile(GAME + '/' + name, bytes);
    });
  }

  // A player's own level or backdrop: in the game's folder in place of the bundled one of that
  // name, for the next level loaded, and kept for the next visits.
  Module.pavoltaKeepLevelFile = function (name, bytes) {
    putInGameFolder(name, bytes);
    if (droppedThisVisit.indexOf(name) < 0) droppedThisVisit.push(name);
    if (Module.pavoltaStorage !== 'kept') return;
    FS.mkdirTree(PLAYER_LEVELS);
    FS.writeFile(PLAYER_LEVELS + '/' + name, bytes);
    saveStore();
  };

  // The player's levels and backdrops: those kept, or where nothing is kept those of this visit.
  Module.pavoltaPlayerLevels = function () {
    if (Module.pavoltaStorage !== 'kept') return droppedThisVisit.slice();
    if (!exists(PLAYER_LEVELS)) return [];
    return FS.readdir(PLAYER_LEVELS).filter(function (name) { return name !== '.' && name !== '..'; }).sort();
  };

  // Removed from the storage, and the game's own file of that name back for the next level loaded.
  Module.pavoltaForgetLevelFile = function (name) {
    if (!/^[^\/]+$/.test(name) || name === '.' || name === '..') return;
    if (exists(PLAYER_LEVELS + '/' + name)) {
      FS.unlink(PLAYER_LEVELS + '/' + name);
      saveStore();
    }
    droppedThisVisit = droppedThisVisit.filter(function (other) { return other !== name; });
    inGameFolder(function () {
      if (exists(BUNDLED_ASIDE + '/' + name)) copy(BUNDLED_ASIDE + '/' + name, GAME + '/' + name);
      else if (exists(GAME + '/' + name)) FS.unlink(GAME + '/' + name);
    });
  };

  // The game's own loader check on a dropped level: its refusal text, '' when it would play it.
  Module.pavoltaLevelRefusal = function (name, bytes) {
    var path = '/tmp/depose.zor', texts = [];
    function cString(text) {
      var encoded = new TextEncoder().encode(text), at = Module._malloc(encoded.length + 1);
      HEAPU8.set(encoded, at);
      HEAPU8[at + encoded.length] = 0;
      texts.push(at);
      return at;
    }
    FS.writeFile(path, bytes);
    try {
      return UTF8ToString(Module._pavolta_level_refusal(cString(path), cString(name)));
    } finally {
      texts.forEach(function (at) { Module._free(at); });
      FS.unlink(path);
    }
  };
})();
