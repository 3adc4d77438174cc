// 选型设计 on the page: the search space from the windows' texts, the
// design checks and the three prices, the search run by the module in
// slices with progress and 取消, the candidates by cost, the chart of cost
// against h drawn by uPlot, 选用 into the page's windows, the table as the
// command's CSV and the chosen candidate's sheet. The module gives every text
// and number; this script only lays them out.
(function () {
  'use strict';

  const byId = (id) => document.getElementById(id);
  const PassingColor = '#7f9fc8';
  const CheapestColor = '#c03030';
  const ChartFont = '12px "Noto Sans CJK SC", "Microsoft YaHei", "PingFang SC", sans-serif';
  const PriceStore = 'srcbeam.design.';
  // Candidates between two looks at the clock, and a slice short enough
  // that the page answers between slices and the progress bar moves.
  const SliceCandidates = 256;
  const SliceMilliseconds = 30;

  let page;
  let choices;
  let results = null;
  let selected = -1;
  let chart = null;
  let running = false;
  let canceled = false;
  let filled = false;

  // The prices typed last, kept by the browser; a page opened where it keeps
  // nothing starts from the defaults.
  function remembered(key) {
    try {
      return localStorage.getItem(PriceStore + key);
    } catch (error) {
      return null;
    }
  }

  function remember(key, text) {
    try {
      localStorage.setItem(PriceStore + key, text);
    } catch (error) {
      // Nowhere to keep it: the defaults next time.
    }
  }

  function captionOf(row) {
    return row.caption + (row.symbol ? ' ' + row.symbol : '') + (row.unit ? ' (' + row.unit + ')' : '');
  }

  function addField(container, id, text, field) {
    field.id = id;
    const label = document.createElement('label');
    label.htmlFor = id;
    label.textContent = text;
    container.append(label, field);
    return field;
  }

  function textField() {
    const field = document.createElement('input');
    field.type = 'text';
    field.autocomplete = 'off';
    return field;
  }

  function layOut() {
    byId('design-statement').textContent = choices.statement;
    byId('design-list-separator').textContent = choices.listSeparator;
    byId('design-section').placeholder = `可不填；如 HN 或 HN500×200×10×16${choices.listSeparator}HN550×200×10×16`;
    for (const row of page.tables.inputs) addField(byId('design-space'), 'design-input-' + row.key, captionOf(row), textField());
    for (const row of page.tables.checkInputs) {
      let field;
      if (row.key === 'environment') {
        field = document.createElement('select');
        for (const name of page.tables.environments) field.add(new Option(name, name));
      } else {
        field = textField();
      }
      addField(byId('design-checks'), 'design-check-' + row.key, captionOf(row), field);
    }
    for (const price of choices.prices) {
      const field = byId('design-' + price.key);
      field.value = remembered(price.key) ?? price.start;
    }
    const best = byId('design-best');
    best.value = choices.best;
    best.max = choices.maxBest;
  }

  // The texts of the two windows and of 设计验算, as they stand.
  function takeWindowTexts() {
    const texts = page.inputTexts();
    for (const row of page.tables.inputs) byId('design-input-' + row.key).value = texts[row.key];
    for (const row of page.tables.checkInputs) byId('design-check-' + row.key).value = byId('check-' + row.key).value;
    sectionChanged();
  }

  // A section sets hs, bs, tw and tf, so their fields are not read.
  function sectionChanged() {
    const section = byId('design-section').value.trim() !== '';
    for (const key of ['hs', 'bs', 'tw', 'tf']) byId('design-input-' + key).disabled = section;
  }

  function request() {
    const inputs = {};
    for (const row of page.tables.inputs) inputs[row.key] = byId('design-input-' + row.key).value;
    const check = {};
    for (const row of page.tables.checkInputs) check[row.key] = byId('design-check-' + row.key).value;
    const prices = {};
    for (const price of choices.prices) prices[price.key] = byId('design-' + price.key).value;
    return { section: byId('design-section').value, inputs, check, prices, best: Number(byId('design-best').value) };
  }

  function showStatus(text, problem) {
    byId('design-status').textContent = text;
    byId('design-status').className = problem ? 'problem' : '';
  }

  // Results go when a search starts or is refused, so that nothing shown
  // belongs to fields no longer there.
  function clearResults() {
    if (chart) chart.destroy();
    chart = null;
    results = null;
    byId('design-chart').replaceChildren();
    byId('design-table').replaceChildren();
    byId('design-table-box').hidden = true;
    byId('design-export').disabled = true;
    select(-1);
  }

  function select(index) {
    selected = index;
    const rows = byId('design-table').tBodies[0] ? byId('design-table').tBodies[0].rows : [];
    Array.from(rows).forEach((row, i) => row.setAttribute('aria-selected', String(i === index)));
    if (index >= 0 && rows[index]) rows[index].scrollIntoView({ block: 'nearest' });
    byId('design-choose').disabled = index < 0;
    byId('design-sheet').disabled = index < 0;
  }

  function showTable() {
    const table = byId('design-table');
    const head = table.createTHead().insertRow();
    for (const text of results.header) {
      const cell = document.createElement('th');
      cell.textContent = text;
      head.append(cell);
    }
    const body = table.createTBody();
    results.rows.forEach((cells, index) => {
      const row = body.insertRow();
      for (const text of cells) row.insertCell().textContent = text;
      row.addEventListener('click', () => select(index));
      row.addEventListener('dblclick', choose);
    });
    byId('design-table-box').hidden = results.rows.length === 0;
  }

  // The passing candidates, drawn under the cheapest per h as dots.
  function drawPassing(data) {
    return (plot) => {
      const context = plot.ctx;
      const { left, top, width, height } = plot.bbox;
      const radius = 2.5 * devicePixelRatio;
      context.save();
      context.beginPath();
      context.rect(left, top, width, height);
      context.clip();
      context.fillStyle = PassingColor;
      data.points.x.forEach((x, i) => {
        context.beginPath();
        context.arc(plot.valToPos(x, 'x', true), plot.valToPos(data.points.y[i], 'y', true), radius, 0, 2 * Math.PI);
        context.fill();
      });
      context.restore();
    };
  }

  function showChart() {
    const data = results.chart;
    if (data.range === null) return;
    const box = byId('design-chart');
    // Without object spread, which the build's JavaScript optimiser cannot
    // read.
    const axis = (label, size) => {
      const style = { label, font: ChartFont, labelFont: ChartFont };
      if (size) style.size = size;
      return style;
    };
    chart = new uPlot(
      {
        width: Math.max(box.clientWidth - 14, 320),
        height: 340,
        scales: { x: { time: false, range: () => data.range.x }, y: { range: () => data.range.y } },
        axes: [axis(data.xTitle), axis(data.yTitle, 64)],
        series: [
          { label: data.xTitle },
          {
            label: data.cheapestName,
            stroke: CheapestColor,
            paths: () => null,
            points: { show: true, size: 10, fill: CheapestColor, stroke: CheapestColor },
          },
          // In the legend only; drawn by the hook.
          {
            label: data.passingName,
            stroke: PassingColor,
            paths: () => null,
            points: { show: false },
          },
        ],
        legend: { live: false },
        cursor: { drag: { x: false, y: false } },
        hooks: { drawAxes: [drawPassing(data)] },
      },
      [data.cheapest.x, data.cheapest.y, data.cheapest.x.map(() => null)],
      box,
    );
  }

  function finish() {
    running = false;
    byId('design-run').disabled = false;
    byId('design-cancel').disabled = true;
    byId('design-progress').hidden = true;
    if (canceled) {
      showStatus(JSON.parse(Module.cancelDesign()).status, false);
      return;
    }
    results = JSON.parse(Module.designResults());
    showStatus(results.status, false);
    showTable();
    showChart();
    byId('design-export').disabled = false;
    if (results.rows.length > 0) {
      select(0);
      byId('design-table').focus();
    }
  }

  function runSlice(total) {
    const start = performance.now();
    let done = 0;
    while (!canceled && done < total && performance.now() - start < SliceMilliseconds) {
      done = Module.continueDesign(SliceCandidates);
    }
    byId('design-progress').value = done;
    if (canceled || done >= total) finish();
    else setTimeout(() => runSlice(total), 0);
  }

  function run() {
    if (running) return;
    clearResults();
    const reply = JSON.parse(Module.startDesign(JSON.stringify(request())));
    if (reply.error !== undefined) {
      showStatus(reply.error, true);
      if (reply.field) byId(reply.field === 'section' ? 'design-section' : 'design-' + reply.field).focus();
      return;
    }
    for (const price of choices.prices) remember(price.key, byId('design-' + price.key).value.trim());
    running = true;
    canceled = false;
    byId('design-run').disabled = true;
    byId('design-cancel').disabled = false;
    const progress = byId('design-progress');
    progress.max = reply.total;
    progress.value = 0;
    progress.hidden = false;
    showStatus(reply.status, false);
    setTimeout(() => runSlice(reply.total), 0);
  }

  // As the user would: the candidate typed into both windows and the design
  // checks into 设计验算, then 计算 in the main window, and in the crack
  // window when the candidate has loads; without them its old results go.
  function choose() {
    if (selected < 0) return;
    const inputs = results.inputs[selected];
    for (const row of page.tables.inputs) byId('input-' + row.key).value = inputs[row.key];
    for (const row of page.tables.checkInputs) byId('check-' + row.key).value = results.check[row.key];
    byId('calculate-main').click();
    if (results.loads[selected]) {
      byId('calculate-crack').click();
    } else {
      for (const row of page.tables.results) if (row.window === 'crack') byId('result-' + row.key).value = '';
    }
    showStatus(results.chosen[selected], false);
  }

  // The sheet describes what the windows hold and have calculated.
  function sheet() {
    if (selected < 0) return;
    choose();
    byId('show-sheet').click();
  }

  function exportTable() {
    if (results === null) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([results.csv], { type: 'text/csv' }));
    link.download = '选型设计.csv';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  // The arrows move between candidates, Enter chooses.
  function tableKey(event) {
    if (results === null || results.rows.length === 0) return;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : -1;
      select(Math.min(results.rows.length - 1, Math.max(0, selected + step)));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      choose();
    }
  }

  function start(context) {
    page = context;
    choices = JSON.parse(Module.designChoices());
    layOut();
    byId('design-section').addEventListener('input', sectionChanged);
    // Enter in any field searches, as 计算 would.
    byId('design-window').addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && event.target.tagName === 'INPUT') run();
    });
    byId('design-take').addEventListener('click', takeWindowTexts);
    byId('design-run').addEventListener('click', run);
    byId('design-cancel').addEventListener('click', () => {
      canceled = true;
    });
    byId('design-choose').addEventListener('click', choose);
    byId('design-export').addEventListener('click', exportTable);
    byId('design-sheet').addEventListener('click', sheet);
    byId('design-table').addEventListener('keydown', tableKey);
    clearResults();
    byId('show-design').addEventListener('click', () => {
      const panel = byId('design-window');
      panel.hidden = !panel.hidden;
      byId('show-design').setAttribute('aria-pressed', String(!panel.hidden));
      if (!panel.hidden) {
        // Filled from the windows when first opened; 重新取窗口输入 again.
        if (!filled) takeWindowTexts();
        filled = true;
        panel.scrollIntoView();
      }
    });
  }

  Module.pageParts = (Module.pageParts || []).concat(start);
})();
