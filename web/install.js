// Registers the service worker (sw.js) that keeps the page's files, so the game starts with no
// network after the first visit. Browsers run one only on HTTPS or localhost; elsewhere the page
// simply plays online. Registered after the page has loaded, so that the worker's own download
// of the files does not slow the first start.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('lanekeep: no offline play (' + error + ')');
    });
  });
})();
