// The page in headless Chromium, as a person uses it: typing the worked
// example, pressing 计算 in both windows, opening a link, saving and opening
// a beam file, an error box, another locale's decimal separator.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFileSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium, openPage } from './browser.mjs';
import { spawnSync } from 'node:child_process';
import { nativeCalc, webBuild } from './reference.mjs';

const pageFile = path.join(webBuild, 'index.html');
const pageUrl = pathToFileURL(pageFile).href;
const worked = { h: '600', b: '300', hs: '400', bs: '200', tf: '14', tw: '10', as: '100', 'as-prime': '100' };
const workedMain = { ...worked, 'bottom-count': '4' };
const workedCrack = { ms: '200', ml: '150', span: '6' };
const workedTexts = {
  bending: '578.234916206075',
  shear: '613.884',
  crack: '0.0872517147907575',
  stiffness: '71664167517114.7',
  deflection: '7.83655234487835',
};

let browser;
before(async () => {
  browser = await launchChromium({ locale: 'zh-CN' });
});
after(async () => {
  await browser.close();
});

async function type(page, texts) {
  for (const [key, text] of Object.entries(texts)) await page.fill('#input-' + key, text);
}

async function results(page) {
  const texts = {};
  for (const key of Object.keys(workedTexts)) texts[key] = await page.inputValue('#result-' + key);
  return texts;
}

test('the worked example typed, 计算 in both windows: the five texts', async () => {
  const page = await openPage(browser.context, pageUrl);
  assert.equal(await page.textContent('label[for="input-h"]'), '截面高度 h (mm)');
  assert.equal(await page.inputValue('#input-bottom-diameter'), '20');
  await type(page, workedMain);
  await page.getByRole('button', { name: '计算', exact: true }).first().click();
  await type(page, workedCrack);
  await page.click('#calculate-crack');
  assert.deepEqual(await results(page), workedTexts);
  await page.fill('#check-design-moment', '500');
  assert.equal(await page.textContent('#verdict'), '满足');
  assert.equal(await page.locator('#check-lines tr').count(), 3);
  await page.screenshot({ path: path.join(webBuild, 'page.png'), fullPage: true });
  await page.close();
});

test('a section that cannot exist: its checks 不适用, with the reason', async () => {
  const page = await openPage(browser.context, pageUrl);
  await type(page, { ...workedMain, 'as-prime': '300' });
  await page.click('#calculate-main');
  await page.fill('#check-design-moment', '500');
  const reason = '截面尺寸矛盾：as′ + hs + as = 800 mm ≠ h = 600 mm';
  const lines = await page
    .locator('#check-lines tr')
    .evaluateAll((rows) => rows.map((row) => [row.className, row.cells[2].textContent]));
  assert.deepEqual(lines, [['not-applicable', reason]]);
  assert.equal(await page.textContent('#verdict'), `不适用：${reason}`);
  assert.equal(await page.textContent('#conclusion'), `结论：${reason}，截面不能成立，各项验算均不适用。`);
  // A check text that cannot be used, in the windows' words.
  await page.fill('#check-design-moment', '-1');
  assert.equal(await page.textContent('#verdict'), '弯矩设计值：“-1”为负数，请填写其绝对值。');
  await page.close();
});

test('an input that is not a number: the error box with the core’s text', async () => {
  const page = await openPage(browser.context, pageUrl);
  await type(page, { ...workedMain, b: '3OO' });
  await page.click('#calculate-main');
  assert.ok(await page.locator('#error-box').evaluate((box) => box.open));
  assert.equal(await page.textContent('#error-text'), "'3OO' is not a valid floating point value.");
  await page.screenshot({ path: path.join(webBuild, 'page-error.png') });
  await page.click('#error-box button');
  assert.ok(!(await page.locator('#error-box').evaluate((box) => box.open)));
  await page.close();
});

test('a link from a static server fills the fields and calculates on opening', async () => {
  const html = readFileSync(pageFile);
  const server = createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(html);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    const hash = new URLSearchParams({ ...workedMain, ...workedCrack }).toString();
    const page = await openPage(browser.context, `http://127.0.0.1:${server.address().port}/index.html#${hash}`);
    assert.deepEqual(await results(page), workedTexts);
    assert.equal(await page.inputValue('#input-hs'), '400');
    await page.close();
  } finally {
    server.close();
  }
});

test('本梁的链接 carries the beam on the page, and calculates when followed', async () => {
  const page = await openPage(browser.context, pageUrl);
  await type(page, { ...workedMain, ...workedCrack });
  await page.click('#beam-link');
  await page.waitForFunction(() => document.getElementById('result-deflection').value !== '');
  const hash = new URL(page.url()).hash;
  assert.match(hash, /^#h=600&b=300&/);
  assert.match(hash, /&span=6$/);
  assert.deepEqual(await results(page), workedTexts);
  await page.close();
});

test('a beam file saved by download, opened again with the file picker and by dropping it on the page', async () => {
  const page = await openPage(browser.context, pageUrl);
  await type(page, { ...workedMain, ...workedCrack });
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-file')]);
  assert.equal(download.suggestedFilename(), 'beam.srcbeam');
  const saved = JSON.parse(readFileSync(await download.path(), 'utf8'));
  assert.equal(saved.format, 'srcbeam-beam');
  assert.equal(saved.inputs.h, '600');
  assert.equal(saved.inputs['bottom-count'], '4');
  const dir = mkdtempSync(path.join(tmpdir(), 'srcbeam-page-'));
  try {
    const file = path.join(dir, 'worked.srcbeam');
    writeFileSync(file, JSON.stringify({ ...saved, inputs: { ...saved.inputs, h: '650' } }));
    const fresh = await openPage(browser.context, pageUrl);
    await fresh.setInputFiles('#file-input', file);
    await fresh.waitForFunction(() => document.getElementById('input-h').value === '650');
    assert.equal(await fresh.inputValue('#input-span'), '6');
    // Dropped on the page, as from a file manager.
    await fresh.fill('#input-h', '1');
    const dropped = await fresh.evaluateHandle((text) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([text], 'dropped.srcbeam'));
      return transfer;
    }, readFileSync(file, 'utf8'));
    await fresh.dispatchEvent('main', 'drop', { dataTransfer: dropped });
    await fresh.waitForFunction(() => document.getElementById('input-h').value === '650');
    writeFileSync(file, '{"format": "srcbeam-beam", "version": 99}');
    await fresh.setInputFiles('#file-input', file);
    await fresh.waitForFunction(() => document.getElementById('error-box').open);
    assert.match(await fresh.textContent('#error-text'), /^worked\.srcbeam/);
    await fresh.click('#error-box button');
    // A 50 MB file is refused as too large, in the windows' words, without
    // being read whole; a concrete grade the command refuses is refused too.
    writeFileSync(file, ' '.repeat(50 * 1024 * 1024));
    await fresh.setInputFiles('#file-input', file);
    await fresh.waitForFunction(() => document.getElementById('error-box').open);
    assert.equal(await fresh.textContent('#error-text'), '无法打开 worked.srcbeam：文件过大，不是梁文件。');
    await fresh.click('#error-box button');
    writeFileSync(file, JSON.stringify({ ...saved, inputs: { ...saved.inputs, concrete: 'C40' } }));
    await fresh.setInputFiles('#file-input', file);
    await fresh.waitForFunction(() => document.getElementById('error-box').open);
    assert.match(await fresh.textContent('#error-text'), /^worked\.srcbeam，第 \d+ 行：混凝土强度等级/);
    assert.equal(await fresh.inputValue('#input-h'), '650');
    await fresh.close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  await page.close();
});

test('a German browser: the comma as decimal separator, typed and shown', async () => {
  const german = await launchChromium({ locale: 'de-DE' });
  try {
    const page = await openPage(german.context, pageUrl + '#h=600.0&b=300&hs=400&bs=200&tf=14&tw=10&as=100&as-prime=100');
    assert.equal(await page.inputValue('#input-h'), '600,0');
    assert.equal(await page.textContent('#separator-note'), '小数点：,');
    await type(page, workedMain);
    await page.click('#calculate-main');
    assert.equal(await page.inputValue('#result-bending'), '578,234916206075');
    await page.close();
  } finally {
    await german.close();
  }
});

// The colours of a chart's curve and of the passing value's line, as drawn.
async function chartColours(page, result) {
  return page.locator(`.study-chart[data-result="${result}"] canvas`).evaluate((canvas) => {
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const near = (i, [r, g, b]) => Math.abs(data[i] - r) + Math.abs(data[i + 1] - g) + Math.abs(data[i + 2] - b) < 24;
    const found = { curve: 0, passing: 0, check: 0 };
    for (let i = 0; i < data.length; i += 4) {
      if (near(i, [0x1f, 0x5f, 0xa8])) found.curve++;
      if (near(i, [0x1a, 0x8a, 0x3a])) found.passing++;
      if (near(i, [0xc0, 0x30, 0x30])) found.check++;
    }
    return found;
  });
}

test('参数分析: the study of the beam on the page, its table as the command writes it, the charts drawn', async () => {
  const page = await openPage(browser.context, pageUrl + '#' + new URLSearchParams({ ...workedMain, ...workedCrack }));
  // as and as′ cleared, so that the study places them at (h − hs)/2 for every
  // depth: kept at 100 mm, only h = 600 would make a section.
  await type(page, { as: '', 'as-prime': '' });
  await page.click('#show-study');
  assert.ok(await page.isVisible('#study-window'));
  await page.selectOption('#study-varied', 'h');
  assert.equal(await page.getAttribute('#study-from', 'placeholder'), '当前值 600');
  await page.fill('#study-from', '450');
  await page.fill('#study-to', '650');
  await page.fill('#study-step', '25');
  await page.fill('#study-check-design-moment', '500');
  await page.click('#study-run');
  await page.waitForSelector('#study-table tbody tr');
  assert.equal(
    await page.textContent('#study-status'),
    '计算了 9 个点；最小满足值 h = 500 mm（受弯承载力控制）；as、as′ 未给出，取 (h − hs)/2；2 个点截面不能成立，不适用',
  );

  // The command, given every field of the page but the varied one.
  const texts = await page.evaluate(() =>
    Array.from(document.querySelectorAll('#main-inputs input, #crack-inputs input'), (field) => [field.id.slice(6), field.value]),
  );
  const args = texts.filter(([key]) => key !== 'h').map(([key, text]) => key + '=' + text);
  const native = spawnSync(nativeCalc, ['--decimal-separator=.', '--sweep', 'h=450:650:25', ...args, 'design-moment=500'], {
    encoding: 'utf8',
  });
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#study-export')]);
  assert.equal(download.suggestedFilename(), '参数分析.csv');
  assert.equal(readFileSync(await download.path(), 'utf8'), native.stdout);
  const rows = await page.evaluate(() =>
    Array.from(document.querySelectorAll('#study-table tr'), (row) => Array.from(row.cells, (cell) => cell.textContent).join(',')),
  );
  assert.deepEqual(rows, native.stdout.trimEnd().split('\r\n'));
  assert.equal(await page.textContent('#study-table tr.passing td'), '500');

  // A chart per result; the passing value's line on each, the design
  // moment's line on the bending chart, and the legend naming them.
  const drawn = await page.locator('.study-chart').evaluateAll((charts) => charts.map((chart) => chart.dataset.result));
  assert.deepEqual(drawn, Object.keys(workedTexts));
  for (const result of drawn) {
    const colours = await chartColours(page, result);
    assert.ok(colours.curve > 200 && colours.passing > 100, `${result}: ${JSON.stringify(colours)}`);
  }
  assert.ok((await chartColours(page, 'bending')).check > 100);
  const legend = await page.locator('.study-chart[data-result="bending"] .u-legend').textContent();
  assert.match(legend, /设计值 M = 500 kN\.m/);
  assert.match(legend, /最小满足值 h = 500 mm（受弯承载力控制）/);
  await page.screenshot({ path: path.join(webBuild, 'page-study.png'), fullPage: true });

  // What cannot be studied: the reason in the status line, nothing drawn.
  await page.fill('#study-step', '0');
  await page.click('#study-run');
  await page.waitForFunction(() => document.getElementById('study-status').textContent === '步长不能为 0');
  assert.equal(await page.locator('.study-chart').count(), 0);
  assert.ok(await page.isDisabled('#study-export'));
  // A long study runs in slices, with progress, and stops at 取消 with what
  // it has.
  await page.fill('#study-to', '10449');
  await page.fill('#study-step', '1');
  await page.click('#study-run');
  await page.waitForFunction(() => document.getElementById('study-progress').value > 0, null, { polling: 20 });
  // Pressed between two slices, as a person would, and not after the last.
  await page.evaluate(() => {
    if (document.getElementById('study-run').disabled) document.getElementById('study-cancel').click();
  });
  await page.waitForFunction(() => document.getElementById('study-status').textContent.startsWith('已取消'));
  const status = await page.textContent('#study-status');
  const done = Number(status.match(/^已取消：计算了 (\d+) \/ 10000 个点/)[1]);
  assert.ok(done < 10000, status);
  assert.equal(await page.locator('#study-table tbody tr').count(), Math.min(done, 500));
  if (done > 500) assert.equal(await page.textContent('#study-table-note'), `表格显示前 500 行，共 ${done} 行；导出表格 (CSV) 含全部行。`);
  assert.ok(await page.isHidden('#study-progress'));
  // The steel grade takes a list only; the section a series to start with.
  await page.selectOption('#study-varied', 'steel');
  assert.ok(await page.isDisabled('#study-from'));
  assert.equal(await page.inputValue('#study-list'), 'Q235,Q345');
  await page.selectOption('#study-varied', 'section');
  assert.equal(await page.inputValue('#study-list'), 'HN');
  await page.close();
});

test('计算书: the sheet of the runs in a tab of its own, the section drawn to b/h, ready to print', async () => {
  const page = await openPage(browser.context, pageUrl);
  // Nothing calculated yet: the desktop program's words.
  await page.click('#show-sheet');
  await page.click('#sheet-open');
  await page.waitForFunction(() => document.getElementById('error-box').open);
  assert.equal(await page.textContent('#error-text'), '请先在主窗口中按“计算”，计算书描述最近一次计算的截面。');
  await page.click('#error-box button');

  const beam = { ...workedMain, b: '250', ...workedCrack };
  await page.goto(pageUrl + '#' + new URLSearchParams({ ...beam, 'design-moment': '500' }));
  await page.waitForFunction(() => document.getElementById('result-deflection').value !== '');
  const before = await results(page);
  // A field changed since: calculated first, both windows, when asked.
  await page.fill('#input-b', '260');
  await page.click('#show-sheet');
  assert.equal(
    await page.textContent('#stale-text'),
    '窗口中的输入与最近一次计算所用的不同（截面宽度），计算书只能描述已计算的截面。先按窗口中的输入计算吗？',
  );
  await page.click('#stale-calculate');
  // The dialog opens once both calculations have run.
  await page.waitForFunction(() => document.getElementById('sheet-dialog').open);
  const texts = await results(page);
  assert.notEqual(texts.bending, before.bending);
  assert.notEqual(texts.deflection, before.deflection);
  assert.equal(await page.textContent('label[for="title-project"]'), '工程名称');
  await page.fill('#title-project', '甲楼 <二期>');
  const [sheet] = await Promise.all([page.waitForEvent('popup'), page.click('#sheet-open')]);
  await sheet.waitForLoadState();
  const body = await sheet.textContent('body');
  assert.equal(await sheet.textContent('table tr:first-child td:nth-child(2)'), '甲楼 <二期>');
  for (const [key, text] of Object.entries(texts)) assert.ok(body.includes(text), `${key}=${text}`);
  assert.match(body, /结论：各项验算均满足要求。/);
  const concrete = await sheet.locator('svg.section rect.concrete').evaluate((rect) => ({
    width: Number(rect.getAttribute('width')),
    height: Number(rect.getAttribute('height')),
    drawn: rect.getBoundingClientRect().width / rect.getBoundingClientRect().height,
  }));
  assert.equal(concrete.width / concrete.height, 260 / 600);
  assert.ok(Math.abs(concrete.drawn - 260 / 600) < 0.01, String(concrete.drawn));
  await sheet.screenshot({ path: path.join(webBuild, 'page-sheet.png') });
  // Printed on A4 without the print button.
  assert.ok(await sheet.isVisible('.sheet-toolbar button'));
  await sheet.emulateMedia({ media: 'print' });
  assert.ok(await sheet.isHidden('.sheet-toolbar button'));
  await sheet.close();
  // The title typed is the beam's: saved with it, and shown again.
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-file')]);
  assert.equal(JSON.parse(readFileSync(await download.path(), 'utf8')).title.project, '甲楼 <二期>');
  await page.click('#show-sheet');
  assert.equal(await page.inputValue('#title-project'), '甲楼 <二期>');
  await page.close();
});
