// Playing a mod from the player's device: a zip or a folder picked in the page is kept in the data
// folder (/data/mods/ModsConfig/NAME), the page restarts with it among the mods and starts it.
'use strict';

(function () {
  const page = window.stairwisePage;
  if (!page || page.headless) return;
  const MODS = '/data/mods/ModsConfig';
  const START_KEY = 'stairwise-start-mod';
  const buttons = document.getElementById('mod-buttons');
  const zipInput = document.getElementById('mod-zip');
  const folderInput = document.getElementById('mod-folder');
  const message = document.getElementById('mod-message');

  function say(text) {
    message.textContent = text;
    message.hidden = !text;
  }

  // A zip's files as [path, bytes]: stored and deflated entries (what zip tools write).
  async function unzip(buffer) {
    const bytes = new Uint8Array(buffer);
    const view = new DataView(buffer);
    let end = bytes.length - 22;
    while (end >= 0 && view.getUint32(end, true) !== 0x06054b50) --end;
    if (end < 0) throw new Error('not a zip file');
    const count = view.getUint16(end + 10, true);
    let entry = view.getUint32(end + 16, true);
    const files = [];
    for (let i = 0; i < count; ++i) {
      if (view.getUint32(entry, true) !== 0x02014b50) throw new Error('a damaged zip directory');
      const method = view.getUint16(entry + 10, true);
      const compressedSize = view.getUint32(entry + 20, true);
      const nameLength = view.getUint16(entry + 28, true);
      const extraLength = view.getUint16(entry + 30, true);
      const commentLength = view.getUint16(entry + 32, true);
      const local = view.getUint32(entry + 42, true);
      const name = new TextDecoder().decode(bytes.subarray(entry + 46, entry + 46 + nameLength));
      entry += 46 + nameLength + extraLength + commentLength;
      if (name.endsWith('/')) continue;
      const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
      const data = bytes.subarray(start, start + compressedSize);
      if (method === 0) files.push([name, data]);
      else if (method === 8) {
        const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
        files.push([name, new Uint8Array(await new Response(stream).arrayBuffer())]);
      } else throw new Error(`${name}: compression method ${method} is not supported`);
    }
    return files;
  }

  // The mod in a list of files: the folder NAME that holds NAME.global.json, wherever it sits.
  function findMod(files) {
    for (const [file] of files) {
      const parts = file.split('/').filter((part) => part !== '');
      const name = parts[parts.length - 1].replace(/\.global\.json$/, '');
      if (parts.length >= 2 && parts[parts.length - 1].endsWith('.global.json') && parts[parts.length - 2] === name) {
        const prefix = parts.slice(0, -2).join('/');
        return { name, prefix: prefix ? `${prefix}/` : '' };
      }
    }
    return null;
  }

  function unsafe(part) {
    return part === '' || part === '.' || part === '..' || part.includes('\\');
  }

  // Characters of the mod's texts that the page's font lacks (they would draw as nothing).
  async function missingCharacters(files) {
    const response = await fetch('font-characters.txt');
    if (!response.ok) return [];
    const known = new Set(await response.text());
    const missing = new Set();
    for (const [file, data] of files) {
      if (!file.endsWith('.json')) continue;
      for (const character of new TextDecoder().decode(data)) {
        if (character.codePointAt(0) >= 0x20 && !known.has(character) && !/\s/.test(character)) missing.add(character);
      }
    }
    return [...missing];
  }

  async function install(files) {
    const mod = findMod(files);
    if (!mod) throw new Error('no mod in it: a mod is a folder NAME holding NAME.global.json');
    const FS = window.Module.FS;
    const root = `${MODS}/${mod.name}`;
    const ensureFolder = (folder) => {
      let path = '';
      for (const part of folder.split('/').filter((p) => p !== '')) {
        path += `/${part}`;
        if (!FS.analyzePath(path).exists) FS.mkdir(path);
      }
    };
    let written = 0;
    const modFiles = [];
    for (const [file, data] of files) {
      if (!file.startsWith(`${mod.prefix}${mod.name}/`)) continue;
      const relative = file.slice(mod.prefix.length + mod.name.length + 1);
      const parts = relative.split('/');
      if (parts.some(unsafe)) continue;
      ensureFolder(`${root}/${parts.slice(0, -1).join('/')}`);
      FS.writeFile(`${root}/${relative}`, data);
      modFiles.push([relative, data]);
      written += 1;
    }
    const missing = await missingCharacters(modFiles);
    await new Promise((resolve, reject) => FS.syncfs(false, (error) => (error ? reject(error) : resolve())));
    return { name: mod.name, written, missing };
  }

  async function play(files) {
    try {
      const installed = await install(files);
      const note = installed.missing.length
        ? ` ${installed.missing.length} of its characters are not in the page's font and will not show: ${installed.missing.slice(0, 20).join('')}`
        : '';
      say(`Mod "${installed.name}": ${installed.written} files kept.${note}`);
      // Set only as the page goes, so that this page's menu does not start the mod it lacks.
      setTimeout(() => {
        sessionStorage.setItem(START_KEY, installed.name);
        location.reload();
      }, installed.missing.length ? 4000 : 600);
    } catch (error) {
      say(`The mod cannot be played: ${error.message}`);
    }
  }

  document.getElementById('mod-zip-button').addEventListener('click', () => zipInput.click());
  document.getElementById('mod-folder-button').addEventListener('click', () => folderInput.click());
  zipInput.addEventListener('change', async () => {
    const file = zipInput.files[0];
    zipInput.value = '';
    if (!file) return;
    try {
      await play(await unzip(await file.arrayBuffer()));
    } catch (error) {
      say(`The mod cannot be played: ${error.message}`);
    }
  });
  folderInput.addEventListener('change', async () => {
    const files = [];
    for (const file of folderInput.files) files.push([file.webkitRelativePath, new Uint8Array(await file.arrayBuffer())]);
    folderInput.value = '';
    if (files.length) await play(files);
  });

  // A button for each mod kept from an earlier visit, beside the pickers.
  let listed = false;
  function listKeptMods() {
    listed = true;
    const FS = window.Module.FS;
    if (!FS.analyzePath(MODS).exists) return;
    for (const name of FS.readdir(MODS)) {
      if (name === '.' || name === '..') continue;
      const play = document.createElement('button');
      play.type = 'button';
      play.textContent = `▶ ${name}`;
      play.title = `Play the mod ${name} kept from this device`;
      play.addEventListener('click', () => window.Module.ccall('stairwise_start_mod', 'number', ['string'], [name]));
      buttons.appendChild(play);
    }
  }

  // The buttons show while the start menu does; a mod picked before the restart starts then.
  setInterval(() => {
    const shown = page.firstFrameMs !== null && window.Module._stairwise_menu_shown && window.Module._stairwise_menu_shown() === 1;
    if (shown && !listed) listKeptMods();
    buttons.hidden = !shown;
    const pending = sessionStorage.getItem(START_KEY);
    if (shown && pending) {
      sessionStorage.removeItem(START_KEY);
      window.Module.ccall('stairwise_start_mod', 'number', ['string'], [pending]);
      say('');
    }
  }, 300);

  page.installMod = play;
  page.unzip = unzip;
})();
