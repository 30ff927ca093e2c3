// Offers the page's files to the browser to keep (sw.js): after one visit the game starts without
// the network. A newer build fetched in the background during an earlier visit takes over here,
// as the page starts, and the page starts again from it: never old and new files together.
(function () {
  'use strict';
  var state = window.pavoltaOffline = { kept: false, version: null };
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  var workers = navigator.serviceWorker;
  function ask(worker) {
    workers.addEventListener('message', function (event) {
      if (event.data && event.data.version) state.version = event.data.version;
    });
    worker.postMessage('version');
  }
  function register() {
    workers.register('sw.js').then(function () {
      return workers.ready.then(function (ready) {
        state.kept = true;
        ask(workers.controller || ready.active);
      });
    }).catch(function (error) {
      console.warn('Pavolta: the browser keeps no copy of the game for offline play (' + error.message + ')');
    });
  }
  // Offered once the game has what it starts with, so that on a first visit the copy's download
  // does not slow the game's own.
  function registerOnceStarted() {
    if (window.Module && (Module.calledRun || Module.pavoltaEnded)) register();
    else setTimeout(registerOnceStarted, 200);
  }
  workers.getRegistration().then(function (registration) {
    if (registration && registration.waiting && workers.controller) {
      var next = registration.waiting;
      next.addEventListener('statechange', function () {
        if (next.state === 'activated') window.location.reload();
      });
      next.postMessage('take-over');
      return;
    }
    registerOnceStarted();
  });
})();
