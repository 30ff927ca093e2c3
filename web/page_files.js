// The player's own files in the page: the levels and backdrops he dropped (kept by the game's
// runtime as his levels folder) and the recorded games he dropped (kept here, in IndexedDB, where
// a large one fits), listed under the game with a way to remove each and all, and what the page
// has to tell him about them (a level the game refuses, a recording that cannot be taken).
(function () {
  'use strict';
  var DATABASE = 'pavolta-page', RECORDINGS = 'recordings';
  var PENDING = 'pavolta-replay-name';  // sessionStorage: the kept recording the next load replays
  var OLD_PENDING = 'pavolta-replay';   // sessionStorage: a small recording itself, where IndexedDB is missing
  var levelsSeen = [];                  // without the game's runtime: none

  function megabytes(size) { return (size / 1048576).toFixed(1).replace('.', ',') + ' Mo'; }

  // ---- the recordings' database
  function database() {
    return new Promise(function (resolve, reject) {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      var request = window.indexedDB.open(DATABASE, 1);
      request.onupgradeneeded = function () { request.result.createObjectStore(RECORDINGS, { keyPath: 'name' }); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }
  function withRecordings(mode, work) {
    return database().then(function (db) {
      return new Promise(function (resolve, reject) {
        var transaction = db.transaction(RECORDINGS, mode), answer;
        var request = work(transaction.objectStore(RECORDINGS));
        if (request) request.onsuccess = function () { answer = request.result; };
        transaction.oncomplete = function () { db.close(); resolve(answer); };
        transaction.onerror = transaction.onabort = function () { db.close(); reject(transaction.error); };
      });
    });
  }
  function keptRecordings() {
    return withRecordings('readonly', function (store) { return store.getAll(); }).catch(function () { return []; });
  }

  // ---- the list under the game
  var panel = document.createElement('section');
  panel.id = 'mine';
  panel.innerHTML = '<p class="mine-notice" role="alert" hidden></p>' +
    '<div class="mine-lists" hidden><span class="mine-title">Vos fichiers</span>' +
    '<ul class="mine-levels"></ul><ul class="mine-recordings"></ul>' +
    '<button type="button" class="mine-all">Tout supprimer</button></div>';
  var stage = document.getElementById('stage');
  stage.parentNode.insertBefore(panel, stage.nextSibling);
  var notice = panel.querySelector('.mine-notice');

  function tell(text) {
    notice.textContent = text;
    notice.hidden = !text;
  }

  function item(list, label, actions) {
    var line = document.createElement('li');
    var name = document.createElement('span');
    name.textContent = label;
    line.appendChild(name);
    actions.forEach(function (action) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = action[0];
      button.addEventListener('click', action[1]);
      line.appendChild(button);
    });
    list.appendChild(line);
  }

  function playerLevels() {
    var runtime = window.Module;
    return runtime && runtime.pavoltaPlayerLevels ? runtime.pavoltaPlayerLevels() : levelsSeen;
  }

  function forgetLevel(name) {
    if (window.Module && Module.pavoltaForgetLevelFile) Module.pavoltaForgetLevelFile(name);
  }

  function forgetRecording(name) {
    return withRecordings('readwrite', function (store) { store.delete(name); }).catch(function () {});
  }

  function show() {
    return keptRecordings().then(function (recordings) {
      var levels = playerLevels();
      var levelList = panel.querySelector('.mine-levels'), recordingList = panel.querySelector('.mine-recordings');
      levelList.textContent = '';
      recordingList.textContent = '';
      levels.forEach(function (name) {
        item(levelList, 'Niveau : ' + name, [['Supprimer', function () { forgetLevel(name); show(); }]]);
      });
      recordings.forEach(function (recording) {
        item(recordingList, 'Partie : ' + recording.name + ' (' + megabytes(recording.size) + ')', [
          ['Rejouer', function () { replay(recording.name); }],
          ['Supprimer', function () { forgetRecording(recording.name).then(show); }]
        ]);
      });
      panel.querySelector('.mine-lists').hidden = levels.length + recordings.length === 0;
    });
  }

  panel.querySelector('.mine-all').addEventListener('click', function () {
    playerLevels().slice().forEach(forgetLevel);
    withRecordings('readwrite', function (store) { store.clear(); }).catch(function () {}).then(function () {
      tell('');
      show();
    });
  });

  function replay(name) {
    try {
      window.sessionStorage.setItem(PENDING, name);
    } catch (e) {
      tell('La partie enregistrée ' + name + ' ne peut pas être rejouée : ce navigateur ne garde rien pour cette page.');
      return;
    }
    window.location.reload();
  }

  // A small recording in the session's storage where IndexedDB is missing; false when it does not fit.
  function keepInSession(bytes) {
    var binary = '';
    for (var i = 0; i < bytes.length; i += 32768)
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
    try {
      window.sessionStorage.setItem(OLD_PENDING, btoa(binary));
      return true;
    } catch (e) {
      return false;
    }
  }

  window.pavoltaPlayerFiles = {
    // A dropped recorded game: kept, then replayed by the page loaded again.
    keepRecording: function (name, bytes) {
      var record = { name: name, size: bytes.length, bytes: bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length) };
      withRecordings('readwrite', function (store) { store.put(record); }).then(function () {
        replay(name);
      }, function () {
        if (keepInSession(bytes)) {
          window.location.reload();
          return;
        }
        tell('La partie enregistrée ' + name + ' (' + megabytes(bytes.length) + ') ne peut pas être prise : ' +
             'ce navigateur n\'a pas la place de la garder pour la rejouer. Le jeu sur ordinateur la rejoue ' +
             '(pavolta --replay).');
      });
    },
    // A dropped level or backdrop: the game's refusal is said and nothing is kept.
    keepLevelFile: function (name, bytes) {
      var runtime = window.Module;
      if (!runtime || !runtime.pavoltaKeepLevelFile) return;
      var refusal = /\.zor$/i.test(name) && runtime.pavoltaLevelRefusal ? runtime.pavoltaLevelRefusal(name, bytes) : '';
      if (refusal) {
        tell('Niveau refusé, il n\'est pas gardé : ' + refusal);
        return;
      }
      tell('');
      runtime.pavoltaKeepLevelFile(name, bytes);
      show();
    },
    // The recording the page was loaded again for: a promise of its bytes (null when it is gone),
    // or null when none is waiting.
    takePendingReplay: function () {
      var name = null, small = null;
      try {
        name = window.sessionStorage.getItem(PENDING);
        small = window.sessionStorage.getItem(OLD_PENDING);
        window.sessionStorage.removeItem(PENDING);
        window.sessionStorage.removeItem(OLD_PENDING);
      } catch (e) { /* no storage */ }
      if (small !== null) {
        var binary = atob(small), bytes = new Uint8Array(binary.length);
        for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
        return Promise.resolve(bytes);
      }
      if (name === null) return null;
      return withRecordings('readonly', function (store) { return store.get(name); }).then(function (record) {
        if (!record) throw new Error('the recording ' + name + ' is no longer kept');
        return new Uint8Array(record.bytes);
      });
    },
    // The game ended on a box of its own: said again under the game, beside the files to remove.
    gameStopped: function (text) {
      tell('Le jeu s\'est arrêté : ' + text);
      show();
    },
    show: show,
    tell: tell
  };
  show();
})();
