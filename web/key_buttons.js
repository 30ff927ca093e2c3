// The page's buttons that stand for keys (the game's own under touch.js, the replay viewer's
// under viewer.js): a button goes into the game as its key would, through the very events a
// keyboard sends, held while the finger or the mouse button stays on it, so that what a button
// does is recorded, and replays, as the key's press.
(function () {
  'use strict';
  // A press is held at least this long, as a finger's is: the fullscreen key's release is what
  // lets the browser go fullscreen, once the game has seen the key go down.
  var SHORTEST_PRESS_MS = 80;
  // What a keyboard's event carries for each key a button may stand for: the game's keys a phone
  // lacks, then the replay viewer's.
  var KEYS = {
    Space: { key: ' ', keyCode: 32 },
    KeyC: { key: 'c', keyCode: 67 },
    KeyP: { key: 'p', keyCode: 80 },
    KeyM: { key: 'm', keyCode: 77 },
    PageUp: { key: 'PageUp', keyCode: 33 },
    PageDown: { key: 'PageDown', keyCode: 34 },
    F11: { key: 'F11', keyCode: 122 },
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

  // `known`: what a keyboard's event carries for the key of this code.
  function sendKey(type, code, known) {
    var event = new KeyboardEvent(type, { code: code, key: known.key, bubbles: true, cancelable: true });
    // Older keyboard code reads these two; a built event has them at 0.
    Object.defineProperty(event, 'keyCode', { get: function () { return known.keyCode; } });
    Object.defineProperty(event, 'which', { get: function () { return known.keyCode; } });
    window.dispatchEvent(event);
  }

  function press(button) {
    if (button.pavoltaDown) return;
    button.pavoltaDown = Date.now();
    button.classList.add('held');
    sendKey('keydown', button.dataset.key, button.pavoltaKey);
  }
  function release(button) {
    var down = button.pavoltaDown;
    if (!down) return;
    button.pavoltaDown = 0;
    setTimeout(function () {
      button.classList.remove('held');
      sendKey('keyup', button.dataset.key, button.pavoltaKey);
    }, Math.max(0, SHORTEST_PRESS_MS - (Date.now() - down)));
  }

  // Each button[data-key] inside `container` pressed by a finger, the mouse or a screen reader.
  function wire(container) {
    Array.prototype.forEach.call(container.querySelectorAll('button[data-key]'), function (button) {
      button.pavoltaKey = KEYS[button.dataset.key];
      button.addEventListener('pointerdown', function (event) {
        // The keyboard's focus stays where it was; no text is selected, nothing scrolls.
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
  }

  window.pavoltaKeyButtons = { wire: wire, press: press, release: release };
})();
