// The replay viewer's buttons in the page, under the picture: the viewer's own keys (K, comma,
// period, [ and ], Home, H, F1, T) pressed for a finger or a mouse, through the very events a
// keyboard sends, so that the game's viewer answers them as it answers the keyboard. They show
// once the viewer has started (a replay the page's checks compare, or whose frame they hold, has
// none), follow where it stands (paused or playing, the speed, the hand, the help), and once the
// game is taken over give way to the download of the game being recorded.
(function () {
  'use strict';
  var root = document.documentElement;
  var bar = document.getElementById('viewer');
  if (!bar) return;
  var speed = document.getElementById('viewer-speed');
  var download = document.getElementById('viewer-download');
  // What a keyboard's event carries for each key.
  var KEYS = {
    KeyK: { key: 'k', keyCode: 75 },
    Comma: { key: ',', keyCode: 188 },
    Period: { key: '.', keyCode: 190 },
    BracketLeft: { key: '[', keyCode: 219 },
    BracketRight: { key: ']', keyCode: 221 },
    Home: { key: 'Home', keyCode: 36 },
    KeyH: { key: 'h', keyCode: 72 },
    F1: { key: 'F1', keyCode: 112 },
    KeyT: { key: 't', keyCode: 84 }
  };
  // Held at least this long, as a finger's press is; held longer, the comma plays backwards.
  var SHORTEST_PRESS_MS = 80;

  function sendKey(type, code) {
    var known = KEYS[code];
    var event = new KeyboardEvent(type, { code: code, key: known.key, bubbles: true, cancelable: true });
    Object.defineProperty(event, 'keyCode', { get: function () { return known.keyCode; } });
    Object.defineProperty(event, 'which', { get: function () { return known.keyCode; } });
    window.dispatchEvent(event);
  }
  function press(button) {
    if (button.pavoltaDown) return;
    button.pavoltaDown = Date.now();
    button.classList.add('held');
    sendKey('keydown', button.dataset.key);
  }
  function release(button) {
    var down = button.pavoltaDown;
    if (!down) return;
    button.pavoltaDown = 0;
    setTimeout(function () {
      button.classList.remove('held');
      sendKey('keyup', button.dataset.key);
    }, Math.max(0, SHORTEST_PRESS_MS - (Date.now() - down)));
  }

  Array.prototype.forEach.call(bar.querySelectorAll('button[data-key]'), function (button) {
    button.addEventListener('pointerdown', function (event) {
      // The keyboard's focus stays where it was; nothing is selected or scrolled.
      event.preventDefault();
      if (button.setPointerCapture) {
        try { button.setPointerCapture(event.pointerId); } catch (e) { /* a synthetic pointer */ }
      }
      press(button);
    });
    button.addEventListener('pointerup', function () { release(button); });
    button.addEventListener('pointercancel', function () { release(button); });
    button.addEventListener('lostpointercapture', function () { release(button); });
    // A click with no pointer behind it: a screen reader's activation, or Enter on the button.
    button.addEventListener('click', function (event) {
      if (event.detail !== 0 || button.pavoltaDown) return;
      press(button);
      release(button);
    });
    button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  });
  window.addEventListener('keydown', function (event) {
    var button = document.activeElement;
    if (!event.isTrusted || event.key !== 'Enter' || !button || !bar.contains(button)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    button.click();
  }, true);

  // The game being recorded since the take-over, as far as it has gone, under the viewer's name.
  download.addEventListener('click', function () {
    var bytes;
    try { bytes = FS.readFile(Module.pavoltaTakeOverFile); } catch (e) { return; }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = Module.pavoltaTakeOverFile.replace(/^.*\//, '');
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  });

  function pressed(code, on) {
    var button = bar.querySelector('button[data-key="' + code + '"]');
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
    return button;
  }
  var pause = bar.querySelector('button[data-key="KeyK"]');
  function follow(state) {
    if (bar.hidden) {
      bar.hidden = false;
      root.classList.add('viewing');
      if (window.pavoltaTouch) window.pavoltaTouch.fit();
    }
    pause.textContent = state.paused ? 'Lecture' : 'Pause';
    pause.setAttribute('aria-label', state.paused ? 'K : reprendre la lecture' : 'K : pause');
    speed.textContent = state.speed.replace(/^x/, '×\u202f');
    pressed('KeyH', state.hand);
    pressed('F1', state.help);
    if (state.takenOver && download.hidden) {
      Array.prototype.forEach.call(bar.querySelectorAll('.viewer-control'), function (control) { control.hidden = true; });
      download.hidden = false;
      root.classList.add('taken-over');
      if (window.pavoltaTouch) window.pavoltaTouch.fit();
    }
  }
  window.pavoltaViewerButtons = { follow: follow };
})();
