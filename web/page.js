// The page around the game: the game's boxes as the page's own dialogs, the keys kept from the
// browser's shortcuts, the focus told to the game, files dropped on the page (the player's levels
// and backdrops, a recorded game to replay), and the screen shown once the game has ended.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var box = document.getElementById('box');
  var ended = document.getElementById('ended');
  var boxClosed = null;
  var running = false;
  var lastBox = null;  // the game's last box, which the ended game may have ended on

  function closeBox() {
    if (!boxClosed) return;
    var closed = boxClosed;
    boxClosed = null;
    box.hidden = true;
    canvas.focus();
    closed();
  }

  // A browser may refuse to lock the pointer (a click it does not count as the player's, or one
  // made while a box was up): the game plays on and the next click asks again.
  window.addEventListener('unhandledrejection', function (event) {
    if (event.reason && event.reason.name === 'NotAllowedError' && /pointer ?lock/i.test(String(event.reason.message)))
      event.preventDefault();
  });

  window.pavoltaPage = {
    openBox: function (title, text, closed) {
      if (document.pointerLockElement) document.exitPointerLock();
      box.querySelector('.box-title').textContent = title;
      box.querySelector('.box-text').textContent = text;
      lastBox = { title: title, text: text };
      boxClosed = closed;
      box.hidden = false;
      box.querySelector('.box-ok').focus();
    },
    gameStarted: function () {
      running = true;
      canvas.focus();
      // The game pauses on a lost focus only once it has seen the focus: tell it it has it.
      if (document.hasFocus()) window.dispatchEvent(new FocusEvent('focus'));
    },
    gameEnded: function (status, recording, name) {
      running = false;
      closeBox();
      if (document.pointerLockElement) document.exitPointerLock();
      if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
      var link = ended.querySelector('.box-download');
      if (recording && recording.length) {
        link.href = URL.createObjectURL(new Blob([recording], { type: 'application/octet-stream' }));
        link.download = name || 'partie.pavrec';
        link.hidden = false;
      }
      // Ended by a refusal (a level of the player's the game cannot play): said again where the
      // player can remove the file, not only in the box that closed.
      if (lastBox && lastBox.title === 'ERREUR' && window.pavoltaPlayerFiles)
        window.pavoltaPlayerFiles.gameStopped(lastBox.text);
      ended.hidden = false;
    }
  };

  box.querySelector('.box-ok').addEventListener('click', closeBox);
  ended.addEventListener('click', function (event) {
    if (event.target.closest('.box-download')) return;
    window.location.reload();
  });

  // Keys: while a box is open they are the box's (Return closes it) and the game sees none;
  // while the game runs, none reaches the browser's own shortcuts (F11, Space, the arrows and
  // Page keys would scroll or leave the page) but those held with Ctrl or Meta and F5.
  window.addEventListener('keydown', function (event) {
    if (boxClosed) {
      event.stopImmediatePropagation();
      event.preventDefault();
      // A key held from before the box (Space that started the level) repeats: that is no answer.
      if ((event.key === 'Enter' || event.key === ' ') && !event.repeat) closeBox();
      return;
    }
    if (!running || event.ctrlKey || event.metaKey || event.key === 'F5') return;
    event.preventDefault();
  }, true);
  window.addEventListener('keyup', function (event) {
    if (boxClosed) event.stopImmediatePropagation();
  }, true);
  // A hidden tab is a lost focus, as a blurred page is.
  document.addEventListener('visibilitychange', function () {
    if (running) window.dispatchEvent(new FocusEvent(document.hidden ? 'blur' : 'focus'));
  });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  // A fullscreen request the browser refuses (it may, without a reason): the game and the canvas
  // go back to the window they had, as when fullscreen ends, instead of waiting for a change
  // that never comes with the canvas sized for the screen.
  function modeChanged() { if (window.Module) Module.pavoltaModeChanged = true; }
  document.addEventListener('fullscreenchange', modeChanged);
  window.addEventListener('resize', modeChanged);
  var requestFullscreen = Element.prototype.requestFullscreen;
  if (requestFullscreen) {
    Element.prototype.requestFullscreen = function () {
      var asked = requestFullscreen.apply(this, arguments);
      if (asked && asked.catch) {
        asked.catch(function () {
          if (!document.fullscreenElement) document.dispatchEvent(new Event('fullscreenchange'));
        });
      }
      return asked;
    };
  }

  // Dropped files: levels (nivoN.zor) and backdrops go with the player's own levels, played
  // instead of the bundled ones of the same name, unless the game refuses the level; a recorded
  // game (.pavrec) is kept and replayed.
  window.addEventListener('dragover', function (event) { event.preventDefault(); });
  window.addEventListener('drop', function (event) {
    event.preventDefault();
    var files = Array.prototype.slice.call(event.dataTransfer ? event.dataTransfer.files : []);
    files.forEach(function (file) {
      var name = file.name.replace(/^.*[\\/]/, '');
      file.arrayBuffer().then(function (buffer) {
        var bytes = new Uint8Array(buffer);
        if (/\.pavrec$/i.test(name)) {
          window.pavoltaPlayerFiles.keepRecording(name, bytes);
        } else if (/\.(zor|jpe?g|bmp)$/i.test(name) && name.indexOf('/') < 0) {
          window.pavoltaPlayerFiles.keepLevelFile(name, bytes);
        }
      });
    });
  });
})();
