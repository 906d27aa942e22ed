// The page around the program: it draws the pages the program hands over, turns the browser's
// keys into the program's, sounds the bell, and keeps the archives in the browser's storage
// with a list to download them from and a button to bring one back from the disk.
'use strict';

(function () {
  // The codes of console/keys.h, in the order the program numbers them.
  const Key = {
    Character: 0, Enter: 1, Backspace: 2, Delete: 3, Left: 4, Right: 5, Home: 6, End: 7,
    Escape: 8, Interrupt: 9,
  };
  const EditingKeys = {
    Enter: Key.Enter, Backspace: Key.Backspace, Delete: Key.Delete, ArrowLeft: Key.Left,
    ArrowRight: Key.Right, Home: Key.Home, End: Key.End, Escape: Key.Escape,
  };
  const ModifierKeys = new Set(['Control', 'Shift', 'Alt', 'AltGraph', 'Meta', 'CapsLock',
    'NumLock', 'ScrollLock', 'Dead', 'Process', 'Unidentified']);
  const WaitForAnyKey = 2;
  const PageWidth = 640, PageHeight = 350, CellWidth = 8, CellHeight = 14;
  // The folder of the archives, kept in the browser's storage; the program's working
  // directory.
  const ArchiveFolder = '/archivi';
  const JournalEnding = '-journal';
  // The bell of the window: a short, quiet tone.
  const BellHz = 880, BellSeconds = 0.08, BellVolume = 0.12, BellFadeSeconds = 0.005;

  function pad(number) { return String(number).padStart(2, '0'); }

  function pictureName(now) {
    return 'morv-' + now.getFullYear() + pad(now.getMonth() + 1) + pad(now.getDate()) + '-' +
      pad(now.getHours()) + pad(now.getMinutes()) + pad(now.getSeconds()) + '.png';
  }

  function offerDownload(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  class MorvPage {
    constructor(elements) {
      this.canvas = elements.canvas;
      this.context = this.canvas.getContext('2d', { alpha: false });
      this.list = elements.list;
      this.status = elements.status;
      // The page in its own 640 x 350 pixels, as the program made it: what F12 saves.
      this.page = document.createElement('canvas');
      this.page.width = PageWidth;
      this.page.height = PageHeight;
      this.pageContext = this.page.getContext('2d', { alpha: false });
      this.image = this.pageContext.createImageData(PageWidth, PageHeight);
      this.cursor = null;
      this.keys = [];
      this.waiter = null;
      this.wait = 0;
      this.keysFrom = 0;
      this.breakPressed = false;
      this.audio = null;
      this.syncing = Promise.resolve();
      this.state = 'loading';
      this.shownAt = null;
      // How long the program has worked between the keys, for measuring it.
      this.workMs = 0;
      this.workingSince = null;
      window.addEventListener('keydown', (event) => this.onKey(event));
      window.addEventListener('resize', () => this.render());
      elements.upload.addEventListener('change', (event) => this.upload(event.target));
      this.showLoading();
    }

    // Until the program draws its first page, the screen says what is coming, so that a page
    // still loading (or a picture of it) is not just a black rectangle.
    showLoading() {
      const context = this.pageContext;
      context.fillStyle = '#000';
      context.fillRect(0, 0, PageWidth, PageHeight);
      context.fillStyle = '#aaa';
      context.font = '16px monospace';
      context.textAlign = 'center';
      context.fillText('MORV: caricamento del programma...', PageWidth / 2, PageHeight / 2 - 10);
      context.fillText('Le istruzioni sono sotto la pagina.', PageWidth / 2, PageHeight / 2 + 14);
      this.render();
    }

    // The module, once it runs; the archives are reached through its file system.
    attach(module) { this.module = module; }

    // --- The picture --------------------------------------------------------------------

    present(pixels, palette, cursorRow, cursorColumn, cursorColour) {
      const rgba = new Uint32Array(this.image.data.buffer);
      const colours = new Uint32Array(16);
      for (let index = 0; index < 16; ++index) {
        colours[index] = 0xff000000 | palette[3 * index + 2] << 16 | palette[3 * index + 1] << 8 |
          palette[3 * index];
      }
      for (let i = 0; i < pixels.length; ++i) rgba[i] = colours[pixels[i] & 15];
      this.pageContext.putImageData(this.image, 0, 0);
      this.cursor = cursorRow > 0 ? {
        row: cursorRow, column: cursorColumn,
        colour: `rgb(${palette[3 * cursorColour]},${palette[3 * cursorColour + 1]},` +
          `${palette[3 * cursorColour + 2]})`,
      } : null;
      if (this.shownAt === null) this.shownAt = performance.now();
      this.render();
    }

    // The monitor showed the page on a 4:3 tube, its pixels taller than wide. Each page pixel
    // is repeated a whole number of times into the canvas, at least as large as it is shown,
    // and the browser reduces that smoothly by less than half: edges stay sharp and every
    // page row keeps the same height.
    render() {
      const frame = this.canvas.parentElement;
      const roomWidth = frame.clientWidth, roomHeight = frame.clientHeight;
      const wide = roomWidth * 3 >= roomHeight * 4;
      const shownWidth = Math.max(1, Math.floor(wide ? roomHeight * 4 / 3 : roomWidth));
      const shownHeight = Math.max(1, Math.floor(wide ? roomHeight : roomWidth * 3 / 4));
      const ratio = window.devicePixelRatio || 1;
      const scaleX = Math.max(1, Math.ceil(shownWidth * ratio / PageWidth));
      const scaleY = Math.max(1, Math.ceil(shownHeight * ratio / PageHeight));
      if (this.canvas.width !== PageWidth * scaleX || this.canvas.height !== PageHeight * scaleY) {
        this.canvas.width = PageWidth * scaleX;
        this.canvas.height = PageHeight * scaleY;
      }
      this.canvas.style.width = shownWidth + 'px';
      this.canvas.style.height = shownHeight + 'px';
      this.context.imageSmoothingEnabled = false;
      this.context.drawImage(this.page, 0, 0, this.canvas.width, this.canvas.height);
      // The cursor lies over the picture, never in the page: the bottom two pixel rows of its
      // cell, as the monitor's underline cursor stood.
      if (this.cursor) {
        this.context.fillStyle = this.cursor.colour;
        this.context.fillRect((this.cursor.column - 1) * CellWidth * scaleX,
          (this.cursor.row * CellHeight - 2) * scaleY, CellWidth * scaleX, 2 * scaleY);
      }
    }

    savePicture() {
      this.page.toBlob((blob) => { if (blob) offerDownload(blob, pictureName(new Date())); },
        'image/png');
    }

    // --- The keyboard -------------------------------------------------------------------

    // The program waits for a key. At a wait for one key the keys typed before it, and for
    // a short pause after it began, are dropped, so that a key typed ahead does not end the
    // program before its last screen could be read; the break key still counts.
    nextKey(wait, typedAheadPauseMs) {
      if (this.workingSince !== null) this.workMs += performance.now() - this.workingSince;
      this.workingSince = null;
      this.wait = wait;
      this.state = 'waiting';
      if (wait === WaitForAnyKey) {
        this.keys = this.keys.filter((key) => key === Key.Interrupt << 8);
        this.keysFrom = performance.now() + typedAheadPauseMs;
      }
      if (this.breakPressed) {
        this.breakPressed = false;
        return Promise.resolve(Key.Interrupt << 8);
      }
      if (this.keys.length > 0) return Promise.resolve(this.take());
      return new Promise((resolve) => { this.waiter = resolve; });
    }

    take() {
      this.state = 'working';
      this.workingSince = performance.now();
      return this.keys.shift();
    }

    push(code, character = 0) {
      this.keys.push(code << 8 | character);
      if (this.waiter) {
        const resolve = this.waiter;
        this.waiter = null;
        resolve(this.take());
      }
    }

    // The break key empties the keyboard buffer and is noticed at once.
    pressBreak() {
      this.keys = [];
      if (this.waiter) {
        this.push(Key.Interrupt);
      } else {
        this.breakPressed = true;
      }
    }

    takeBreak() {
      const pressed = this.breakPressed;
      this.breakPressed = false;
      return pressed;
    }

    onKey(event) {
      // The buttons and the file choice below the page keep their own keys.
      if (event.target instanceof HTMLInputElement || event.target instanceof HTMLButtonElement)
        return;
      if (event.isComposing) return;
      this.wakeAudio();
      const key = event.key;
      const control = event.ctrlKey && !event.altKey;
      if (key === 'Cancel' || (event.ctrlKey && key === 'Pause')) {
        event.preventDefault();
        return this.pressBreak();
      }
      if (key === 'F12') {
        event.preventDefault();
        if (!event.repeat) this.savePicture();
        return;
      }
      if (control && (key === 'c' || key === 'C')) {
        event.preventDefault();
        return this.push(Key.Interrupt);
      }
      if (ModifierKeys.has(key)) return;
      if (this.wait === WaitForAnyKey) {
        if (!this.waiter || performance.now() < this.keysFrom) return;
        event.preventDefault();
        return this.push(EditingKeys[key] ?? Key.Enter);
      }
      if (key in EditingKeys) {
        event.preventDefault();
        return this.push(EditingKeys[key]);
      }
      // A typed character is one code point; AltGr gives Control and Alt together.
      const characters = [...key];
      if (characters.length !== 1 || control || event.metaKey) return;
      event.preventDefault();
      const code = this.module ? this.module._morv_cp437_of(characters[0].codePointAt(0)) : -1;
      // Characters that code page 437 lacks are ignored, and control characters are keys.
      if (code >= 0x20 && code !== 0x7f) this.push(Key.Character, code);
    }

    // --- The bell -----------------------------------------------------------------------

    // Browsers let a page make sound only after the user has done something on it, so the
    // sound starts at the first key.
    wakeAudio() {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      if (!this.audio) {
        try { this.audio = new Context(); } catch (e) { return; }
      }
      if (this.audio.state === 'suspended') this.audio.resume().catch(() => {});
    }

    bell() {
      if (!this.audio || this.audio.state !== 'running') return;
      const start = this.audio.currentTime, end = start + BellSeconds;
      const tone = this.audio.createOscillator();
      const volume = this.audio.createGain();
      tone.frequency.value = BellHz;
      // The tone fades in and out over a few milliseconds so that it starts and stops
      // without a click.
      volume.gain.setValueAtTime(0, start);
      volume.gain.linearRampToValueAtTime(BellVolume, start + BellFadeSeconds);
      volume.gain.setValueAtTime(BellVolume, end - BellFadeSeconds);
      volume.gain.linearRampToValueAtTime(0, end);
      tone.connect(volume).connect(this.audio.destination);
      tone.start(start);
      tone.stop(end);
    }

    // --- The end of a run ---------------------------------------------------------------

    ended(exitCode) {
      const how = exitCode === 0 ? 'Il programma \u00e8 terminato.' :
        `Il programma \u00e8 terminato (codice ${exitCode}).`;
      this.status.textContent = how + ' Premere un tasto per ricominciare.';
      const next = this.nextKey(WaitForAnyKey, 300).then(() => {
        this.status.textContent = '';
      });
      this.state = 'ended';
      return next;
    }

    // --- The archives -------------------------------------------------------------------

    // The program has written a report whole into its archive: the folder goes into the
    // browser's storage at once. Each copy is one transaction of the storage, so a closed
    // tab keeps either the archive before the report or the archive with it.
    archivesChanged() {
      this.syncing = this.syncing.then(() => new Promise((resolve) => {
        this.module.FS.syncfs(false, (error) => {
          if (error) this.status.textContent = 'Archivi non salvati nel browser: ' + error;
          resolve();
        });
      }));
      this.listArchives();
      return this.syncing;
    }

    archiveNames() {
      if (!this.module) return [];
      const FS = this.module.FS;
      return FS.readdir(ArchiveFolder).filter((name) => {
        if (name === '.' || name === '..' || name.endsWith(JournalEnding)) return false;
        return FS.isFile(FS.stat(ArchiveFolder + '/' + name).mode);
      }).sort();
    }

    // The bytes of an archive, the same that its download gives, or null.
    archive(name) {
      if (!this.module || !this.archiveNames().includes(name)) return null;
      return this.module.FS.readFile(ArchiveFolder + '/' + name);
    }

    listArchives() {
      this.list.replaceChildren();
      const names = this.archiveNames();
      if (names.length === 0) {
        const empty = document.createElement('li');
        empty.textContent = 'Nessun archivio: il primo nasce con la prima relazione.';
        this.list.append(empty);
      }
      for (const name of names) {
        const item = document.createElement('li');
        const size = this.module.FS.stat(ArchiveFolder + '/' + name).size;
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = 'Scarica';
        button.dataset.archive = name;
        button.addEventListener('click', () => {
          offerDownload(new Blob([this.archive(name)], { type: 'application/octet-stream' }),
            name);
          // The keys go back to the program, not to the button.
          this.canvas.focus();
        });
        const label = document.createElement('span');
        label.textContent = `${name} (${size} byte)`;
        item.append(label, ' ', button);
        this.list.append(item);
      }
    }

    // An archive from the disk, to continue it: typed at the first prompt, the program
    // appends to it. One of the same name already kept is only replaced when the user says
    // so, since its reports may exist nowhere else.
    async upload(input) {
      const FS = this.module.FS;
      for (const file of input.files) {
        const name = file.name.replace(/[\/\\]/g, '_');
        const bytes = new Uint8Array(await file.arrayBuffer());
        const kept = this.archive(name);
        if (kept && sameBytes(kept, bytes)) continue;
        if (kept && !window.confirm(`L'archivio ${name} \u00e8 gi\u00e0 nel browser, con ` +
            `${kept.length} byte. Sostituirlo con il file caricato di ${bytes.length} byte?`))
          continue;
        FS.writeFile(ArchiveFolder + '/' + name, bytes);
      }
      input.value = '';
      await this.archivesChanged();
      this.canvas.focus();
    }

    // Before the program starts: the archive folder, filled from the browser's storage.
    prepareArchives(module) {
      const FS = module.FS;
      FS.mkdir(ArchiveFolder);
      FS.mount(FS.filesystems.IDBFS, {}, ArchiveFolder);
      FS.chdir(ArchiveFolder);
      module.addRunDependency('archives');
      FS.syncfs(true, (error) => {
        if (error) this.status.textContent = 'Archivi del browser non letti: ' + error;
        module.removeRunDependency('archives');
      });
    }
  }

  window.MorvPage = MorvPage;
})();
