// The replay viewer's buttons in the page, under the picture: the viewer's own keys (K, comma,
// period, [ and ], Home, H, F1, T) pressed for a finger or a mouse, through the very events a
// keyboard sends (key_buttons.js), so that the game's viewer answers them as it answers the
// keyboard. They show once the viewer has started (a replay the page's checks compare, or whose
// frame they hold, has none), follow where it stands (paused or playing, the speed, the hand, the
// help), and once the game is taken over give way to the download of the game being recorded.
(function () {
  'use strict';
  var root = document.documentElement;
  var bar = document.getElementById('viewer');
  if (!bar) return;
  var speed = document.getElementById('viewer-speed');
  var download = document.getElementById('viewer-download');
  // Held past a moment, the comma plays backwards.
  window.pavoltaKeyButtons.wire(bar);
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

  // The viewer tells where it stands at every frame it shows; the page is touched only where that
  // changed, since every write to it has the browser lay out and paint the row again.
  function set(element, name, value) {
    if (name === 'text') {
      if (element.textContent !== value) element.textContent = value;
    } else if (element.getAttribute(name) !== value) {
      element.setAttribute(name, value);
    }
  }
  function pressed(code, on) {
    set(bar.querySelector('button[data-key="' + code + '"]'), 'aria-pressed', on ? 'true' : 'false');
  }
  var pause = bar.querySelector('button[data-key="KeyK"]');
  function follow(state) {
    if (bar.hidden) {
      bar.hidden = false;
      root.classList.add('viewing');
      if (window.pavoltaTouch) window.pavoltaTouch.fit();
    }
    set(pause, 'text', state.paused ? 'Lecture' : 'Pause');
    set(pause, 'aria-label', state.paused ? 'K : reprendre la lecture' : 'K : pause');
    set(speed, 'text', state.speed.replace(/^x/, '×\u202f'));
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
