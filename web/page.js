// The page around the game: the canvas filling the screen, a progress bar while the game loads,
// the first tap (sound; full screen on a phone), the back gesture as the back key, the page being
// hidden, the page's arguments, and the screen after a run ends. The game (lanekeep.js) loads
// after this script and finds its settings in Module.
(function () {
  'use strict';

  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var bar = document.getElementById('bar');
  var statusLine = document.getElementById('status');
  var ended = document.getElementById('ended');
  var heading = ended.querySelector('h1');
  var why = document.getElementById('why');
  var saveRecording = document.getElementById('save-recording');
  var notice = document.getElementById('notice');

  // A touch screen of a phone's size: the game shows its turn-your-phone hint when held upright.
  var phone = (window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0) &&
      Math.min(screen.width, screen.height) <= 600;

  // ?args=--level%201%20--bot%20greedy: the game's command-line options, for tests. They go to
  // the game's option parser and nowhere else.
  function pageArguments() {
    var text = new URLSearchParams(location.search).get('args');
    if (!text) return [];
    var args = text.split(/\s+/).filter(function (a) { return a.length > 0; });
    if (args.length > 0 && args[0].slice(0, 2) !== '--') {
      showNotice('The page\'s arguments are the game\'s options (--level 1 ...); ignored.');
      return [];
    }
    return args;
  }

  // The file name --record gives, for the download; only its last part, in plain letters.
  function recordingName(args) {
    var i = args.indexOf('--record');
    var path = i >= 0 && i + 1 < args.length ? args[i + 1] : '';
    var name = path.split('/').pop().replace(/[^A-Za-z0-9._-]/g, '_');
    return name && name !== '.' && name !== '..' ? name : 'lanekeep-recording.json';
  }

  var noticeTimer = 0;
  function showNotice(text) {
    notice.textContent = text;
    notice.classList.remove('hidden');
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { notice.classList.add('hidden'); }, 8000);
  }

  // "Downloading data... (12/345)": the packed content is most of what loads.
  function setStatus(text) {
    if (!text) {
      loading.classList.add('hidden');
      return;
    }
    var m = /\((\d+)\/(\d+)\)/.exec(text);
    if (m && Number(m[2]) > 0) {
      var percent = Math.min(100, Math.round(100 * Number(m[1]) / Number(m[2])));
      progress.style.width = percent + '%';
      bar.setAttribute('aria-valuenow', String(percent));
      statusLine.textContent = 'Loading… ' + percent + '%';
    } else if (/Running/.test(text)) {
      progress.style.width = '100%';
      statusLine.textContent = 'Starting…';
    }
  }

  // What the game printed lately: shown when a run cannot start.
  var lastErrors = [];
  function remember(text) {
    lastErrors.push(text);
    if (lastErrors.length > 50) lastErrors.shift();
  }
  function print(text) {
    remember(text);
    console.log(text);
  }
  function printErr(text) {
    remember(text);
    console.warn(text);
  }

  var args = pageArguments();
  var running = true;
  var endedAt = 0;
  var page = window.lanekeepPage = {
    phone: phone,
    firstFrameMs: null,  // since the page began to load, once the game drew its first frame
    endedMs: null,       // since the page began to load, when the last run ended
    runs: 0,             // runs ended so far
    lastCode: null,
  };

  function download(name, text) {
    var url = URL.createObjectURL(new Blob([text], {type: 'application/json'}));
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
  }

  function recording() {
    return window.Module.lanekeep ? window.Module.lanekeep.recording() : '';
  }

  function runEnded(code) {
    running = false;
    endedAt = performance.now();
    page.endedMs = endedAt;
    page.runs++;
    page.lastCode = code;
    loading.classList.add('hidden');
    // The game's own lines say why; the usage after them would bury that.
    var said = lastErrors.filter(function (line) { return /^lanekeep: /.test(line); });
    why.textContent = code === 2 ? (said.length > 0 ? said : lastErrors).join('\n') : '';
    why.classList.toggle('hidden', code !== 2);
    heading.textContent = window.Module.lanekeepPlaying ? 'tap to play again' :
        'the game could not start';
    saveRecording.classList.toggle('hidden', recording() === '');
    ended.classList.remove('hidden');
  }

  saveRecording.addEventListener('click', function (e) {
    e.stopPropagation();
    download(recordingName(args), recording());
  });

  // A new run; the tap that ended the last one must not start it.
  ended.addEventListener('click', function () {
    if (running || !window.Module.lanekeepPlaying || performance.now() - endedAt < 300) return;
    running = true;
    ended.classList.add('hidden');
    lastErrors = [];
    window.Module.lanekeep.again();
  });

  function lockLandscape() {
    if (screen.orientation && screen.orientation.lock)
      screen.orientation.lock('landscape').catch(function () {});
  }

  function fullScreen() {
    var el = document.documentElement;
    var ask = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!ask || document.fullscreenElement) return;
    try {
      var asked = ask.call(el, {navigationUI: 'hide'});
      if (asked && asked.then) asked.then(lockLandscape, function () {});
    } catch (ignored) {}
  }

  // The first tap or key: the browser lets sound start only now, and a phone's page may go full
  // screen only now. The back gesture gets a page to go back from.
  var tapEvents = ['pointerup', 'touchend', 'keydown'];
  function firstTap() {
    tapEvents.forEach(function (name) { document.removeEventListener(name, firstTap, true); });
    var sdl = window.Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended')
      sdl.audioContext.resume().catch(function () {});
    if (phone) fullScreen();
    history.pushState({lanekeep: 'playing'}, '');
  }
  tapEvents.forEach(function (name) { document.addEventListener(name, firstTap, true); });

  // The back gesture is the back key (Escape to the game); after a run it leaves the page.
  window.addEventListener('popstate', function () {
    if (!running || !window.Module.lanekeep) return;
    window.Module.lanekeep.back();
    history.pushState({lanekeep: 'playing'}, '');
  });

  // The page hidden: the game hears of it at once (its battle pauses), and the store is
  // written. A listener on window runs after the game's own on the document.
  window.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && running && window.Module.lanekeep)
      window.Module.lanekeep.hidden();
  });
  window.addEventListener('pagehide', function () {
    if (window.Module.lanekeep) window.Module.lanekeep.save();
  });

  // R: the recording so far, when the page's arguments asked for one.
  window.addEventListener('keydown', function (e) {
    if (e.key !== 'r' && e.key !== 'R') return;
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    var text = recording();
    if (text) download(recordingName(args), text);
  });

  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.addEventListener('webglcontextlost', function (e) { e.preventDefault(); });

  window.Module = {
    canvas: canvas,
    arguments: args,
    lanekeepPhone: phone,
    lanekeepEnded: runEnded,
    lanekeepNotice: showNotice,
    print: print,
    printErr: printErr,
    setStatus: setStatus,
    postRun: [function () {
      // main has returned: without a run (options it refused, --help) the page says so.
      if (!window.Module.lanekeepPlaying && page.runs === 0) runEnded(2);
      // The game's first animation frame runs before this one.
      requestAnimationFrame(function () { page.firstFrameMs = performance.now(); });
    }],
    onAbort: function (what) {
      lastErrors.push('lanekeep stopped: ' + what);
      runEnded(2);
    },
  };
})();
