// The page's side of the game: the data folder kept in IndexedDB, the loading bar, the service
// worker, and the hooks the browser tests use (window.stairwisePage).
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  // ?headless starts the runtime without the game, for calls through Module.callMain.
  const headless = params.has('headless');
  const DATA_FOLDER = '/data';
  const MODS_FOLDER = DATA_FOLDER + '/mods';

  const page = {
    headless,
    firstFrameMs: null,
    ready: false,
    syncs: 0,
    syncError: null,
    output: [],
    errors: [],
    // The last frames' durations (ms of the main loop's pass: game steps and drawing), and when
    // the last one ended.
    frameTimes: [],
    frames: 0,
    lastFrameEnd: 0,
  };
  window.stairwisePage = page;

  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const loadingText = document.getElementById('loading-text');

  function showProgress(text) {
    const match = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (match && Number(match[2]) > 0) fill.style.width = `${(100 * Number(match[1])) / Number(match[2])}%`;
    loadingText.textContent = match ? '' : text || '';
  }

  // Copies the in-memory data folder to IndexedDB; a request during a copy makes one more after it.
  let syncing = false;
  let syncAgain = false;
  function persistDataFolder() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        page.syncError = String(error);
        console.error('stairwise: the data folder could not be kept in the browser', error);
      }
      if (syncAgain) {
        syncAgain = false;
        persistDataFolder();
      } else {
        page.syncs += 1;
      }
    });
  }
  page.persistDataFolder = persistDataFolder;
  page.dataSettled = () => !syncing;

  // Before main runs: the data folder from IndexedDB (the game starts once it is read).
  function mountDataFolder() {
    const FS = Module.FS;
    FS.mkdir(DATA_FOLDER);
    FS.mount(FS.filesystems.IDBFS, {}, DATA_FOLDER);
    Module.addRunDependency('data-folder');
    FS.syncfs(true, (error) => {
      if (error) console.error('stairwise: the saved data could not be read from the browser', error);
      if (!headless) {
        const mods = FS.analyzePath(MODS_FOLDER + '/ModsConfig');
        if (mods.exists) Module.arguments.push('--mods', MODS_FOLDER);
      }
      Module.removeRunDependency('data-folder');
    });
  }

  function noteLine(line, list) {
    list.push(line);
    const firstFrame = /first frame shown (\d+) ms/.exec(line);
    if (firstFrame) {
      page.firstFrameMs = performance.now();  // since the navigation started
      loading.classList.add('done');
    }
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: ['play', '--data', DATA_FOLDER],
    noInitialRun: headless,
    preRun: [mountDataFolder],
    persistDataFolder,
    print: (line) => {
      noteLine(line, page.output);
      console.log(line);
    },
    printErr: (line) => {
      noteLine(line, page.errors);
      console.error(line);
    },
    setStatus: showProgress,
    preMainLoop: () => {
      page.frameStart = performance.now();
    },
    postMainLoop: () => {
      page.lastFrameEnd = performance.now();
      page.frames += 1;
      page.frameTimes.push(page.lastFrameEnd - page.frameStart);
      if (page.frameTimes.length > 600) page.frameTimes.shift();
    },
    onRuntimeInitialized: () => {
      page.ready = true;
      if (headless) loading.classList.add('done');
    },
    onAbort: (what) => {
      loading.classList.remove('done');
      loadingText.textContent = `The game stopped: ${what}`;
    },
  };

  // A tab being closed or hidden keeps what the last copy may have missed (best effort: the
  // copy after each store write is what keeps a save).
  window.addEventListener('pagehide', () => {
    if (Module.FS) persistDataFolder();
  });

  // The canvas takes the keyboard, as the window does.
  document.getElementById('canvas').addEventListener('pointerdown', (event) => event.target.focus());
  // No pinch zoom or double-tap zoom on a phone.
  document.addEventListener('gesturestart', (event) => event.preventDefault());
  document.addEventListener('dblclick', (event) => event.preventDefault());

  if ('serviceWorker' in navigator && !headless && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('stairwise: no offline copy', error));
  }
})();
