// The page on a touch screen: the picture fitted to the screen (portrait or landscape, its
// proportions kept, never scrolled or zoomed), and the page's own buttons for the keys a phone
// lacks. A button goes into the game as its key would (key_buttons.js), through the very events
// a keyboard sends, so a game played by touch is recorded, and replays, as one played on a
// keyboard. The finger on the picture itself is the game's own: it steers as the mouse does, and
// a tap serves.
(function () {
  'use strict';
  var root = document.documentElement;
  var canvas = document.getElementById('canvas');
  var keys = document.getElementById('keys');
  var toggle = document.getElementById('keys-toggle');
  var title = document.querySelector('h1');
  var GAP_PX = 8;
  var press = window.pavoltaKeyButtons.press, release = window.pavoltaKeyButtons.release;
  window.pavoltaKeyButtons.wire(keys);

  // The buttons are shown for a touch screen, and to anyone who asks for them.
  function showKeys(shown) {
    root.classList.toggle('keys-shown', shown);
    keys.hidden = !shown;
    toggle.setAttribute('aria-pressed', shown ? 'true' : 'false');
    fit();
  }
  // Shown as the button goes down: the game may take the pointer as it comes up, and the click
  // would then be the game's. A click with no pointer behind it is a screen reader's.
  toggle.addEventListener('pointerdown', function (event) {
    event.preventDefault();
    showKeys(keys.hidden);
  });
  toggle.addEventListener('click', function (event) { if (event.detail === 0) showKeys(keys.hidden); });
  var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  function touched() {
    window.removeEventListener('touchstart', touched, true);
    if (keys.hidden) showKeys(true);
  }
  window.addEventListener('touchstart', touched, { capture: true, passive: true });

  // Browsers start sound only from a touch's end, not its start, which is all the game's sound
  // listens for.
  function resumeSound() {
    var sound = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (sound && sound.state === 'suspended') sound.resume();
  }
  window.addEventListener('touchend', resumeSound, true);
  window.addEventListener('pointerup', resumeSound, true);

  // Keyboard players reach the buttons with Tab, which the game's page otherwise keeps from the
  // browser; Enter on a button presses it (Space stays the game's own key).
  window.addEventListener('keydown', function (event) {
    if (!event.isTrusted) return;
    var inKeys = document.activeElement && document.activeElement.closest &&
                 document.activeElement.closest('#keys, #keys-toggle');
    if (event.key === 'Tab') {
      var order = [canvas, toggle].concat(keys.hidden ? [] : Array.prototype.slice.call(keys.querySelectorAll('button')))
        .concat(Array.prototype.slice.call(document.querySelectorAll('#viewer:not([hidden]) button:not([hidden])')));
      var at = order.indexOf(document.activeElement);
      var next = order[(at + (event.shiftKey ? order.length - 1 : 1) + order.length) % order.length];
      event.preventDefault();
      next.focus();
    } else if (event.key === 'Enter' && inKeys) {
      event.preventDefault();
      event.stopImmediatePropagation();
      var button = document.activeElement;
      if (button === toggle) showKeys(keys.hidden);
      else if (button.dataset.key) { press(button); release(button); }
    }
  }, true);

  // The picture as large as the screen leaves room for, never larger than the game draws it, its
  // proportions kept. Only once the game has made its window: SDL decides then whether the
  // page's style sizes the canvas, and would then size the game's picture to the page.
  var windowMade = false;
  function fit() {
    if (!windowMade || !canvas.width || !canvas.height) return;
    var body = window.getComputedStyle(document.body);
    var width = document.body.clientWidth - parseFloat(body.paddingLeft) - parseFloat(body.paddingRight);
    var height = document.body.clientHeight - parseFloat(body.paddingTop) - parseFloat(body.paddingBottom);
    if (title && title.offsetParent !== null) height -= title.offsetHeight + parseFloat(window.getComputedStyle(title).marginBottom);
    if (!keys.hidden) {
      if (window.matchMedia('(orientation: landscape)').matches) width -= keys.offsetWidth + GAP_PX;
      else height -= keys.offsetHeight + GAP_PX;
    }
    // The replay viewer's buttons stand under the picture.
    var viewer = document.getElementById('viewer');
    if (viewer && !viewer.hidden) height -= viewer.offsetHeight + GAP_PX;
    var scale = Math.max(0.1, Math.min(1, width / canvas.width, height / canvas.height));
    root.style.setProperty('--fit-width', Math.floor(canvas.width * scale) + 'px');
    root.style.setProperty('--fit-height', Math.floor(canvas.height * scale) + 'px');
  }
  new MutationObserver(function () {
    if (canvas.width > 1 && canvas.height > 1 && !windowMade) {
      windowMade = true;
      root.classList.add('fitted');
    }
    fit();
  }).observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  document.addEventListener('fullscreenchange', fit);

  // Asked to go fullscreen, the game sizes its picture by the canvas's style just then: the size
  // the screen will give, not the fitted one. The fitted size comes back only once the game has
  // taken its window's size again, as fullscreen ends or is refused (the game hears of that
  // first: it listens from the moment it asks).
  var requestFullscreen = Element.prototype.requestFullscreen;
  if (requestFullscreen) {
    Element.prototype.requestFullscreen = function () {
      if (this === canvas && !root.classList.contains('fullscreen-asked')) {
        root.classList.add('fullscreen-asked');
        document.addEventListener('fullscreenchange', function windowed() {
          if (document.fullscreenElement) return;
          document.removeEventListener('fullscreenchange', windowed);
          root.classList.remove('fullscreen-asked');
          fit();
        });
      }
      return requestFullscreen.apply(this, arguments);
    };
  }

  window.pavoltaTouch = { showKeys: showKeys, fit: fit };
  if (coarse) showKeys(true);
})();
