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
import { webBuild } from './reference.mjs';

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
  await page.getByRole('button', { name: '计算' }).first().click();
  await type(page, workedCrack);
  await page.click('#calculate-crack');
  assert.deepEqual(await results(page), workedTexts);
  await page.fill('#check-design-moment', '500');
  assert.equal(await page.textContent('#verdict'), '满足');
  assert.equal(await page.locator('#check-lines tr').count(), 3);
  await page.screenshot({ path: path.join(webBuild, 'page.png'), fullPage: true });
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
