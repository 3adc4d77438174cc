// The WebAssembly module (software extended backend) against the native x87
// build: the same texts, byte for byte, for the worked examples and for
// 100,000 random beams, the cross-check's sample.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { loadModule, nativeCalc, nativeVersion, randomBeams } from './reference.mjs';

const module = await loadModule();
const tables = JSON.parse(module.tables());

const worked = 'h=600 b=300 hs=400 bs=200 tf=14 tw=10 as=100 as-prime=100 bottom-count=4 ms=200 ml=150 span=6';
const examples = [
  worked,
  worked + ' concrete=C35 steel=Q345 top-count=3 top-diameter=16',
  'h=600 b=300 concrete=C35 hs=200 bs=100 tf=8 tw=6 as=100 as-prime=100 ms=100 ml=80 span=5',
  'h=800 b=400 hs=500 bs=250 tf=20 tw=12 as=120 as-prime=120 bottom-count=6 bottom-diameter=25 ms=600 ml=400 span=9',
  'h=600 b=300 hs=400 bs=200 tf=14 tw=10 as=100 as-prime=abc',
  'h=600 b=0 hs=400 bs=200 tf=14 tw=10 as=100 as-prime=100',
  'h=1e4932 b=300',
  worked + ' steel=Q390',
].map((line) => line.split(' '));
// The worked example without as and as′, which a depth study then places at
// (h − hs)/2 each: kept at 100 mm, only h = 600 would make a section.
const workedPlaced = Object.fromEntries(
  examples[0].map((arg) => arg.split('=')).filter(([key]) => key !== 'as' && key !== 'as-prime'),
);

// The command's lines for one beam: each result written, then the error box
// text and the input it was reading on standard error.
function commandTexts(args) {
  const texts = {};
  for (const arg of args) {
    const at = arg.indexOf('=');
    texts[arg.slice(0, at)] = arg.slice(at + 1);
  }
  const reply = JSON.parse(module.runBeam(JSON.stringify(texts)));
  let out = '';
  for (const row of tables.results) {
    if (reply.results[row.key] !== undefined) out += row.key + '=' + reply.results[row.key] + '\n';
  }
  let err = '';
  if (reply.error !== null) err = reply.error + '\n' + (reply.errorInput ? 'in: ' + reply.errorInput + '\n' : '');
  return { out, err };
}

test('the native reference is the x87 build', () => {
  assert.match(nativeVersion(), /x87/);
});

test('worked examples: the same texts as the native command', () => {
  for (const args of examples) {
    const native = spawnSync(nativeCalc, ['--decimal-separator=.', ...args], { encoding: 'utf8' });
    const web = commandTexts(args);
    assert.equal(web.out, native.stdout, args.join(' '));
    assert.equal(web.err, native.stderr, args.join(' '));
  }
  assert.equal(
    commandTexts(examples[0]).out,
    'bending=578.234916206075\nshear=613.884\ncrack=0.0872517147907575\n' +
      'stiffness=71664167517114.7\ndeflection=7.83655234487835\n',
  );
});

// A field is quoted, its quotes doubled, only when it holds a comma, a quote
// or a line break; rows end in CRLF (the batch's writer).
function csvField(text) {
  return /[",\r\n]/.test(text) ? '"' + text.replaceAll('"', '""') + '"' : text;
}

// The batch output of the generated rows, with each beam run by the module.
// The generator writes no quotes, so a row's fields are its comma-separated
// parts; a typed "1,5" gives a row with a field too many, which the batch
// reports without a calculation.
function batchThroughModule(csv) {
  const lines = csv.split('\n').filter((line) => line !== '');
  const header = lines[0].split(',');
  const out = [[...header, ...tables.results.map((row) => row.key), 'error', 'error-input'].join(',')];
  const loads = new Set(tables.inputs.filter((row) => row.window === 'crack').map((row) => row.key));
  lines.slice(1).forEach((line, index) => {
    const fields = line.split(',');
    const cells = [...fields];
    while (cells.length < header.length) cells.push('');
    if (fields.length !== header.length) {
      const where = 'line ' + (index + 2);
      cells.push('', '', '', '', '', `${where}: ${fields.length} fields where the header has ${header.length}`, '');
    } else {
      const texts = {};
      header.forEach((key, i) => {
        if (!(loads.has(key) && fields[i] === '')) texts[key] = fields[i];
      });
      const reply = JSON.parse(module.runBeam(JSON.stringify(texts)));
      for (const row of tables.results) cells.push(reply.results[row.key] ?? '');
      // The batch puts a failed row's line before its error text.
      cells.push(reply.error ? `line ${index + 2}: ${reply.error}` : '', reply.errorInput);
    }
    out.push(cells.map(csvField).join(','));
  });
  return out.join('\r\n') + '\r\n';
}

test('100,000 random beams: the same bytes as the native batch', () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'srcbeam-web-'));
  try {
    const beams = path.join(dir, 'beams.csv');
    writeFileSync(beams, randomBeams(100000));
    const native = spawnSync(nativeCalc, ['--decimal-separator=.', '--csv', beams], { maxBuffer: 1 << 30 });
    assert.ok(native.status === 0 || native.status === 1, native.stderr.toString());
    const web = Buffer.from(batchThroughModule(readFileSync(beams, 'utf8')), 'utf8');
    if (!web.equals(native.stdout)) {
      const webLines = web.toString().split('\r\n');
      const nativeLines = native.stdout.toString().split('\r\n');
      const first = webLines.findIndex((line, i) => line !== nativeLines[i]);
      assert.fail(`line ${first + 1} differs:\n  module: ${webLines[first]}\n  native: ${nativeLines[first]}`);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('beam files: written and read back by the module, the same format as native', () => {
  const beam = { inputs: { h: '600', b: '300', ms: '200' }, check: { 'design-moment': '500' }, title: { project: '甲' } };
  const written = JSON.parse(module.writeBeamFile(JSON.stringify(beam)));
  assert.equal(written.error, undefined);
  assert.deepEqual(JSON.parse(module.readBeamFile(written.text, 'a.srcbeam')), beam);
  assert.deepEqual(JSON.parse(written.text).inputs, beam.inputs);
  const dir = mkdtempSync(path.join(tmpdir(), 'srcbeam-web-'));
  try {
    // The native command runs the file the module wrote.
    const file = path.join(dir, 'worked.srcbeam');
    const worked = Object.fromEntries(examples[0].map((arg) => arg.split('=')));
    writeFileSync(file, JSON.parse(module.writeBeamFile(JSON.stringify({ inputs: worked, check: {}, title: {} }))).text);
    const native = spawnSync(nativeCalc, ['--input', file], { encoding: 'utf8' });
    assert.equal(native.stdout, commandTexts(examples[0]).out, native.stderr);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  const broken = JSON.parse(module.readBeamFile(new Uint8Array([0x7b, 0xff]), 'broken.srcbeam'));
  assert.match(broken.error, /^broken\.srcbeam，第 1 行：内容不是有效的 JSON/);
});

test('a comma as the decimal separator: texts typed with it, results written with it', () => {
  assert.ok(module.setDecimalSeparator(','));
  try {
    const beam = { inputs: { h: '600.5', tf: '14' }, check: {}, title: {} };
    assert.deepEqual(JSON.parse(module.convertSeparator(JSON.stringify(beam), '.', ',')).inputs, {
      h: '600,5',
      tf: '14',
    });
    const texts = Object.fromEntries(examples[0].map((arg) => arg.split('=')));
    const reply = JSON.parse(module.runBeam(JSON.stringify(texts)));
    assert.equal(reply.results.bending, '578,234916206075');
  } finally {
    module.setDecimalSeparator('.');
  }
});

test('the windows: the serviceability part runs on the state the main part left, checks on what they show', () => {
  const texts = Object.fromEntries(examples[0].map((arg) => arg.split('=')));
  const main = JSON.parse(module.calculate('main', JSON.stringify(texts)));
  assert.deepEqual(main, { error: null, results: { bending: '578.234916206075', shear: '613.884' } });
  let checks = JSON.parse(module.checks(JSON.stringify({ 'design-moment': '500', environment: '一' })));
  assert.deepEqual(checks.lines.map((line) => line.key), ['bending-ratio']);
  const crack = JSON.parse(module.calculate('crack', JSON.stringify(texts)));
  assert.equal(crack.results.deflection, '7.83655234487835');
  checks = JSON.parse(module.checks(JSON.stringify({ 'design-moment': '500', environment: '一' })));
  const native = spawnSync(nativeCalc, [...examples[0], 'design-moment=500', '--check'], { encoding: 'utf8' });
  const lines = checks.lines.map((line) => line.key + '=' + line.ratio).join('\n');
  assert.equal(lines + '\nverdict=' + checks.verdict + '\n', native.stdout.split('\n').slice(5).join('\n'));
  const failed = JSON.parse(module.calculate('main', JSON.stringify({ ...texts, b: 'x' })));
  assert.equal(failed.error, "'x' is not a valid floating point value.");
  // Nothing checked on the state a stopped run left: which input stopped it.
  checks = JSON.parse(module.checks(JSON.stringify({ 'design-moment': '500' })));
  assert.equal(checks.error, "主窗口的计算在读取截面宽度时中止，无法验算：'x' is not a valid floating point value.");
  assert.equal(checks.errorInput, 'b');
  const bad = JSON.parse(module.checks(JSON.stringify({ 'design-moment': '-1' })));
  assert.equal(bad.errorInput, 'design-moment');
  assert.equal(bad.error, '弯矩设计值：“-1”为负数，请填写其绝对值。');
});

// The study as the page runs it: texts of the windows and check fields in,
// the table of the command's --sweep out, byte for byte.
const studyCases = [
  {
    name: 'a range of depths with every check',
    varied: { varied: 'h', from: '450', to: '650', step: '25' },
    sweep: 'h=450:650:25',
    base: workedPlaced,
    check: { 'design-moment': '500' },
    status: '计算了 9 个点；最小满足值 h = 500 mm（受弯承载力控制）；as、as′ 未给出，取 (h − hs)/2；2 个点截面不能成立，不适用',
  },
  {
    name: 'a series of sections, some too deep for the concrete',
    varied: { varied: 'section', list: 'HN' },
    sweep: 'section=HN',
    base: { h: '600', b: '300', 'bottom-count': '4' },
    check: { 'design-moment': '500' },
    status:
      '计算了 59 个点；最轻的满足截面 HN492×150×7×12（受弯承载力控制）；as、as′ 未给出，取 (h − hs)/2；31 个点截面不能成立，不适用',
  },
  {
    name: 'shallow beams under too large a moment',
    varied: { varied: 'h', from: '300', to: '400', step: '50' },
    sweep: 'h=300:400:50',
    base: { h: '600', b: '300', hs: '200', bs: '150', tf: '10', tw: '8', as: '50', 'as-prime': '50' },
    check: { 'design-moment': '5000' },
    status: '计算了 3 个点；没有满足全部验算的取值；2 个点截面不能成立，不适用',
  },
  {
    name: 'concrete grades downwards by a step of two, the serviceability checks only',
    varied: { varied: 'concrete', from: 'C35', to: 'C20', step: '-2' },
    sweep: 'concrete=C35:C20:-2',
    base: Object.fromEntries(examples[0].map((arg) => arg.split('='))),
    check: {},
    status: '计算了 2 个点；最小满足值 C35（裂缝宽度控制）',
  },
  {
    name: 'a list of steel grades',
    varied: { varied: 'steel', list: ' Q345 , Q235' },
    sweep: 'steel=Q345,Q235',
    base: Object.fromEntries(examples[0].map((arg) => arg.split('='))),
    check: { 'design-shear': '700' },
    status: '计算了 2 个点；最小满足值 Q345（受剪承载力控制）',
  },
];

test('the study: the rows of the command’s --sweep, the status and the charts’ data', () => {
  for (const study of studyCases) {
    const args = Object.entries({ ...study.base, ...study.check })
      .filter(([key]) => key !== study.sweep.split('=')[0])
      .map(([key, text]) => key + '=' + text);
    const native = spawnSync(nativeCalc, ['--decimal-separator=.', '--sweep', study.sweep, ...args], {
      encoding: 'utf8',
    });
    const reply = JSON.parse(module.runStudy(JSON.stringify({ ...study.varied, inputs: study.base, check: study.check })));
    assert.equal(reply.error, undefined, study.name);
    assert.equal(reply.csv, native.stdout, study.name);
    assert.equal(reply.failed, native.status === 1, study.name);
    const lines = native.stdout.split('\r\n');
    assert.deepEqual(reply.header, lines[0].split(','), study.name);
    assert.equal(reply.status, study.status, study.name);
    // A chart per result drawn, every point on its curve or marked as a gap.
    const chart = reply.chart;
    for (const drawn of chart.charts) {
      assert.deepEqual(drawn.x, [...drawn.x].sort((a, b) => a - b), study.name);
      const curve = drawn.series.find((series) => series.kind === 'curve').y;
      const gaps = drawn.series.filter((series) => series.kind === 'gap');
      // A section that does not fit has no design line either.
      const check = drawn.series.find((series) => series.kind === 'check');
      const misfits = gaps.filter((gap) => gap.name.startsWith('无值：不适用'));
      drawn.x.forEach((x, i) => {
        const marked = gaps.filter((gap) => gap.y[i] !== null).length;
        assert.equal(marked, curve[i] === null ? 1 : 0, `${study.name}: ${drawn.result} at ${x}`);
        if (check && misfits.some((gap) => gap.y[i] !== null)) assert.equal(check.y[i], null, `${drawn.result} at ${x}`);
      });
    }
  }
});

test('the study: the passing value, its check on its own chart, and the scaled stiffness', () => {
  const reply = JSON.parse(
    module.runStudy(
      JSON.stringify({ varied: 'h', from: '450', to: '650', step: '25', inputs: workedPlaced, check: { 'design-moment': '500' } }),
    ),
  );
  const chart = reply.chart;
  // h = 475 carries the moment, but as = 37.5 mm leaves the bottom bars no
  // cover (35 + d/2 = 45 mm): the smallest depth that passes and fits is 500.
  const rows = reply.csv.trimEnd().split('\r\n').map((line) => line.split(','));
  const column = (name) => rows[0].indexOf(name);
  const at475 = rows.find((row) => row[0] === '475');
  assert.ok(Number(at475[column('bending')]) > 500);
  assert.match(at475[column('verdict')], /^不适用/);
  assert.deepEqual(chart.passing, { x: 500, name: '最小满足值 h = 500 mm（受弯承载力控制）' });
  assert.equal(reply.passingRow, 2);
  assert.equal(chart.xTitle, '截面高度 h (mm)');
  const byResult = Object.fromEntries(chart.charts.map((drawn) => [drawn.result, drawn]));
  assert.deepEqual(Object.keys(byResult), tables.results.map((row) => row.key));
  // The star on the bending chart only, at the capacity there.
  assert.equal(byResult.bending.star, 519.8429969304058);
  for (const key of ['shear', 'crack', 'stiffness', 'deflection']) assert.equal(byResult[key].star, null, key);
  const action = byResult.bending.series.find((series) => series.kind === 'check');
  assert.equal(action.name, '设计值 M = 500 kN.m');
  assert.match(byResult.stiffness.yTitle, /\(×10¹³ N\.mm2\)$/);
  assert.ok(Math.abs(byResult.stiffness.series[0].y[6] - 7.16641675171147) < 1e-12);
  const [low, high] = byResult.bending.range;
  assert.ok(low < 500 && high > 609.344360908072);
});

test('the study: what cannot be studied is said in Chinese, as in the study window', () => {
  const base = Object.fromEntries(examples[0].map((arg) => arg.split('=')));
  const cases = [
    [{ varied: 'h', from: '500', to: '600', step: '0' }, {}, '步长不能为 0'],
    [{ varied: 'h', from: '600', to: '500', step: '10' }, {}, '步长的方向与从起点到终点的方向相反'],
    [{ varied: 'h', from: 'abc', to: '500', step: '10' }, {}, '截面高度的起点“abc”不是数值'],
    [{ varied: 'h', from: '1', to: '100000', step: '1' }, {}, '取值点数 100000 超过上限 10000'],
    [{ varied: 'steel', from: 'Q235', to: 'Q345', step: '1' }, {}, '型钢钢号不能按范围取值，请给出取值列表'],
    [{ varied: 'section', list: 'XX1' }, {}, null],
    [{ varied: 'h', from: '500', to: '600', step: '50' }, { 'design-moment': '-5' }, /^验算输入有误：/],
  ];
  for (const [varied, check, expected] of cases) {
    const reply = JSON.parse(module.runStudy(JSON.stringify({ ...varied, inputs: base, check })));
    assert.equal(typeof reply.error, 'string', JSON.stringify(varied));
    if (expected instanceof RegExp) assert.match(reply.error, expected);
    else if (expected !== null) assert.equal(reply.error, expected);
  }
});

test('the study with a comma as the decimal separator: lists between semicolons, the command’s rows', () => {
  assert.ok(module.setDecimalSeparator(','));
  try {
    const base = { ...Object.fromEntries(examples[0].map((arg) => arg.split('='))), tf: '14,5' };
    const choices = JSON.parse(module.studyChoices());
    assert.equal(choices.find((choice) => choice.key === 'steel').list, 'Q235;Q345');
    const reply = JSON.parse(module.runStudy(JSON.stringify({ varied: 'tw', list: '8,5; 10', inputs: base, check: {} })));
    const args = Object.entries(base)
      .filter(([key]) => key !== 'tw')
      .map(([key, text]) => key + '=' + text);
    const native = spawnSync(nativeCalc, ['--decimal-separator=,', '--sweep', 'tw=8,5;10', ...args], { encoding: 'utf8' });
    assert.equal(reply.csv, native.stdout);
    assert.match(reply.csv, /,"14,5","8,5",100,/);
  } finally {
    module.setDecimalSeparator('.');
  }
});

test('the study’s choices: every input in the table’s order, then the section; the ranges of the lists', () => {
  const choices = JSON.parse(module.studyChoices());
  assert.deepEqual(
    choices.map((choice) => choice.key),
    [...tables.inputs.map((row) => row.key), 'section'],
  );
  const byKey = Object.fromEntries(choices.map((choice) => [choice.key, choice]));
  assert.equal(byKey.h.label, '截面高度 h (mm)');
  assert.deepEqual([byKey.concrete.from, byKey.concrete.to, byKey.concrete.step], [tables.concreteGrades[0], tables.concreteGrades.at(-1), '1']);
  assert.deepEqual([byKey['top-count'].from, byKey['top-count'].to], ['2', '6']);
  assert.equal(byKey.steel.range, false);
  assert.equal(byKey.section.list, 'HN');
});

// The sheet of the page's runs: the native command's HTML sheet of the same
// beam, byte for byte, once the page's print style and button are taken out.
test('the sheet: the native command’s HTML sheet, with a print style and button', () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'srcbeam-web-'));
  try {
    const cases = [
      [examples[0], { 'design-moment': '500' }],
      [examples[3], { 'design-shear': '100', environment: '二a' }],
      // The neutral axis outside the steel: the capacity run stops.
      ['h=600 b=300 hs=100 bs=50 tf=7 tw=5 as=250 as-prime=250'.split(' '), {}],
      // Not a number: the sheet tells where the run stopped.
      [examples[4], {}],
    ];
    for (const [args, check] of cases) {
      const texts = Object.fromEntries(args.map((arg) => arg.split('=')));
      module.calculate('main', JSON.stringify(texts));
      if (texts.ms !== undefined) module.calculate('crack', JSON.stringify(texts));
      const reply = JSON.parse(module.sheet('{}', JSON.stringify(check)));
      const file = path.join(dir, 'sheet.html');
      const checkArgs = Object.entries(check).map(([key, text]) => key + '=' + text);
      rmSync(file, { force: true });
      spawnSync(nativeCalc, ['--decimal-separator=.', '--sheet', file, ...args, ...checkArgs]);
      const printed = reply.html.replace(/<style>\n@page [^]*?<\/style>\n/, '').replace(/<div class="sheet-toolbar">.*<\/div>\n/, '');
      assert.notEqual(printed, reply.html);
      assert.equal(printed, readFileSync(file, 'utf8'), args.join(' '));
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
