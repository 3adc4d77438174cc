// The parametric study on the page: the same choices as the desktop study
// window, the study run by the module, its table, the table as a CSV
// download, and a chart per result drawn by uPlot. The module gives every
// text and number; this script only lays them out.
(function () {
  'use strict';

  const byId = (id) => document.getElementById(id);
  const CurveColor = '#1f5fa8';
  const CheckColor = '#c03030';
  const GapColor = '#808080';
  const SatisfiedColor = '#1a8a3a';
  const ChartFont = '12px "Noto Sans CJK SC", "Microsoft YaHei", "PingFang SC", sans-serif';
  // The browser lays out a table of thousands of rows for seconds; the
  // whole table is in the CSV.
  const MaxTableRows = 500;
  // Markers on more points than this would hide the line under them.
  const MaxMarkedPoints = 60;

  let page;
  let choices;
  let csv = null;
  let studied = null;  // the key of the input the last study varied
  const charts = [];

  function checkField(row) {
    let field;
    if (row.key === 'environment') {
      field = document.createElement('select');
      for (const name of page.tables.environments) field.add(new Option(name, name, false, name === row.start));
    } else {
      field = document.createElement('input');
      field.type = 'text';
      field.autocomplete = 'off';
      field.value = row.start;
    }
    field.id = 'study-check-' + row.key;
    const label = document.createElement('label');
    label.htmlFor = field.id;
    label.textContent = row.caption + (row.symbol ? ' ' + row.symbol : '') + (row.unit ? ' (' + row.unit + ')' : '');
    byId('study-checks').append(label, field);
  }

  // The range or list the chosen input starts with, and the field's text as
  // a hint.
  function variedChanged() {
    const choice = choices[byId('study-varied').selectedIndex];
    for (const name of ['from', 'to', 'step']) {
      const field = byId('study-' + name);
      field.value = choice[name];
      field.disabled = !choice.range;
    }
    byId('study-list').value = choice.list;
    showCurrentValue();
  }

  function showCurrentValue() {
    const current = byId('input-' + choices[byId('study-varied').selectedIndex].key);
    byId('study-from').placeholder = current && current.value !== '' ? '当前值 ' + current.value : '';
  }

  function request() {
    const check = {};
    for (const row of page.tables.checkInputs) check[row.key] = byId('study-check-' + row.key).value;
    return {
      varied: choices[byId('study-varied').selectedIndex].key,
      from: byId('study-from').value,
      to: byId('study-to').value,
      step: byId('study-step').value,
      list: byId('study-list').value,
      inputs: page.inputTexts(),
      check,
    };
  }

  function clearResults() {
    for (const chart of charts) chart.destroy();
    charts.length = 0;
    byId('study-charts').replaceChildren();
    byId('study-table').replaceChildren();
    byId('study-table-box').hidden = true;
    byId('study-table-note').hidden = true;
    byId('study-export').disabled = true;
    byId('study-use').hidden = true;
    csv = null;
  }

  function showTable(reply) {
    const table = byId('study-table');
    const head = table.createTHead().insertRow();
    for (const text of reply.header) {
      const cell = document.createElement('th');
      cell.textContent = text;
      head.append(cell);
    }
    const body = table.createTBody();
    reply.rows.slice(0, MaxTableRows).forEach((cells, index) => {
      const row = body.insertRow();
      if (index === reply.passingRow) row.className = 'passing';
      for (const text of cells) row.insertCell().textContent = text;
    });
    const note = byId('study-table-note');
    note.hidden = reply.rows.length <= MaxTableRows;
    note.textContent = `表格显示前 ${MaxTableRows} 行，共 ${reply.rows.length} 行；导出表格 (CSV) 含全部行。`;
    byId('study-table-box').hidden = false;
  }

  // A five-pointed star around (x, y), in canvas pixels.
  function star(context, x, y, radius) {
    context.beginPath();
    for (let i = 0; i < 10; i++) {
      const r = i % 2 === 0 ? radius : radius * 0.45;
      const angle = -Math.PI / 2 + (i * Math.PI) / 5;
      context.lineTo(x + r * Math.cos(angle), y + r * Math.sin(angle));
    }
    context.closePath();
    context.fill();
  }

  // The passing value: a vertical line on every chart, and on the governing
  // check's own chart a star where its curve is there.
  function drawPassing(data, chart) {
    return (plot) => {
      if (!data.passing) return;
      const context = plot.ctx;
      const x = plot.valToPos(data.passing.x, 'x', true);
      context.save();
      context.strokeStyle = SatisfiedColor;
      context.fillStyle = SatisfiedColor;
      context.lineWidth = 1.5 * devicePixelRatio;
      context.setLineDash([8 * devicePixelRatio, 3 * devicePixelRatio, 2 * devicePixelRatio, 3 * devicePixelRatio]);
      context.beginPath();
      context.moveTo(x, plot.bbox.top);
      context.lineTo(x, plot.bbox.top + plot.bbox.height);
      context.stroke();
      if (chart.star !== null) {
        const y = plot.valToPos(chart.star, 'y', true);
        star(context, x, y, 8 * devicePixelRatio);
        context.font = ChartFont.replace('12px', 12 * devicePixelRatio + 'px');
        context.textAlign = 'left';
        context.textBaseline = 'bottom';
        context.fillText('控制验算', x + 10 * devicePixelRatio, y - 6 * devicePixelRatio);
      }
      context.restore();
    };
  }

  function seriesStyle(series, points) {
    if (series.kind === 'curve') {
      return { label: series.name, stroke: CurveColor, width: 2, points: { show: points <= MaxMarkedPoints || points === 1 } };
    }
    if (series.kind === 'check') {
      return { label: series.name, stroke: CheckColor, width: 1.5, dash: [6, 4], points: { show: false } };
    }
    return {
      label: series.name,
      stroke: GapColor,
      paths: () => null,
      points: { show: true, size: 7, fill: GapColor, stroke: GapColor },
    };
  }

  function showChart(data, chart) {
    const box = document.createElement('div');
    box.className = 'study-chart';
    box.dataset.result = chart.result;
    const title = document.createElement('h3');
    title.textContent = chart.title;
    box.append(title);
    byId('study-charts').append(box);

    const labels = data.labels;
    const series = [{ label: data.xTitle }, ...chart.series.map((s) => seriesStyle(s, chart.x.length))];
    const columns = [chart.x, ...chart.series.map((s) => s.y)];
    if (data.passing) {
      // In the legend only; drawn by the hook.
      series.push({ label: data.passing.name, stroke: SatisfiedColor, dash: [8, 3, 2, 3], width: 1.5, points: { show: false } });
      columns.push(chart.x.map(() => null));
    }
    const xAxis = { label: data.xTitle, font: ChartFont, labelFont: ChartFont };
    const xScale = { time: false };
    if (labels) {
      xScale.range = () => [-0.5, labels.length - 0.5];
      xAxis.splits = () => labels.map((label) => label.x);
      xAxis.values = (plot, splits) => splits.map((x) => (labels.find((label) => label.x === x) || { text: '' }).text);
    }
    const plot = new uPlot(
      {
        width: Math.max(box.clientWidth - 14, 320),
        height: 340,
        scales: { x: xScale, y: { range: () => chart.range } },
        axes: [xAxis, { label: chart.yTitle, font: ChartFont, labelFont: ChartFont, size: 64 }],
        series,
        legend: { live: false },
        cursor: { drag: { x: false, y: false } },
        hooks: { draw: [drawPassing(data, chart)] },
      },
      columns,
      box,
    );
    charts.push(plot);
  }

  function showStatus(text, problem) {
    byId('study-status').textContent = text;
    byId('study-status').className = problem ? 'problem' : '';
  }

  // A slice of points short enough that the page answers between slices
  // and the progress bar moves.
  const SliceMilliseconds = 30;
  let running = false;
  let canceled = false;

  function finish() {
    running = false;
    byId('study-run').disabled = false;
    byId('study-cancel').disabled = true;
    byId('study-progress').hidden = true;
    const reply = JSON.parse(Module.studyResults(canceled));
    showStatus(reply.status, false);
    for (const chart of reply.chart.charts) showChart(reply.chart, chart);
    showTable(reply);
    csv = reply.csv;
    byId('study-export').disabled = reply.rows.length === 0;
    // The lightest section that passes, ready to be taken into the beam.
    const use = byId('study-use');
    use.hidden = studied !== 'section' || reply.passingRow === null;
    if (!use.hidden) {
      use.dataset.section = reply.rows[reply.passingRow][0];
      use.textContent = '选用 ' + use.dataset.section;
    }
  }

  function runSlice(total) {
    const start = performance.now();
    let done = 0;
    while (!canceled && done < total && performance.now() - start < SliceMilliseconds) {
      done = Module.continueStudy(16);
    }
    byId('study-progress').value = done;
    if (canceled || done >= total) finish();
    else setTimeout(() => runSlice(total), 0);
  }

  function run() {
    if (running) return;
    clearResults();
    const asked = request();
    studied = asked.varied;
    const reply = JSON.parse(Module.startStudy(JSON.stringify(asked)));
    if (reply.error !== undefined) {
      showStatus(reply.error, true);
      return;
    }
    running = true;
    canceled = false;
    byId('study-run').disabled = true;
    byId('study-cancel').disabled = false;
    const progress = byId('study-progress');
    progress.max = reply.total;
    progress.value = 0;
    progress.hidden = false;
    showStatus('正在计算…', false);
    setTimeout(() => runSlice(reply.total), 0);
  }

  function exportTable() {
    if (csv === null) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([csv], { type: 'text/csv' }));
    link.download = '参数分析.csv';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  function start(context) {
    page = context;
    choices = JSON.parse(Module.studyChoices());
    for (const choice of choices) byId('study-varied').add(new Option(choice.label, choice.key));
    for (const row of page.tables.checkInputs) checkField(row);
    byId('study-varied').addEventListener('change', variedChanged);
    variedChanged();
    byId('study-run').addEventListener('click', run);
    byId('study-cancel').addEventListener('click', () => {
      canceled = true;
    });
    byId('study-export').addEventListener('click', exportTable);
    byId('study-use').addEventListener('click', () => page.useSection(byId('study-use').dataset.section));
    byId('show-study').addEventListener('click', () => {
      const panel = byId('study-window');
      panel.hidden = !panel.hidden;
      byId('show-study').setAttribute('aria-pressed', String(!panel.hidden));
      if (!panel.hidden) {
        showCurrentValue();
        panel.scrollIntoView();
      }
    });
  }

  Module.pageParts = (Module.pageParts || []).concat(start);
})();
