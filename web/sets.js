// The level sets in the page: the bundled levels, the sets the site carries (Éclair) and those the
// player dropped on the page, each with its name, author and number of levels, offered before
// play. The one chosen is played from the next start of the game, which finds it by the name or
// folder the page gives it, as `pavolta --levels` does, with its own record of the highest level
// reached. A set packed with `pavolta-levels pack` and dropped on the page is checked by the
// game's own unpacking, kept in the browser's storage, and offered until the player removes it.
(function () {
  'use strict';
  var CHOICE = 'pavolta-jeu';
  var GAME = '/pavolta/game';
  var SHIPPED = GAME + '/sets';
  var KEPT = '/store/sets';               // the player's dropped sets, in the browser's storage
  var PASSING = '/tmp/sets';              // where they go when the browser keeps nothing
  var ARCHIVE = '/tmp/jeu-depose.zip';
  var NAME_LIMIT = 40;

  function storedChoice() {
    try { return window.localStorage.getItem(CHOICE) || ''; } catch (e) { return ''; }
  }
  function storeChoice(value) {
    try {
      if (value) window.localStorage.setItem(CHOICE, value);
      else window.localStorage.removeItem(CHOICE);
    } catch (e) { /* the choice lasts this visit */ }
  }
  var chosen = storedChoice();
  // The game's command line reads this as it starts (page_runtime.js).
  window.pavoltaSets = { chosen: function () { return chosen; }, list: null, refused: null };

  var opener = document.getElementById('sets-open');
  var cover = document.createElement('div');
  cover.id = 'sets';
  cover.className = 'cover';
  cover.hidden = true;
  cover.innerHTML = '<div class="box" role="dialog" aria-modal="true" aria-labelledby="sets-title">' +
    '<div class="box-title" id="sets-title">Jeux de niveaux</div><ul class="sets-list"></ul>' +
    '<div class="box-text">Déposez sur la page un jeu de niveaux (le .zip de « pavolta-levels pack ») pour l’ajouter. ' +
    'Le jeu choisi se joue dès la partie suivante.</div>' +
    '<div class="sets-status" role="status" aria-live="polite"></div>' +
    '<button type="button" class="box-ok">Fermer</button></div>';
  document.body.appendChild(cover);
  var list = cover.querySelector('.sets-list');
  var status = cover.querySelector('.sets-status');

  function fs() { return window.Module && Module.calledRun && Module.FS; }
  function exists(path) {
    try { Module.FS.stat(path); return true; } catch (e) { return false; }
  }
  function levelCount(folder) {
    var count = 0;
    while (exists(folder + '/nivo' + (count + 1) + '.zor')) ++count;
    return count;
  }
  // set.txt's lines as the game shows them: no byte-order mark, no control characters.
  function description(folder) {
    var text = '';
    try { text = new TextDecoder().decode(Module.FS.readFile(folder + '/set.txt')); } catch (e) { return []; }
    return text.replace(/^\uFEFF/, '').split(/\r?\n/).slice(0, 3).map(function (line) {
      return line.replace(/[\u0000-\u001f\u007f]/g, ' ').slice(0, 200);
    });
  }
  function setsIn(root, dropped) {
    var found = [];
    var names = [];
    try { names = Module.FS.readdir(root); } catch (e) { return found; }
    names.sort().forEach(function (name) {
      var folder = root + '/' + name;
      if (name === '.' || name === '..' || /\.unpacking$/.test(name) || !exists(folder + '/nivo1.zor')) return;
      var about = description(folder);
      found.push({ value: dropped ? folder : name, folder: folder, dropped: dropped, title: about[0] || name,
                   author: about[1] || '', about: about[2] || '', levels: levelCount(folder) });
    });
    return found;
  }
  function allSets() {
    var sets = [{ value: '', folder: GAME, dropped: false, title: 'Pavolta', author: '', about: 'les niveaux du jeu',
                  levels: levelCount(GAME) }];
    return sets.concat(setsIn(SHIPPED, false), setsIn(KEPT, true), setsIn(PASSING, true));
  }

  function show() {
    if (!fs()) return;
    var sets = allSets();
    window.pavoltaSets.list = sets;
    // A chosen set that is gone (removed, or the storage emptied) is no longer asked for.
    if (chosen && !sets.some(function (set) { return set.value === chosen; })) storeChoice('');
    var current = sets.filter(function (set) { return set.value === chosen; })[0] || sets[0];
    opener.querySelector('span').textContent = current.title;
    list.textContent = '';
    sets.forEach(function (set) {
      var item = document.createElement('li');
      var pick = document.createElement('button');
      pick.type = 'button';
      pick.className = 'set-pick';
      pick.setAttribute('aria-pressed', set === current ? 'true' : 'false');
      pick.textContent = '« ' + set.title + ' »' + (set.author ? ', par ' + set.author : '') + ', ' + set.levels +
                         (set.levels > 1 ? ' niveaux' : ' niveau');
      if (set.about) pick.title = set.about;
      pick.addEventListener('click', function () { choose(set); });
      item.appendChild(pick);
      if (set.dropped) {
        var remove = document.createElement('button');
        remove.type = 'button';
        remove.className = 'set-remove';
        remove.textContent = 'Retirer';
        remove.setAttribute('aria-label', 'Retirer le jeu « ' + set.title + ' »');
        remove.addEventListener('click', function () { removeSet(set); });
        item.appendChild(remove);
      }
      list.appendChild(item);
    });
  }

  function choose(set) {
    if (set.value === chosen) { close(); return; }
    storeChoice(set.value);
    window.location.reload();
  }

  function removeTree(path) {
    var node = Module.FS.stat(path);
    if (Module.FS.isDir(node.mode)) {
      Module.FS.readdir(path).forEach(function (name) {
        if (name !== '.' && name !== '..') removeTree(path + '/' + name);
      });
      Module.FS.rmdir(path);
    } else {
      Module.FS.unlink(path);
    }
  }
  function removeSet(set) {
    try { removeTree(set.folder); } catch (e) { /* already gone */ }
    if (Module.pavoltaSaveStore) Module.pavoltaSaveStore();
    if (set.value === chosen) storeChoice('');
    status.textContent = 'Jeu « ' + set.title + ' » retiré.';
    show();
  }

  function open() {
    if (document.pointerLockElement) document.exitPointerLock();
    show();
    cover.hidden = false;
    var pressed = list.querySelector('[aria-pressed="true"]');
    (pressed || cover.querySelector('.box-ok')).focus();
  }
  function close() {
    cover.hidden = true;
    var canvas = document.getElementById('canvas');
    if (canvas) canvas.focus();
  }
  // Opened as the button goes down: the game may take the pointer as it comes up, and the click
  // would then be the game's. A click with no pointer behind it is the keyboard's or a reader's.
  opener.addEventListener('pointerdown', function (event) { event.preventDefault(); open(); });
  opener.addEventListener('click', function (event) { if (event.detail === 0) open(); });
  // The list is the page's: the pointer stays free while it is open.
  document.addEventListener('pointerlockchange', function () {
    if (!cover.hidden && document.pointerLockElement) document.exitPointerLock();
  });
  cover.querySelector('.box-ok').addEventListener('click', close);
  // A press beside the list closes it (a press, not a click: the click that follows the press
  // which opened the list would land there).
  cover.addEventListener('pointerdown', function (event) { if (event.target === cover) close(); });
  // While the list is open its buttons have the keyboard: Tab and Return, Escape closes it.
  window.addEventListener('keydown', function (event) {
    if (cover.hidden) return;
    event.stopImmediatePropagation();
    event.preventDefault();
    var buttons = Array.prototype.slice.call(cover.querySelectorAll('button'));
    var at = buttons.indexOf(document.activeElement);
    if (event.key === 'Escape') close();
    else if (event.key === 'Tab') buttons[(at + (event.shiftKey ? buttons.length - 1 : 1) + buttons.length) % buttons.length].focus();
    else if ((event.key === 'Enter' || event.key === ' ') && at >= 0) buttons[at].click();
  }, true);

  // A dropped .zip is a level set: the game checks it whole before anything is kept.
  function folderFor(fileName) {
    var name = fileName.replace(/\.zip$/i, '').replace(/[^A-Za-z0-9-]/g, '_').slice(0, NAME_LIMIT);
    var root = window.Module && Module.pavoltaStorage === 'kept' ? KEPT : PASSING;
    return root + '/' + (name || 'jeu');
  }
  // Called straight, not through ccall: the game is asleep between two frames, and ccall would
  // wait for it to finish.
  function unpack(archive, folder) {
    var texts = [archive, folder].map(function (text) {
      var size = Module.lengthBytesUTF8(text) + 1, at = Module._malloc(size);
      Module.stringToUTF8(text, at, size);
      return at;
    });
    var refusal = Module.UTF8ToString(Module._web_unpack_set(texts[0], texts[1]));
    texts.forEach(function (at) { Module._free(at); });
    return refusal;
  }
  function take(file) {
    file.arrayBuffer().then(function (buffer) {
      if (!fs() || !Module._web_unpack_set) return;
      var folder = folderFor(file.name);
      Module.FS.mkdirTree(folder.slice(0, folder.lastIndexOf('/')));
      Module.FS.writeFile(ARCHIVE, new Uint8Array(buffer));
      var refusal = unpack(ARCHIVE, folder);
      Module.FS.unlink(ARCHIVE);
      if (refusal) {
        window.pavoltaSets.refused = { file: file.name, reason: refusal };
        status.textContent = 'Jeu de niveaux refusé (' + file.name + ') : ' + refusal;
      } else {
        window.pavoltaSets.refused = null;
        if (Module.pavoltaSaveStore) Module.pavoltaSaveStore();
        var about = description(folder);
        status.textContent = 'Jeu « ' + (about[0] || file.name) + ' » ajouté : ' + levelCount(folder) + ' niveaux.';
      }
      open();
    });
  }
  window.addEventListener('drop', function (event) {
    var files = Array.prototype.slice.call(event.dataTransfer ? event.dataTransfer.files : []);
    files.filter(function (file) { return /\.zip$/i.test(file.name); }).forEach(take);
  });

  (function whenLoaded() {
    if (fs()) show();
    else setTimeout(whenLoaded, 200);
  })();
})();
