
'use strict';
// The page talks only to the server it came from, with the token of this
// run, which arrives in the address's fragment (never sent to the server
// in the address, never in a referrer).
const state = { token: '', lang: 'en', words: {}, identity: null, menu: '', trend: [], trendSeries: '', table: null,
                job: null, prompt: null, events: null, unsaved: false };
const $ = (id) => document.getElementById(id);
const SVGNS = 'http://www.w3.org/2000/svg';

function el(tag, attrs, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attrs || {})) {
    if (key === 'class') node.className = value;
    else if (key.startsWith('data-')) node.setAttribute(key, value);
    else node[key] = value;
  }
  for (const child of children) if (child != null) node.append(child);
  return node;
}

function svg(tag, attrs) {
  const node = document.createElementNS(SVGNS, tag);
  for (const [key, value] of Object.entries(attrs || {})) node.setAttribute(key, value);
  return node;
}

function notice(text, isError) {
  const n = $('notice');
  n.textContent = text || '';
  n.className = isError ? 'error' : '';
}

async function api(path, options) {
  const init = Object.assign({ headers: {} }, options || {});
  // An action starts: what the last one said goes.
  if (init.method === 'POST') notice('');
  init.headers['X-DDHost-Token'] = state.token;
  if (init.body !== undefined && typeof init.body !== 'string') {
    init.body = JSON.stringify(init.body);
    init.headers['Content-Type'] = 'application/json';
  }
  // Every answer, errors included, comes in the page's language.
  if (path.startsWith('/api/') && !/[?&]lang=/.test(path)) path += (path.includes('?') ? '&' : '?') + langParam();
  const response = await fetch(path, init);
  const type = response.headers.get('Content-Type') || '';
  const body = type.startsWith('application/json') ? await response.json() : await response.blob();
  if (!response.ok) {
    const error = new Error(body && body.error ? body.error : response.status + ' ' + response.statusText);
    error.status = response.status;
    throw error;
  }
  return body;
}

const langParam = () => 'lang=' + encodeURIComponent(state.lang);

// The page's own words in the page's language, with "{name}" filled from
// `fields`; the page's built-in English text until the words have come.
function word(key, fields) {
  const text = state.words[key] ?? (document.querySelector('[data-word="' + key + '"]') || {}).textContent ?? key;
  return text.replace(/\{(\w+)\}/g, (all, name) => (fields && fields[name] !== undefined ? String(fields[name]) : all));
}

async function loadWords() {
  state.words = await api('/api/words?' + langParam());
  document.documentElement.lang = state.lang;
  for (const node of document.querySelectorAll('[data-word]')) node.textContent = word(node.dataset.word);
}

// ---- identity, pictures, languages ----
async function loadIdentity() {
  await loadWords();
  const id = await api('/api/identity?' + langParam());
  state.identity = id;
  $('device-name').textContent = id.deviceName;
  $('manufacturer-name').textContent = id.manufacturerName;
  $('device-tag').textContent = id.tag.trim();
  $('device-id').textContent = id.deviceId;
  showConnection(!id.online ? 'offline' : id.connected === false ? 'reconnecting' : 'online');
  $('save').hidden = id.online || !id.canSave;
  showUnsaved(!id.online && id.unsaved);
  const select = $('language');
  if (!select.options.length) {
    for (const lang of id.languages) select.append(el('option', { value: lang, textContent: lang }));
    select.value = state.lang;
  }
  for (const [which, img] of [['device', 'device-icon'], ['manufacturer', 'manufacturer-icon']]) {
    try {
      const blob = await api('/api/picture/' + which);
      $(img).src = URL.createObjectURL(blob);
    } catch { $(img).hidden = true; }
  }
  $('diff-here').textContent = word(id.online ? 'device' : 'dataSet');
  for (const id2 of ['menu-read', 'upload', 'download', 'table-read', 'table-write', 'status-read']) {
    $(id2).disabled = !id.online;
  }
}

// ---- offline: edits kept in the data set until saved ----
function showUnsaved(unsaved) {
  state.unsaved = unsaved;
  $('unsaved').hidden = !unsaved;
}

async function save() {
  try {
    const result = await api('/api/save', { method: 'POST', body: {} });
    showUnsaved(false);
    notice(word('savedTo', { file: result.saved }));
  } catch (e) { notice(e.message, true); }
}

// ---- menu tree and entries ----
async function loadTree() {
  const tree = $('tree');
  tree.replaceChildren();
  const roots = [state.identity.root].concat(state.identity.menus);
  let first = true;
  for (const root of roots) {
    let menu;
    try { menu = await api('/api/menu?root=' + encodeURIComponent(root) + '&' + langParam()); }
    catch { continue; }
    if (first) { first = false; } else if (roots.indexOf(root) === 1) tree.append(el('div', { class: 'group', textContent: word('more') }));
    tree.append(el('ul', {}, treeItem(menu)));
  }
  if ((state.identity.methods || []).length) {
    const methods = el('span', { class: 'menu', textContent: word('deviceMethods'), 'data-menu': '#methods' });
    methods.addEventListener('click', () => showMenu('#methods'));
    tree.append(el('ul', {}, el('li', {}, methods)));
  }
  if (!state.menu) state.menu = state.identity.root;
  await showMenu(state.menu);
}

function treeItem(menu) {
  const item = el('li');
  const name = el('span', { class: 'menu', textContent: menu.label || menu.name, 'data-menu': menu.name });
  name.addEventListener('click', () => showMenu(menu.name));
  item.append(name);
  const submenus = (menu.entries || []).filter((e) => e.kind === 'menu' && !e.openAbove);
  if (submenus.length) item.append(el('ul', {}, ...submenus.map(treeItem)));
  return item;
}

async function showMenu(name) {
  state.menu = name;
  for (const node of document.querySelectorAll('#tree .menu')) node.classList.toggle('selected', node.dataset.menu === name);
  if (name === '#methods') {
    renderEntries({ name: name, label: word('deviceMethods'),
                    entries: state.identity.methods.map((m) => Object.assign({ kind: 'method' }, m)) });
    $('menu-read').disabled = true;
    return;
  }
  $('menu-read').disabled = !state.identity.online;
  let menu;
  try { menu = await api('/api/menu?root=' + encodeURIComponent(name) + '&' + langParam()); }
  catch (e) { notice(e.message, true); return; }
  renderEntries(menu);
}

function renderEntries(menu) {
  $('menu-title').textContent = menu.label || menu.name;
  $('help').hidden = true;
  const body = $('entry-table').tBodies[0];
  body.replaceChildren();
  for (const entry of menu.entries || []) {
    if (entry.kind === 'menu') {
      const link = el('a', { href: '#', textContent: (entry.label || entry.name) + ' ›', 'data-submenu': entry.name });
      link.addEventListener('click', (ev) => { ev.preventDefault(); showMenu(entry.name); });
      body.append(el('tr', {}, el('td', { colSpan: 4 }, link)));
    } else if (entry.kind === 'method') {
      const button = el('button', { textContent: word('run'), 'data-method': entry.name });
      button.addEventListener('click', () => runMethod(entry.name));
      body.append(el('tr', {}, el('td', { textContent: entry.label }), el('td', {}, button), el('td'), el('td')));
    } else if (entry.kind === 'variable') {
      body.append(variableRow(entry));
    }
  }
}

function variableRow(entry) {
  const row = el('tr', { 'data-variable': entry.name });
  fillVariableRow(row, entry);
  return row;
}

function fillVariableRow(row, entry) {
  row.replaceChildren();
  row.entry = entry;
  const value = el('td', { class: 'value' + (entry.readOnly ? '' : ' editable') });
  value.textContent = entry.text + (entry.unit ? ' ' + entry.unit : '');
  // Clicks inside the open editor are the editor's own.
  if (!entry.readOnly) value.addEventListener('click', () => { if (!value.querySelector('.editor')) startEdit(row); });
  const marks = el('td');
  if (entry.readOnly) marks.append(el('span', { class: 'ro', textContent: word('readOnly') }));
  const help = el('td');
  if (entry.hasHelp) {
    const button = el('button', { class: 'help-button', textContent: '?', title: word('help') });
    button.addEventListener('click', () => showHelp(entry.name));
    help.append(button);
  }
  row.append(el('td', { textContent: entry.label }), value, marks, help);
}

async function showHelp(name) {
  try {
    const info = await api('/api/variable/' + encodeURIComponent(name) + '?' + langParam());
    const box = $('help');
    box.textContent = info.label + ': ' + (info.help || '');
    box.hidden = false;
  } catch (e) { notice(e.message, true); }
}

async function startEdit(row) {
  const entry = row.entry;
  let info;
  try { info = await api('/api/variable/' + encodeURIComponent(entry.name) + '?' + langParam()); }
  catch (e) { notice(e.message, true); return; }
  const cell = row.querySelector('td.value');
  cell.replaceChildren();
  let input;
  if (info.entries) {
    input = el('select', { class: 'editor' });
    for (const option of info.entries) input.append(el('option', { value: String(option.value), textContent: option.text }));
    input.value = String(info.value);
  } else {
    input = el('input', { class: 'editor', value: info.value == null ? '' : String(info.value) });
  }
  const ok = el('button', { textContent: word('ok'), class: 'edit-ok' });
  const cancel = el('button', { textContent: word('cancel') });
  const error = el('span', { class: 'field-error' });
  cell.append(input, ' ', info.unit || '', ' ', ok, cancel, error);
  cell.classList.remove('editable');
  input.focus();
  const submit = async () => {
    ok.disabled = true;
    try {
      const result = await api('/api/edit', { method: 'POST', body: { variable: entry.name, value: input.value, lang: state.lang } });
      if (!result.written) {
        error.textContent = result.refusal;
        ok.disabled = false;
        return;
      }
      if (result.unsaved !== undefined) showUnsaved(result.unsaved);
      fillVariableRow(row, Object.assign({}, entry, { value: result.value, text: result.text, unit: result.unit }));
      row.classList.remove('changed'); void row.offsetWidth; row.classList.add('changed');
      for (const other of result.refreshed || []) {
        for (const otherRow of document.querySelectorAll('tr[data-variable="' + CSS.escape(other.name) + '"]')) {
          fillVariableRow(otherRow, Object.assign({}, otherRow.entry, other, { label: otherRow.entry.label }));
          otherRow.classList.remove('changed'); void otherRow.offsetWidth; otherRow.classList.add('changed');
        }
      }
      // The header's tag and a comparison shown follow what was written.
      for (const written of [Object.assign({ name: entry.name }, result), ...(result.refreshed || [])]) {
        if (written.name === 'tag') $('device-tag').textContent = String(written.text ?? written.value ?? '').trim();
      }
      await compareAgain();
      notice((result.refreshed || []).length ? word('writtenReadAgain', { names: result.refreshed.map((r) => r.label).join(', ') })
                                             : word('written'));
    } catch (e) {
      error.textContent = e.message;
      ok.disabled = false;
    }
  };
  ok.addEventListener('click', submit);
  input.addEventListener('keydown', (ev) => { if (ev.key === 'Enter') submit(); if (ev.key === 'Escape') fillVariableRow(row, entry); });
  cancel.addEventListener('click', () => fillVariableRow(row, entry));
}

async function readMenu() {
  try {
    const result = await api('/api/read', { method: 'POST', body: { menu: state.menu, lang: state.lang } });
    renderEntries(result.menu);
    notice(word('readValues', { count: result.read, transactions: result.transactions }));
  } catch (e) { notice(e.message, true); }
}

// ---- jobs: methods, transfers; their prompts and progress come as events ----
function jobStarted(title) {
  state.job = title;
  $('job').hidden = false;
  $('job-title').textContent = title;
  $('job-phase').textContent = '';
  const bar = $('job-progress');
  bar.removeAttribute('value');
  bar.max = 1;
}

async function runMethod(name) {
  try {
    await api('/api/method', { method: 'POST', body: { method: name, lang: state.lang } });
    jobStarted(name);
  } catch (e) { notice(e.message, true); }
}

function onProgress(p) {
  state.progressEvents = (state.progressEvents || 0) + 1;
  document.body.dataset.progressEvents = String(state.progressEvents);
  const bar = $('job-progress');
  if (p.total) { bar.max = p.total; bar.value = p.done; } else bar.removeAttribute('value');
  $('job-phase').textContent = p.phase + (p.total ? ' ' + p.done + '/' + p.total : (p.done ? ' ' + p.done : ''));
}

function onPrompt(p) {
  state.prompt = p.id;
  $('prompt-text').textContent = p.text;
  $('prompt-responses').replaceChildren();
  const dialog = $('prompt-dialog');
  if (!dialog.open) dialog.showModal();
}

async function answerPrompt(answer) {
  const id = state.prompt;
  $('prompt-dialog').close();
  if (id == null) return;
  state.prompt = null;
  try { await api('/api/prompt', { method: 'POST', body: { id: id, answer: answer } }); }
  catch (e) { notice(e.message, true); }
}

function describeEnd(end) {
  if (end.job === 'download') {
    const parts = [word('downloadVerdict', { verdict: end.download }), word('writtenCount', { count: end.written }),
                   word('notWritableCount', { count: end.notWritable })];
    if (end.refusedByDevice && end.refusedByDevice.length) {
      parts.push(word('refused', { list: end.refusedByDevice.map((r) => r.variable + ' (' + r.description + ')').join(', ') }));
    }
    if (end.leftOut && end.leftOut.length) {
      parts.push(word('leftOut', { list: end.leftOut.map((l) => l.variable).join(', ') }));
    }
    if (end.warnings && end.warnings.length) parts.push(...end.warnings);
    if (end.message) parts.push(end.message);
    return parts.join('; ');
  }
  let text = word(end.by ? 'endedBy' : 'ended', { job: end.method || end.job, end: end.end, by: end.by });
  if (end.message) text += ' (' + end.message + ')';
  if (end.warnings && end.warnings.length) text += '; ' + end.warnings.join('; ');
  return text;
}

async function onJob(end) {
  if (end.state === 'started') { if (!state.job) jobStarted(end.job); return; }
  state.job = null;
  $('job').hidden = true;
  if ($('prompt-dialog').open) $('prompt-dialog').close();
  const failed = end.end !== 'ok' || (end.download && end.download !== 'ok');
  if (end.job === 'download' || end.job === 'method' || end.job.startsWith('table')) {
    await refreshTag();
    await compareAgain();
  }
  notice(describeEnd(end), failed);
  if (end.job === 'upload') {
    $('upload-result').textContent = end.end === 'ok'
      ? word('uploaded', { count: end.variables, transactions: end.transactions, time: end.time }) : describeEnd(end);
    if (end.end === 'ok') {
      const blob = await api('/api/dataset');
      const link = $('save-dataset');
      link.href = URL.createObjectURL(new Blob([JSON.stringify(blob, null, 2)], { type: 'application/json' }));
      link.hidden = false;
    }
  }
  if (end.job === 'download') $('download-result').textContent = describeEnd(end);
  if (end.job.startsWith('table')) { await loadTable(); if (end.end !== 'ok') $('table-error').textContent = describeEnd(end); }
  if (!$('tab-parameters').hidden) await showMenu(state.menu);
}

// ---- upload, download, diff ----
async function startUpload() {
  try { await api('/api/upload', { method: 'POST', body: {} }); jobStarted('upload'); }
  catch (e) { notice(e.message, true); }
}

async function readChosenFile(inputId) {
  const file = $(inputId).files[0];
  if (!file) throw new Error(word('chooseFile'));
  return await file.text();
}

async function startDownload() {
  $('download-result').textContent = '';
  try {
    const text = await readChosenFile('download-file');
    const name = $('download-file').files[0].name;
    let dataSet = null;
    try { dataSet = JSON.parse(text); } catch { /* the service says what is wrong with it; nothing is written */ }
    if (dataSet && !window.confirm(word('downloadQuestion', { file: name, id: dataSet.device?.deviceId ?? '?', time: dataSet.time ?? '?' }))) return;
    const params = new URLSearchParams({ name: name });
    const unlock = $('download-unlock').value.trim();
    if (unlock !== '') params.set('unlock', unlock);
    await api('/api/download?' + langParam() + '&' + params.toString(),
              { method: 'POST', body: text, headers: { 'Content-Type': 'application/json' } });
    jobStarted('download');
  } catch (e) { $('download-result').textContent = e.message; $('download-result').className = 'error'; }
}

// The device's tag in the header, as the device holds it now.
async function refreshTag() {
  try { $('device-tag').textContent = (await api('/api/identity')).tag.trim(); } catch { /* the header keeps what it had */ }
}

// A comparison on show is made again once the device has changed.
async function compareAgain() {
  if (state.compared !== undefined) await compare(state.compared);
}

async function compare(againstText) {
  const body = $('diff-table').tBodies[0];
  body.replaceChildren();
  try {
    const text = typeof againstText === 'string' ? againstText : await readChosenFile('diff-file');
    state.compared = text;
    const diff = await api('/api/diff?' + langParam(), { method: 'POST', body: text, headers: { 'Content-Type': 'application/json' } });
    for (const d of diff.differences) {
      const withUnit = (value, unit) => value + (unit ? ' ' + unit : '');
      body.append(el('tr', { 'data-variable': d.name }, el('td', { textContent: d.label }),
        el('td', { class: 'diff-here', textContent: withUnit(d.here, d.unit) }),
        el('td', { class: 'diff-file', textContent: withUnit(d.file, d.fileUnit) })));
    }
    // Made again after a change, the comparison leaves the change's notice.
    if (typeof againstText !== 'string') notice(word('differ', { count: diff.differences.length, compared: diff.compared }));
  } catch (e) { notice(e.message, true); }
}

// ---- trend ----
function onTrend(sample) {
  state.trend.push(sample);
  if (state.trend.length > 300) state.trend.shift();
  $('trend-count').textContent = String(state.trend.length);
  const select = $('trend-variable');
  if (!select.options.length) {
    for (const v of sample.values) select.append(el('option', { value: v.name, textContent: v.label }));
    state.trendSeries = sample.values[0] ? sample.values[0].name : '';
  }
  const body = $('trend-table').tBodies[0];
  body.replaceChildren(...sample.values.map((v) => el('tr', { 'data-variable': v.name },
    el('td', { textContent: v.label }), el('td', { class: 'value', textContent: v.text + (v.unit ? ' ' + v.unit : '') }))));
  if (!$('tab-trend').hidden) drawTrend();
}

function drawTrend() {
  const chart = $('trend-chart');
  chart.replaceChildren();
  const name = $('trend-variable').value || state.trendSeries;
  const points = state.trend.map((s) => s.values.find((v) => v.name === name)).filter((v) => v && typeof v.value === 'number');
  if (points.length < 1) return;
  const values = points.map((p) => p.value);
  let low = Math.min(...values), high = Math.max(...values);
  if (high - low < 1e-9) { low -= 1; high += 1; }
  // One unit of the drawing is one pixel of the chart, so that its texts keep their shape.
  const w = Math.max(300, Math.round(chart.getBoundingClientRect().width) || 600), h = 260, pad = 30;
  chart.setAttribute('viewBox', '0 0 ' + w + ' ' + h);
  const x = (i) => pad + (w - 2 * pad) * (points.length > 1 ? i / (points.length - 1) : 0.5);
  const y = (v) => h - pad - (h - 2 * pad) * (v - low) / (high - low);
  chart.append(svg('line', { x1: pad, y1: h - pad, x2: w - pad, y2: h - pad, stroke: '#9aa5b4' }));
  chart.append(svg('line', { x1: pad, y1: pad, x2: pad, y2: h - pad, stroke: '#9aa5b4' }));
  chart.append(svg('polyline', { points: values.map((v, i) => x(i) + ',' + y(v)).join(' '), fill: 'none', stroke: '#0b57b0', 'stroke-width': 2, id: 'trend-line' }));
  const label = (text, lx, ly) => { const t = svg('text', { x: lx, y: ly, 'font-size': 11, fill: '#55606e' }); t.textContent = text; chart.append(t); };
  const unit = points[points.length - 1].unit || '';
  label(high.toPrecision(5) + ' ' + unit, 2, pad - 6);
  label(low.toPrecision(5) + ' ' + unit, 2, h - 8);
}

// ---- status ----
async function loadStatus() {
  const body = $('status-table').tBodies[0];
  try {
    const status = await api('/api/status?' + langParam());
    body.replaceChildren(...status.status.map((s) => el('tr', { 'data-variable': s.variable },
      el('td', { textContent: s.label }), el('td', { class: s.clear ? '' : 'error', textContent: s.text }))));
    if (status.notRead && status.notRead.length) notice(status.notRead.join('; '), true);
  } catch (e) { notice(e.message, true); }
}

// ---- linearisation table ----
async function loadTable() {
  try { state.table = await api('/api/table?' + langParam()); }
  catch (e) { notice(e.message, true); return; }
  $('level-head').textContent = word('level') + (state.table.levelUnit ? ' (' + state.table.levelUnit + ')' : '');
  $('volume-head').textContent = word('volume') + (state.table.volumeUnit ? ' (' + state.table.volumeUnit + ')' : '');
  const body = $('table-grid').tBodies[0];
  body.replaceChildren();
  for (const point of state.table.points) {
    const level = el('input', { type: 'number', step: 'any', value: point.level == null ? 0 : point.level, class: 'level' });
    const volume = el('input', { type: 'number', step: 'any', value: point.volume == null ? 0 : point.volume, class: 'volume' });
    level.addEventListener('input', drawTable);
    volume.addEventListener('input', drawTable);
    body.append(el('tr', {}, el('td', { textContent: point.point }), el('td', {}, level), el('td', {}, volume)));
  }
  drawTable();
}

function tablePoints() {
  return [...$('table-grid').tBodies[0].rows].map((row) => ({
    level: Number(row.querySelector('.level').value), volume: Number(row.querySelector('.volume').value) }));
}

function drawTable() {
  const plot = $('table-plot');
  plot.replaceChildren();
  const points = tablePoints().filter((p) => Number.isFinite(p.level) && Number.isFinite(p.volume));
  if (!points.length) return;
  const w = 400, h = 300, pad = 34;
  const maxL = Math.max(1e-9, ...points.map((p) => p.level)), maxV = Math.max(1e-9, ...points.map((p) => p.volume));
  const x = (l) => pad + (w - 2 * pad) * l / maxL;
  const y = (v) => h - pad - (h - 2 * pad) * v / maxV;
  plot.append(svg('line', { x1: pad, y1: h - pad, x2: w - pad, y2: h - pad, stroke: '#9aa5b4' }));
  plot.append(svg('line', { x1: pad, y1: pad, x2: pad, y2: h - pad, stroke: '#9aa5b4' }));
  plot.append(svg('polyline', { points: points.map((p) => x(p.level) + ',' + y(p.volume)).join(' '), fill: 'none', stroke: '#2e8b57', 'stroke-width': 2 }));
  for (const p of points) plot.append(svg('circle', { cx: x(p.level), cy: y(p.volume), r: 3, fill: '#2e8b57' }));
  const label = (text, lx, ly) => { const t = svg('text', { x: lx, y: ly, 'font-size': 11, fill: '#55606e' }); t.textContent = text; plot.append(t); };
  label(word('level') + ' ' + (state.table ? state.table.levelUnit : ''), w - pad - 60, h - 10);
  label(word('volume') + ' ' + (state.table ? state.table.volumeUnit : ''), 4, pad - 10);
}

async function tableJob(path, body) {
  $('table-error').textContent = '';
  try { await api(path, { method: 'POST', body: body }); jobStarted(path.endsWith('read') ? 'table read' : 'table write'); }
  catch (e) { $('table-error').textContent = e.message; }
}

// ---- events ----
// The badge says whether the device answers; while it does not, the values
// shown are marked as not read since.
function showConnection(how) {
  $('mode').textContent = word(how);
  $('mode').classList.toggle('offline', how !== 'online');
  document.body.classList.toggle('disconnected', how === 'reconnecting');
}

async function onConnection(c) {
  const was = document.body.classList.contains('disconnected');
  showConnection(c.state === 'online' ? 'online' : 'reconnecting');
  if (c.state === 'online' && was) {
    if (!$('tab-parameters').hidden && state.menu) await readMenu();
    await refreshTag();
    notice(word('reconnected'));
  }
}

function listen() {
  const source = new EventSource('/api/events?token=' + encodeURIComponent(state.token));
  state.events = source;
  const on = (type, handler) => source.addEventListener(type, (ev) => handler(JSON.parse(ev.data)));
  on('hello', () => document.body.setAttribute('data-listening', 'yes'));
  on('trend', onTrend);
  on('progress', onProgress);
  on('prompt', onPrompt);
  on('prompt-closed', () => { if ($('prompt-dialog').open) $('prompt-dialog').close(); });
  on('response', (r) => $('prompt-responses').append(el('div', { textContent: word('commandResponse', { command: r.command, text: r.text }) })));
  on('job', onJob);
  on('connection', onConnection);
}

function showTab(name) {
  for (const button of document.querySelectorAll('#tabs button')) button.classList.toggle('active', button.dataset.tab === name);
  for (const tab of document.querySelectorAll('.tab')) tab.hidden = tab.id !== 'tab-' + name;
  if (name === 'trend') drawTrend();
  if (name === 'status') loadStatus();
  if (name === 'table') loadTable();
  if (name === 'parameters') showMenu(state.menu);
}

async function start() {
  const fragment = new URLSearchParams(location.hash.slice(1));
  if (fragment.get('token')) {
    sessionStorage.setItem('ddhost-token', fragment.get('token'));
    history.replaceState(null, '', location.pathname);
  }
  state.token = sessionStorage.getItem('ddhost-token') || '';
  for (const button of document.querySelectorAll('#tabs button')) button.addEventListener('click', () => showTab(button.dataset.tab));
  $('language').addEventListener('change', async () => {
    state.lang = $('language').value;
    try {
      await loadIdentity();
      await loadTree();
      if (!$('tab-status').hidden) await loadStatus();
      if (!$('tab-table').hidden) await loadTable();
    } catch (e) { notice(e.message, true); }
  });
  $('menu-read').addEventListener('click', readMenu);
  $('job-abort').addEventListener('click', () => api('/api/abort', { method: 'POST', body: {} }).catch((e) => notice(e.message, true)));
  $('prompt-continue').addEventListener('click', () => answerPrompt('continue'));
  $('prompt-abort').addEventListener('click', () => answerPrompt('abort'));
  $('prompt-dialog').addEventListener('cancel', (ev) => { ev.preventDefault(); answerPrompt('abort'); });
  $('upload').addEventListener('click', startUpload);
  $('download').addEventListener('click', startDownload);
  $('save').addEventListener('click', save);
  // Closing the page with edits not saved loses them: the browser asks first.
  window.addEventListener('beforeunload', (ev) => { if (state.unsaved) ev.preventDefault(); });
  $('diff').addEventListener('click', compare);
  $('status-read').addEventListener('click', loadStatus);
  $('trend-variable').addEventListener('change', drawTrend);
  $('table-read').addEventListener('click', () => tableJob('/api/table/read', {}));
  $('table-write').addEventListener('click', () => tableJob('/api/table/write', { points: tablePoints() }));
  try {
    await loadIdentity();
    listen();
    await loadTree();
    document.body.setAttribute('data-ready', 'yes');
  } catch (e) {
    notice(e.status === 401 ? word('needsToken') : e.message, true);
  }
}

document.addEventListener('DOMContentLoaded', start);
