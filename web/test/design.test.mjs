// 选型设计 on the page in headless Chromium, as a person uses it: the worked
// example's search typed into the fields the windows filled, the winner,
// the table downloaded and compared with the command's CSV for the same
// texts, the chart drawn, 选用 and the chosen one's sheet, 取消 between
// slices, a price that cannot be read, and the prices kept.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { spawnSync } from 'node:child_process';
import { launchChromium, openPage } from './browser.mjs';
import { nativeCalc, webBuild, workedCrack, workedMain } from './reference.mjs';

const pageUrl = pathToFileURL(path.join(webBuild, 'index.html')).href;
// The worked example's beam, calculated on opening the link.
const beam = { ...workedMain, ...workedCrack, 'design-moment': '500', 'design-shear': '700' };
const sectionSet = ['hs', 'bs', 'tw', 'tf'];

let browser;
before(async () => {
  browser = await launchChromium({ locale: 'zh-CN' });
});
after(async () => {
  await browser.close();
});

// The command's KEY=TEXT lines of a single run, as a map.
function singleRun(texts) {
  const run = spawnSync(nativeCalc, ['--decimal-separator=.', ...Object.entries(texts).map(([k, v]) => k + '=' + v)], {
    encoding: 'utf8',
  });
  assert.equal(run.status, 0, run.stderr);
  return Object.fromEntries(run.stdout.trimEnd().split('\n').map((line) => line.split('=')));
}

// How many pixels of the chart's canvas have the colour given.
async function pixels(page, [r, g, b]) {
  return page.locator('#design-chart canvas').evaluate(
    (canvas, colour) => {
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let count = 0;
      for (let i = 0; i < data.length; i += 4) {
        if (Math.abs(data[i] - colour[0]) + Math.abs(data[i + 1] - colour[1]) + Math.abs(data[i + 2] - colour[2]) < 24) count++;
      }
      return count;
    },
    [r, g, b],
  );
}

test('选型设计: the worked example searched on the page, its CSV the command’s, 选用 and the sheet of the winner', async () => {
  const page = await openPage(browser.context, pageUrl + '#' + new URLSearchParams(beam));
  await page.click('#show-design');
  assert.ok(await page.isVisible('#design-window'));
  assert.equal(
    await page.textContent('#design-statement'),
    '结果是本程序验算全部满足的方案中材料造价最低者；只计型钢、纵筋和混凝土的材料费，不计模板、箍筋、栓钉和人工。这不是按任何规范所做的设计。',
  );
  // Filled from the windows and 设计验算.
  assert.equal(await page.inputValue('#design-input-b'), '300');
  assert.equal(await page.inputValue('#design-input-span'), '6');
  assert.equal(await page.inputValue('#design-check-design-shear'), '700');
  assert.equal(await page.inputValue('#design-concrete-price'), '600');

  await page.fill('#design-section', 'HN');
  assert.ok(await page.isDisabled('#design-input-hs'));
  await page.fill('#design-input-h', '500:900:50');
  await page.fill('#design-input-bottom-count', '2:8');
  // as and as′ placed at (h − hs)/2 for every depth and section.
  await page.fill('#design-input-as', '');
  await page.fill('#design-input-as-prime', '');
  await page.click('#design-run');
  await page.waitForFunction(() => document.getElementById('design-status').textContent.startsWith('搜索了'));
  assert.equal(
    await page.textContent('#design-status'),
    '搜索了 3717 个方案：1680 个截面不成立，1344 个未通过验算，693 个通过。' +
      '最便宜的是 section=HN500×152×9×16 h=700 bottom-count=2，510.05 元/m。',
  );
  const rows = await page.locator('#design-table tr').evaluateAll((all) => all.map((row) => Array.from(row.cells, (cell) => cell.textContent)));
  assert.deepEqual(rows[0], ['序号', '型钢截面', '截面高度', '下排钢筋根数', '材料造价 (元/m)', '用钢量 (kg/m)']);
  assert.deepEqual(rows[1], ['1', 'HN500×152×9×16', '700', '2', '510.05', '79.1']);
  assert.equal(rows.length, 11);
  assert.ok(await page.isHidden('#design-progress'));

  // The command, given every field of the search as the page read it.
  const fields = await page.evaluate(() =>
    Array.from(document.querySelectorAll('#design-space input, #design-checks input, #design-checks select'), (field) => [
      field.id.replace(/^design-(input-|check-)?/, ''),
      field.value,
    ]),
  );
  const args = fields
    .filter(([key, text]) => text !== '' && !sectionSet.includes(key) && !(key === 'environment' && text === '一'))
    .map(([key, text]) => key + '=' + text);
  const native = spawnSync(nativeCalc, ['--decimal-separator=.', '--design', ...args], { encoding: 'utf8' });
  assert.equal(native.status, 0, native.stderr);
  assert.match(native.stderr, /best=section=HN500×152×9×16 h=700 bottom-count=2\n$/);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#design-export')]);
  assert.equal(download.suggestedFilename(), '选型设计.csv');
  assert.equal(readFileSync(await download.path(), 'utf8'), native.stdout);

  // Every passing candidate drawn as a dot, the cheapest per h marked, the
  // legend naming both.
  assert.ok((await pixels(page, [0x7f, 0x9f, 0xc8])) > 500);
  assert.ok((await pixels(page, [0xc0, 0x30, 0x30])) > 300);
  const legend = await page.locator('#design-chart .u-legend').textContent();
  assert.match(legend, /各 h 的最低造价/);
  assert.match(legend, /通过验算的方案/);
  await page.screenshot({ path: path.join(webBuild, 'page-design.png'), fullPage: true });

  // 选用 of the third candidate, reached with the arrow keys: both windows
  // hold it and show its results, as a single run of it gives them.
  await page.focus('#design-table');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.click('#design-choose');
  const chosen = { h: '700', 'bottom-count': '3', hs: '500', bs: '152', tw: '9', tf: '16', as: '100', 'as-prime': '100' };
  for (const [key, text] of Object.entries(chosen)) assert.equal(await page.inputValue('#input-' + key), text, key);
  const texts = await page.evaluate(() =>
    Array.from(document.querySelectorAll('#main-inputs input, #crack-inputs input'), (field) => [field.id.slice(6), field.value]),
  );
  const expected = singleRun(Object.fromEntries(texts.filter(([, text]) => text !== '')));
  for (const [key, text] of Object.entries(expected)) assert.equal(await page.inputValue('#result-' + key), text, key);
  assert.equal(
    await page.textContent('#design-status'),
    '已选用第 3 个方案（section=HN500×152×9×16 h=700 bottom-count=3），主窗口和裂缝、挠度窗口已按其输入重新计算。',
  );
  assert.equal(await page.textContent('#verdict'), '满足');
  await page.screenshot({ path: path.join(webBuild, 'page-design-chosen.png') });

  // The winner's sheet: chosen, calculated, then the page's sheet.
  await page.locator('#design-table tbody tr').first().click();
  await page.click('#design-sheet');
  await page.waitForFunction(() => document.getElementById('sheet-dialog').open);
  assert.equal(await page.inputValue('#input-bottom-count'), '2');
  const [sheet] = await Promise.all([page.waitForEvent('popup'), page.click('#sheet-open')]);
  await sheet.waitForLoadState();
  const body = await sheet.textContent('body');
  assert.ok(body.includes(await page.inputValue('#result-bending')));
  assert.match(body, /结论：各项验算均满足要求。/);
  await sheet.close();
  await page.close();
});

test('选型设计: 取消 between slices lists nothing; a price or a range that cannot be read is named; prices are kept', async () => {
  const page = await openPage(browser.context, pageUrl + '#' + new URLSearchParams(beam));
  await page.click('#show-design');
  await page.fill('#design-section', 'HN');
  await page.fill('#design-input-h', '400:2000:1');
  await page.fill('#design-input-bottom-count', '2:8');
  await page.fill('#design-input-as', '');
  await page.fill('#design-input-as-prime', '');
  await page.click('#design-run');
  await page.waitForFunction(() => document.getElementById('design-progress').value > 0, null, { polling: 20 });
  // Pressed between two slices, as a person would, and not after the last.
  await page.evaluate(() => {
    if (document.getElementById('design-run').disabled) document.getElementById('design-cancel').click();
  });
  await page.waitForFunction(() => document.getElementById('design-status').textContent.startsWith('已取消'));
  const status = await page.textContent('#design-status');
  const [, done, total] = status.match(/^已取消：搜索了 (\d+) \/ (\d+) 个方案，未列出结果。$/).map(Number);
  assert.ok(done > 0 && done < total, status);
  assert.ok(await page.isHidden('#design-table-box'));
  assert.ok(await page.isDisabled('#design-export'));
  assert.ok(await page.isDisabled('#design-choose'));

  await page.fill('#design-input-h', '500:900:50');
  await page.fill('#design-steel-price', 'abc');
  await page.click('#design-run');
  assert.equal(await page.textContent('#design-status'), '材料单价须为不小于 0 的数，而不是“abc”。');
  assert.ok(await page.locator('#design-steel-price').evaluate((field) => field === document.activeElement));
  await page.fill('#design-steel-price', '5000');
  await page.fill('#design-input-h', '500:900:0');
  // Enter in a field searches, as 计算 would.
  await page.press('#design-input-h', 'Enter');
  assert.equal(await page.textContent('#design-status'), '步长不能为 0');

  // The prices of a search are kept for the next visit.
  await page.fill('#design-input-h', '600:700:100');
  await page.fill('#design-rebar-price', '4500');
  await page.click('#design-run');
  await page.waitForFunction(() => document.getElementById('design-status').textContent.startsWith('搜索了'));
  const again = await openPage(browser.context, pageUrl);
  assert.equal(await again.inputValue('#design-rebar-price'), '4500');
  assert.equal(await again.inputValue('#design-steel-price'), '5000');
  await again.close();
  await page.close();
});
