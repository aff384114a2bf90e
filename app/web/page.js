// The page around the game: it checks that the browser can run it, hands the address's
// options to the program, fetches the pictures of the profile the program picked, sizes the
// canvas to the frame's shape inside the viewport, keeps the data folder in IndexedDB
// (written through after every frame that changed it, one tab at a time), tells the program
// when the page is hidden and shown, and shows a loading sign until the first frame and any
// error instead of a blank page.
'use strict';

(function () {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  // A bot's game (autoplay) is kept apart, as on the desktop, so its scores never become
  // the player's: IndexedDB names each folder's store after its path.
  const dataFolder = /(^|&)autoplay(=|&|$)/.test(location.search.replace(/^\?/, '')) ? '/bot-data' : '/data';
  let frame = null; // the game's frame, [width, height] pixels, once the program chose it
  let failed = false;

  function showError(text) {
    failed = true;
    console.error('brimble: ' + text);
    status.textContent = text;
    status.className = 'error';
    status.hidden = false;
  }

  // What the game needs of the browser, checked before anything is fetched.
  function missingFeature() {
    const probe = document.createElement('canvas');
    if (!probe.getContext('webgl2') && !probe.getContext('webgl')) {
      return 'This browser cannot draw the game: WebGL is missing or turned off.';
    }
    if (typeof indexedDB === 'undefined' || indexedDB === null) {
      return 'This browser keeps no data for the page (IndexedDB is missing or blocked), so the game cannot keep its scores.';
    }
    return null;
  }

  // The canvas takes the frame's shape, as large as the viewport holds, in the middle; the
  // page's own background fills the rest (matchRoomToFrame). SDL reads the canvas's CSS
  // size and draws at it times the device pixel ratio.
  function fitCanvas() {
    if (!frame) return;
    // Device pixels per frame pixel; the half pixel keeps SDL's rounding down of CSS size
    // times ratio from losing a row, which would show as a black line.
    const ratio = window.devicePixelRatio || 1;
    let scale = Math.min((stage.clientWidth * ratio) / frame[0], (stage.clientHeight * ratio) / frame[1]);
    // A frame the page chose from this viewport fits it at its own pixels: drawn at exactly
    // those, it has no sliver of a letterbox.
    if (scale >= 1 && scale < 1.05) scale = 1;
    canvas.style.width = (Math.floor(frame[0] * scale) + 0.5) / ratio + 'px';
    canvas.style.height = (Math.floor(frame[1] * scale) + 0.5) / ratio + 'px';
  }
  window.addEventListener('resize', fitCanvas);

  // --- the pictures -----------------------------------------------------------------------
  function fetchPack(name) {
    const base = 'packs/' + name;
    return Promise.all([
      fetch(base + '.json').then((r) => {
        if (!r.ok) throw new Error(base + '.json: HTTP ' + r.status);
        return r.json();
      }),
      fetch(base + '.data').then((r) => {
        if (!r.ok) throw new Error(base + '.data: HTTP ' + r.status);
        return r.arrayBuffer();
      }),
    ]);
  }
  // Fetched while the program itself loads: every profile needs the sounds and the font.
  const commonPack = fetchPack('common');
  commonPack.catch(() => {}); // reported where it is awaited

  function unpack([index, data]) {
    for (const file of index.files) {
      const folder = file.filename.substring(0, file.filename.lastIndexOf('/'));
      FS.mkdirTree(folder);
      FS.writeFile(file.filename, new Uint8Array(data, file.start, file.end - file.start));
    }
  }

  function loadPictures(profile, width, height) {
    frame = [width, height];
    fitCanvas();
    window.brimbleProfile = profile;
    Promise.all([commonPack, fetchPack(profile)])
      .then((packs) => {
        packs.forEach(unpack);
        Module._brimble_page_start();
        keepOffline(['packs/' + profile + '.json', 'packs/' + profile + '.data']);
      })
      .catch((error) => showError('The game\'s pictures could not be loaded (' + error.message + ').'));
  }

  // Registered once the game shows, so that its install (which fetches the page's files to
  // keep them) does not compete with the first visit's own fetches.
  function registerOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((error) =>
      console.warn('brimble: no offline copy (' + error.message + ')'),
    );
  }

  // The service worker keeps the page's own files when it installs; the profile's pictures
  // were fetched before it controlled the page, so it is told to keep them too.
  function keepOffline(files) {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.ready.then((registration) => registration.active.postMessage({ keep: files }));
  }

  // --- the data folder ----------------------------------------------------------------------
  // IDBFS keeps a copy of the folder in memory and copies changed files to IndexedDB when
  // asked. One tab at a time owns the stored copy (a Web Lock, held while the page is
  // shown): it reads the folder when it takes the lock and writes it through after every
  // frame that changed a file; a hidden page writes, then lets go, so a tab shown next reads
  // what this one wrote and a best score only rises. The folder is written between frames,
  // after whatever the frame wrote is whole: a sync from inside a write (emscripten's fsync
  // syncs the folder when built with ASYNCIFY) stores an atomic write's temporary before its
  // rename, and a page closed then keeps the temporary alone.
  const lockName = 'brimble' + dataFolder; // one lock for each folder
  let releaseLock = null;
  let writing = false;
  let writeAgain = false;
  let stamps = '';

  function folderStamps() {
    const parts = [];
    const walk = (path) => {
      for (const name of FS.readdir(path)) {
        if (name === '.' || name === '..') continue;
        const child = path + '/' + name;
        const stat = FS.stat(child);
        if (FS.isDir(stat.mode)) walk(child);
        else parts.push(child + ' ' + stat.mtime.getTime() + ' ' + stat.size);
      }
    };
    walk(dataFolder);
    return parts.sort().join('\n');
  }

  function sync(populate) {
    return new Promise((resolve, reject) =>
      FS.syncfs(populate, (error) => (error ? reject(error) : resolve())),
    );
  }

  function writeThrough() {
    if (!releaseLock) return Promise.resolve();
    if (writing) {
      writeAgain = true;
      return Promise.resolve();
    }
    writing = true;
    window.brimbleDataSaved = false;
    stamps = folderStamps();
    return sync(false)
      .catch((error) => console.error('brimble: the data folder could not be saved: ' + error))
      .finally(() => {
        writing = false;
        if (writeAgain) {
          writeAgain = false;
          writeThrough();
        } else {
          window.brimbleDataSaved = true;
        }
      });
  }

  function takeLock() {
    if (!navigator.locks) {
      // No Web Locks: this tab reads and writes as if it were alone.
      releaseLock = () => {};
      return sync(true);
    }
    // Another tab shown at the same time holds it: this one says so and waits its turn.
    const waiting = setTimeout(() => {
      status.textContent = 'Brimble is open in another tab: it goes on here once that one is hidden or closed.';
      status.hidden = false;
    }, 1000);
    return new Promise((resolve, reject) => {
      navigator.locks.request(lockName, () => {
        clearTimeout(waiting);
        if (window.brimbleFirstFrameMs) status.hidden = true;
        const held = new Promise((release) => {
          releaseLock = release;
        });
        sync(true).then(() => {
          stamps = folderStamps();
          resolve();
        }, reject);
        return held;
      });
    });
  }

  function letGoOfLock() {
    const release = releaseLock;
    if (!release) return;
    writeThrough().then(() => {
      releaseLock = null;
      release();
    });
  }

  // --- the room around the frame ------------------------------------------------------------
  // The viewport's room around the frame takes the colours of the frame's own top and bottom
  // rows (the sky above, the clouds below), looked at now and then, so the frame seems to go
  // on instead of sitting between bars. Read in the frame that drew them, before the browser
  // shows and clears the canvas.
  function rowColour(gl, y) {
    const width = gl.drawingBufferWidth;
    const row = new Uint8Array(width * 4);
    gl.readPixels(0, y, width, 1, gl.RGBA, gl.UNSIGNED_BYTE, row);
    const sum = [0, 0, 0, 0];
    for (let i = 0; i < row.length; i += 4) for (let c = 0; c < 4; c++) sum[c] += row[i + c];
    // A rAF in which the game drew nothing reads the cleared buffer: no colour to take.
    if (sum[3] === 0) return null;
    return 'rgb(' + sum.slice(0, 3).map((v) => Math.round(v / width)).join(',') + ')';
  }
  // True once the colours were taken.
  function matchRoomToFrame() {
    const gl = Module.ctx;
    if (!gl) return false;
    // A few rows in: the canvas may hold a row more than the frame, left black.
    const top = rowColour(gl, gl.drawingBufferHeight - 3);
    const bottom = rowColour(gl, 2);
    if (!top || !bottom) return false;
    const box = canvas.getBoundingClientRect();
    document.body.style.background = 'linear-gradient(' + top + ' 0px, ' + top + ' ' + box.top + 'px, ' +
      bottom + ' ' + box.bottom + 'px, ' + bottom + ' 100%)';
    return true;
  }
  let roomMatchedAt = -Infinity;

  // --- the program's frames and the page's visibility ---------------------------------------
  function afterFrame(frames) {
    if (frames - roomMatchedAt >= 120 && matchRoomToFrame()) roomMatchedAt = frames;
    if (!window.brimbleFirstFrameMs) {
      // Since the address was opened: the page's clock starts with its navigation.
      window.brimbleFirstFrameMs = performance.now();
      status.hidden = true;
      console.log('brimble: first frame after ' + Math.round(window.brimbleFirstFrameMs) + ' ms');
      registerOffline();
    }
    window.brimbleFrames = frames;
    if (releaseLock && !writing && folderStamps() !== stamps) writeThrough();
  }

  // The share button's score card, from the program's file system to the player's downloads;
  // the file itself goes, as the download holds it now.
  function offerDownload(path) {
    try {
      const picture = new Blob([FS.readFile(path)], { type: 'image/png' });
      FS.unlink(path);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(picture);
      link.download = path.substring(path.lastIndexOf('/') + 1);
      document.body.appendChild(link);
      link.click();
      link.remove();
      // The browser has read the address once the click's download began.
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      return true;
    } catch (error) {
      console.warn('brimble: the score card ' + path + ' could not be offered: ' + error);
      return false;
    }
  }

  function ended() {
    window.brimbleEnded = true;
    writeThrough();
  }

  // On the window, so it runs after SDL's listener on the document has queued the change.
  window.addEventListener('visibilitychange', () => {
    if (!Module.calledRun || failed) return;
    if (document.hidden) {
      Module._brimble_page_visibility(1);
      letGoOfLock();
    } else {
      takeLock().then(() => Module._brimble_page_visibility(0));
    }
  });

  // Lines the game writes: its standard output (the summary) as information, its standard
  // error (warnings, errors, and the whole log with verbose) as warnings, and a line that
  // names the program as an error, which the page shows too.
  window.Module = {
    canvas: canvas,
    // The address's query, which the program reads with its own option table.
    arguments: [location.search.replace(/^\?/, ''), dataFolder + '/'],
    print: (text) => console.log(text),
    printErr: (text) => (text.startsWith('brimble: ') ? console.error(text) : console.warn(text)),
    preRun: [
      () => {
        FS.mkdir(dataFolder);
        FS.mount(IDBFS, {}, dataFolder);
        Module.addRunDependency('data folder');
        takeLock()
          .catch((error) => showError('The game\'s data could not be read (' + error + ').'))
          .finally(() => Module.removeRunDependency('data folder'));
      },
    ],
    onAbort: (reason) => showError('The game stopped: ' + reason),
    brimblePage: { showError, loadPictures, afterFrame, offerDownload, ended },
  };
  window.addEventListener('error', (event) => {
    if (!failed) showError('The game stopped: ' + event.message);
  });

  const missing = missingFeature();
  if (missing) {
    showError(missing);
    return;
  }
  const program = document.createElement('script');
  program.src = 'brimble.js';
  program.async = true;
  program.onerror = () => showError('The game could not be loaded: check the connection.');
  document.body.appendChild(program);

})();
