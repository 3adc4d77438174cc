// The page: fields laid out from the core's tables, texts sent to the
// WebAssembly module and its texts shown as they come. No number is computed
// and no message is worded here.
(function () {
  'use strict';

  const byId = (id) => document.getElementById(id);
  let tables;
  let separator = '.';
  let title = {};  // the title block of an opened file, saved back as it was
  let fileName;

  function captionOf(row) {
    const symbol = row.symbol ? ' ' + row.symbol : '';
    const unit = row.unit ? ' (' + row.unit + ')' : '';
    return row.caption + symbol + unit;
  }

  function addField(container, id, row, readOnly, suggestions) {
    const label = document.createElement('label');
    label.htmlFor = id;
    label.textContent = captionOf(row);
    const field = document.createElement('input');
    field.id = id;
    field.type = 'text';
    field.autocomplete = 'off';
    field.readOnly = readOnly;
    if (!readOnly) {
      field.value = row.start;
    }
    if (suggestions) {
      const list = document.createElement('datalist');
      list.id = id + '-list';
      for (const text of suggestions) {
        const option = document.createElement('option');
        option.value = text;
        list.append(option);
      }
      field.setAttribute('list', list.id);
      container.append(list);
    }
    container.append(label, field);
    return field;
  }

  function suggestionsFor(row) {
    if (row.kind === 'concrete') return tables.concreteGrades;
    if (row.kind === 'steel') return tables.steelGrades;
    if (row.key === 'environment') return tables.environments;
    return null;
  }

  // A grade typed as the windows' grade box would complete it ("c30 " is
  // C30) is shown completed; a text that names no grade stays as typed, and
  // the calculation refuses it.
  function completeGrade(field) {
    field.value = Module.completeConcreteGrade(field.value);
    keepTexts();
  }

  // As the grade box does while the user types at the end: the rest of the
  // first grade the text begins is added, selected, so that the next key
  // replaces it ("c" shows c20 with "20" selected).
  function completeTyping(field, event) {
    if (event.inputType !== 'insertText' || field.selectionEnd !== field.value.length) return;
    const typed = field.value;
    const name = Module.completeConcreteGrade(typed);
    if (name.length > typed.length && name.toLowerCase().startsWith(typed.toLowerCase())) {
      field.value = typed + name.slice(typed.length);
      field.setSelectionRange(typed.length, field.value.length);
    }
  }

  function layOut() {
    for (const row of tables.inputs) {
      const field = addField(byId(row.window + '-inputs'), 'input-' + row.key, row, false, suggestionsFor(row));
      if (row.kind === 'concrete') {
        field.addEventListener('input', (event) => completeTyping(field, event));
        field.addEventListener('change', () => completeGrade(field));
      }
      // Enter calculates the window the field is in, as its 计算 button.
      field.addEventListener('keydown', (event) => {
        if (event.key !== 'Enter' || event.isComposing) return;
        // Not passed on, or the error box's 确定 would take the same key.
        event.preventDefault();
        calculate(row.window);
      });
    }
    for (const row of tables.results) {
      addField(byId(row.window + '-results'), 'result-' + row.key, row, true, null);
    }
    for (const row of tables.checkInputs) {
      const field = addField(byId('check-inputs'), 'check-' + row.key, row, false, suggestionsFor(row));
      field.addEventListener('input', showChecks);
    }
    for (const section of tables.sections) {
      byId('section-list').append(new Option(section.mass + ' kg/m', section.designation));
    }
    byId('file-input').accept = tables.fileSuffix;
    fileName = 'beam' + tables.fileSuffix;
  }

  function fieldTexts(rows, prefix) {
    const texts = {};
    for (const row of rows) texts[row.key] = byId(prefix + row.key).value;
    return texts;
  }

  function showError(text) {
    byId('error-text').textContent = text;
    byId('error-box').showModal();
  }

  // The main window's part or the serviceability window's ('main', 'crack').
  // Returns whether it ran to the end.
  function calculate(part) {
    for (const row of tables.inputs) {
      if (row.kind === 'concrete' && row.window === part) completeGrade(byId('input-' + row.key));
    }
    const reply = JSON.parse(Module.calculate(part, JSON.stringify(fieldTexts(tables.inputs, 'input-'))));
    for (const key of Object.keys(reply.results)) byId('result-' + key).value = reply.results[key];
    showChecks();
    if (reply.error !== null) showError(reply.error);
    return reply.error === null;
  }

  // A beam that arrives whole, by a link or a file: the main window
  // calculates, and the serviceability window when loads came with it. A
  // failed capacity run stops there, with its own error box in front: the
  // second window would only run on the state the failed run left.
  function calculateBeam(crackGiven) {
    if (!calculate('main')) return false;
    return !crackGiven || calculate('crack');
  }

  function showChecks() {
    const reply = JSON.parse(Module.checks(JSON.stringify(fieldTexts(tables.checkInputs, 'check-'))));
    const table = byId('check-lines');
    table.replaceChildren();
    if (reply.error !== undefined) {
      byId('verdict').textContent = reply.error;
      byId('conclusion').textContent = '';
      return;
    }
    for (const line of reply.lines) {
      const check = tables.checks.find((row) => row.key === line.key);
      const row = table.insertRow();
      row.className = line.state;
      row.insertCell().textContent = check.caption;
      row.insertCell().textContent = check.demand + ' / ' + check.capacity;
      row.insertCell().textContent = line.ratio !== null ? line.ratio : line.reason;
    }
    byId('verdict').textContent = reply.verdict;
    // A grade text that named no grade took the first grade's values.
    byId('conclusion').textContent = reply.note !== undefined ? reply.conclusion + ' ' + reply.note : reply.conclusion;
  }

  // A standard section picked: its four dimensions typed into the main
  // window's fields, as a beam file's section sets them, and empty covers
  // placed. Returns whether the designation named one.
  function takeSection(designation) {
    const reply = JSON.parse(Module.sectionInputs(designation, JSON.stringify(fieldTexts(tables.inputs, 'input-'))));
    if (reply.error !== undefined) {
      showError(reply.error);
      return false;
    }
    for (const [key, text] of Object.entries(reply.inputs)) byId('input-' + key).value = text;
    keepTexts();
    return true;
  }

  // 选用 of a section the study found: typed in and calculated, as the
  // user would, in both windows when loads are typed.
  function useSection(designation) {
    if (!takeSection(designation)) return;
    const texts = fieldTexts(tables.inputs, 'input-');
    calculateBeam(tables.inputs.some((row) => row.window === 'crack' && texts[row.key] !== ''));
  }

  function clearResults() {
    for (const row of tables.results) byId('result-' + row.key).value = '';
  }

  // Texts absent from a file or link take the fields' start texts, as the
  // calculation would take them.
  function given(texts, row) {
    return Object.prototype.hasOwnProperty.call(texts, row.key) ? texts[row.key] : row.start;
  }

  function fill(beam) {
    for (const row of tables.inputs) byId('input-' + row.key).value = given(beam.inputs, row);
    for (const row of tables.checkInputs) byId('check-' + row.key).value = given(beam.check, row);
    title = beam.title;
    clearResults();
    showChecks();
    keepTexts();
  }

  // What was typed outlives a reload of the tab, as a form's fields do: the
  // texts are kept in the tab's session storage with the address they were
  // typed under. A tab reloaded at the same address gets them back; a new
  // link opens its own beam.
  const keptName = 'srcbeam-texts';

  function keepTexts() {
    try {
      sessionStorage.setItem(keptName, JSON.stringify({ address: location.hash, beam: currentBeam() }));
    } catch {
      // Storage turned off or full: a reload starts afresh.
    }
  }

  function restoreTexts() {
    let kept = null;
    try {
      kept = JSON.parse(sessionStorage.getItem(keptName));
    } catch {
      return false;
    }
    if (kept === null || kept.address !== location.hash) return false;
    fill(kept.beam);
    return true;
  }

  function currentBeam() {
    return {
      inputs: fieldTexts(tables.inputs, 'input-'),
      check: fieldTexts(tables.checkInputs, 'check-'),
      title: title,
    };
  }

  async function openFile(file) {
    // No more than one byte past the largest beam file is read: a larger
    // file is refused without being read whole.
    const bytes = new Uint8Array(await file.slice(0, tables.largestFileSize + 1).arrayBuffer());
    const reply = JSON.parse(Module.readBeamFile(bytes, file.name));
    if (reply.error !== undefined) {
      showError(reply.error);
      return;
    }
    fileName = file.name;
    fill(reply);
    calculateBeam(tables.inputs.some((row) => row.window === 'crack' && given(reply.inputs, row) !== ''));
  }

  function saveFile() {
    const reply = JSON.parse(Module.writeBeamFile(JSON.stringify(currentBeam())));
    if (reply.error !== undefined) {
      showError(reply.error);
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([reply.text], { type: 'application/json' }));
    link.download = fileName;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  // The sheet of the runs made on the page, in a tab of its own, which the
  // browser prints or saves as PDF. It stays readable as long as the page
  // is open, so its address is not revoked.
  function showSheet() {
    for (const row of tables.title) {
      const text = byId('title-' + row.key).value;
      if (text === '') delete title[row.key];
      else title[row.key] = text;
    }
    keepTexts();
    const checkTexts = fieldTexts(tables.checkInputs, 'check-');
    const reply = JSON.parse(Module.sheet(JSON.stringify(title), JSON.stringify(checkTexts)));
    if (reply.error !== undefined) {
      showError(reply.error);
      return;
    }
    window.open(URL.createObjectURL(new Blob([reply.html], { type: 'text/html' })), '_blank');
  }

  // The sheet describes the section last calculated; fields changed since
  // are calculated first, as a person would: 计算 in the main window and,
  // when the serviceability window had run or has loads typed, in that one.
  function askSheet() {
    const texts = fieldTexts(tables.inputs, 'input-');
    const stale = JSON.parse(Module.changedSinceRuns(JSON.stringify(texts)));
    if (stale.changed.length === 0) {
      openSheetDialog();
      return;
    }
    byId('stale-text').textContent =
      '窗口中的输入与最近一次计算所用的不同（' + stale.changed.join('、') +
      '），计算书只能描述已计算的截面。先按窗口中的输入计算吗？';
    const box = byId('stale-box');
    box.onclose = () => {
      if (box.returnValue !== 'calculate') return;
      const loads = tables.inputs.some((row) => row.window === 'crack' && texts[row.key] !== '');
      if (calculateBeam(stale.serviceability || loads)) openSheetDialog();
    };
    box.showModal();
  }

  // The title block as the beam has it; the date, when not given, is today's.
  function openSheetDialog() {
    const now = new Date();
    const today = [now.getFullYear(), now.getMonth() + 1, now.getDate()]
      .map((part) => String(part).padStart(2, '0'))
      .join('-');
    for (const row of tables.title) {
      const field = byId('title-' + row.key);
      field.value = title[row.key] || '';
      if (row.key === 'date') field.placeholder = today;
    }
    byId('sheet-dialog').showModal();
  }

  // A link carries the command's keys with '.' as the decimal point.
  function linkFromFields() {
    const beam = JSON.parse(Module.convertSeparator(JSON.stringify(currentBeam()), separator, '.'));
    const parameters = new URLSearchParams();
    for (const row of tables.inputs) {
      if (beam.inputs[row.key] !== row.start) parameters.append(row.key, beam.inputs[row.key]);
    }
    for (const row of tables.checkInputs) {
      if (beam.check[row.key] !== row.start) parameters.append(row.key, beam.check[row.key]);
    }
    byId('beam-link').href = '#' + parameters.toString();
  }

  function openLink() {
    const parameters = new URLSearchParams(location.hash.slice(1));
    const beam = { inputs: {}, check: {}, title: {} };
    let crackGiven = false;
    for (const row of tables.inputs) {
      if (!parameters.has(row.key)) continue;
      beam.inputs[row.key] = parameters.get(row.key);
      crackGiven = crackGiven || row.window === 'crack';
    }
    for (const row of tables.checkInputs) {
      if (parameters.has(row.key)) beam.check[row.key] = parameters.get(row.key);
    }
    if (Object.keys(beam.inputs).length === 0 && Object.keys(beam.check).length === 0) return;
    fill(JSON.parse(Module.convertSeparator(JSON.stringify(beam), '.', separator)));
    calculateBeam(crackGiven);
  }

  function browserSeparator() {
    const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
    const decimal = parts.find((part) => part.type === 'decimal');
    return decimal ? decimal.value : '.';
  }

  function start() {
    tables = JSON.parse(Module.tables());
    separator = browserSeparator();
    if (!Module.setDecimalSeparator(separator)) separator = '.';
    byId('separator-note').textContent = '小数点：' + separator;
    layOut();
    byId('calculate-main').addEventListener('click', () => calculate('main'));
    byId('calculate-crack').addEventListener('click', () => calculate('crack'));
    byId('open-file').addEventListener('click', () => byId('file-input').click());
    byId('file-input').addEventListener('change', (event) => {
      if (event.target.files.length > 0) openFile(event.target.files[0]);
      event.target.value = '';
    });
    byId('save-file').addEventListener('click', saveFile);
    byId('section-pick').addEventListener('change', (event) => {
      if (event.target.value.trim() !== '') takeSection(event.target.value);
    });
    for (const row of tables.title) {
      const field = addField(byId('sheet-title'), 'title-' + row.key, { caption: row.caption }, false, null);
      field.value = '';
    }
    byId('show-sheet').addEventListener('click', askSheet);
    byId('sheet-dialog').addEventListener('close', () => {
      if (byId('sheet-dialog').returnValue === 'open') showSheet();
    });
    byId('beam-link').addEventListener('click', linkFromFields);
    byId('beam-link').addEventListener('contextmenu', linkFromFields);
    document.addEventListener('dragover', (event) => {
      event.preventDefault();
      document.body.classList.add('dragging');
    });
    document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      document.body.classList.remove('dragging');
      if (event.dataTransfer.files.length > 0) openFile(event.dataTransfer.files[0]);
    });
    window.addEventListener('hashchange', openLink);
    byId('loading').hidden = true;
    document.querySelector('main').hidden = false;
    document.querySelector('main').addEventListener('input', keepTexts);
    if (!restoreTexts()) {
      showChecks();
      openLink();
    }
    // The parts of the page beside the two windows, registered by their own
    // scripts, which read the windows' fields as they stand.
    for (const part of Module.pageParts || []) {
      part({ tables, separator, inputTexts: () => fieldTexts(tables.inputs, 'input-'), useSection });
    }
    document.body.dataset.ready = String(performance.now());
  }

  if (runtimeInitialized) start();
  else Module.onRuntimeInitialized = start;
})();
