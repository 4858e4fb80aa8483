// Live updates for the web display's pages: the server sends each page's
// new content as an event after every change of the race; the page swaps
// it in without a reload. The content is made and escaped by the server.
(function () {
  'use strict';
  var main = document.getElementById('live');
  if (!main || !window.EventSource) {
    return;
  }
  var view = main.getAttribute('data-view');
  var source = new EventSource('/api/events?view=' + encodeURIComponent(view));
  source.addEventListener('open', function () {
    document.body.classList.remove('offline');
  });
  source.addEventListener('error', function () {
    document.body.classList.add('offline');
  });
  source.addEventListener('update', function (event) {
    main.innerHTML = event.data;
    if (event.lastEventId) {
      main.setAttribute('data-version', event.lastEventId);
    }
  });

  // A TV cannot scroll: the kiosk pages through what does not fit.
  if (view === 'kiosk') {
    window.setInterval(function () {
      var page = window.innerHeight * 0.9;
      var end = document.documentElement.scrollHeight - window.innerHeight;
      var next = window.scrollY >= end - 2 ? 0 : Math.min(end, window.scrollY + page);
      window.scrollTo(0, next);
    }, 6000);
  }
})();
