// The page used as a person uses it, beyond the worked example: a failed
// calculation that must not go on, a grade typed loosely, the keyboard, a
// reload, a file, a phone, a printout and the standard sections. Each row is
// something the page once got wrong.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium, openPage } from './browser.mjs';
import { webBuild, workedCrack, workedMain } from './reference.mjs';

const pageUrl = pathToFileURL(path.join(webBuild, 'index.html')).href;
const workedBending = '578.234916206075';
const workedDeflection = '7.83655234487835';
const resultKeys = ['bending', 'shear', 'crack', 'stiffness', 'deflection'];

let browser;
let dir;
before(async () => {
  browser = await launchChromium({ locale: 'zh-CN' });
  dir = mkdtempSync(path.join(tmpdir(), 'srcbeam-page-use-'));
});
after(async () => {
  await browser.close();
  rmSync(dir, { recursive: true, force: true });
});

async function type(page, texts) {
  for (const [key, text] of Object.entries(texts)) await page.fill('#input-' + key, text);
}

async function results(page) {
  const texts = {};
  for (const key of resultKeys) texts[key] = await page.inputValue('#result-' + key);
  return texts;
}

const isOpen = (page, id) => page.locator('#' + id).evaluate((dialog) => dialog.open);

test('a capacity run that fails stops there: no second window, no 满足, the error box in front with the real cause', async (t) => {
  const stopped = "主窗口的计算在读取截面宽度时中止，无法验算：'3OO' is not a valid floating point value.";
  await t.test('a link followed in a fresh tab', async () => {
    const hash = new URLSearchParams({ ...workedMain, b: '3OO', ...workedCrack, 'design-moment': '500' });
    const page = await openPage(browser.context, pageUrl + '#' + hash);
    assert.ok(await isOpen(page, 'error-box'));
    assert.equal(await page.textContent('#error-text'), "'3OO' is not a valid floating point value.");
    assert.deepEqual(await results(page), { bending: '', shear: '', crack: '', stiffness: '', deflection: '' });
    assert.equal(await page.textContent('#verdict'), stopped);
    assert.equal(await page.textContent('#conclusion'), '');
    await page.close();
  });
  await t.test('先计算 asked for the sheet', async () => {
    const page = await openPage(browser.context, pageUrl + '#' + new URLSearchParams({ ...workedMain, ...workedCrack }));
    assert.equal(await page.inputValue('#result-deflection'), workedDeflection);
    await page.fill('#check-design-moment', '500');
    await page.fill('#input-b', '3OO');
    await page.click('#show-sheet');
    await page.click('#stale-calculate');
    assert.ok(await isOpen(page, 'error-box'));
    assert.ok(!(await isOpen(page, 'sheet-dialog')));
    assert.equal(await page.textContent('#error-text'), "'3OO' is not a valid floating point value.");
    assert.equal(await page.textContent('#verdict'), stopped);
    assert.equal(await page.locator('#check-lines tr').count(), 0);
    await page.close();
  });
});

test('a concrete grade completes as the windows’ grade box completes it; a text that names none takes C20, and the checks say so', async () => {
  const page = await openPage(browser.context, pageUrl);
  const bending = {};
  for (const grade of ['C20', 'C30']) {
    await type(page, { ...workedMain, concrete: grade });
    await page.click('#calculate-main');
    bending[grade] = await page.inputValue('#result-bending');
  }
  assert.notEqual(bending.C20, bending.C30);
  const rows = [
    // typed, shown after 计算, bending or the error box's text
    ['c30', 'C30', bending.C30],
    ['C30 ', 'C30', bending.C30],
    ['\u3000c3', 'C30', bending.C30],
    ['c', 'C20', bending.C20],
    ['C25', 'C25', workedBending],
    ['', '', bending.C20],
    ['C40', 'C40', bending.C20],
    ['30', '30', bending.C20],
  ];
  // Typed key by key, it completes as it goes, each key replacing the
  // completed rest.
  await page.fill('#input-concrete', '');
  await page.press('#input-concrete', 'c');
  assert.equal(await page.inputValue('#input-concrete'), 'c20');
  await page.press('#input-concrete', '3');
  assert.equal(await page.inputValue('#input-concrete'), 'c30');
  await page.press('#input-concrete', 'Enter');
  assert.equal(await page.inputValue('#input-concrete'), 'C30');
  assert.equal(await page.inputValue('#result-bending'), bending.C30);
  await page.fill('#check-design-moment', '500');
  for (const [typed, shown, expected] of rows) {
    await page.fill('#input-concrete', typed);
    await page.click('#calculate-main');
    assert.equal(await page.inputValue('#input-concrete'), shown, JSON.stringify(typed));
    assert.ok(!(await isOpen(page, 'error-box')), JSON.stringify(typed));
    assert.equal(await page.inputValue('#result-bending'), expected, JSON.stringify(typed));
    const note = `混凝土强度等级“${typed}”不是可选的等级，按 C20 取值。`;
    assert.equal((await page.textContent('#conclusion')).includes(note), shown === typed && !['C20', 'C25'].includes(typed),
                 JSON.stringify(typed));
  }
  await page.close();
});

test('设计验算 before any calculation shows nothing', async () => {
  const page = await openPage(browser.context, pageUrl);
  assert.equal(await page.textContent('#verdict'), '');
  await page.fill('#check-design-moment', '500');
  assert.equal(await page.textContent('#verdict'), '');
  assert.equal(await page.textContent('#conclusion'), '');
  assert.equal(await page.locator('#check-lines tr').count(), 0);
  await type(page, workedMain);
  await page.click('#calculate-main');
  assert.equal(await page.textContent('#verdict'), '满足');
  await page.close();
});

test('Enter in a field calculates its window; the error box then stays open', async () => {
  const page = await openPage(browser.context, pageUrl);
  await type(page, { ...workedMain, ...workedCrack });
  await page.press('#input-h', 'Enter');
  assert.equal(await page.inputValue('#result-bending'), workedBending);
  assert.equal(await page.inputValue('#result-deflection'), '');
  await page.press('#input-span', 'Enter');
  assert.equal(await page.inputValue('#result-deflection'), workedDeflection);
  await page.fill('#input-b', '3OO');
  await page.press('#input-b', 'Enter');
  assert.ok(await isOpen(page, 'error-box'));
  await page.close();
});

test('a beam file opened calculates, as a link followed does', async () => {
  const file = path.join(dir, 'opened.srcbeam');
  const beam = { format: 'srcbeam-beam', version: 1, 'decimal-separator': '.' };
  writeFileSync(file, JSON.stringify({ ...beam, inputs: { ...workedMain, ...workedCrack } }));
  const page = await openPage(browser.context, pageUrl);
  await page.setInputFiles('#file-input', file);
  await page.waitForFunction(() => document.getElementById('result-deflection').value !== '');
  assert.equal(await page.inputValue('#result-bending'), workedBending);
  assert.equal(await page.inputValue('#result-deflection'), workedDeflection);
  // Without loads, the main window alone.
  writeFileSync(file, JSON.stringify({ ...beam, inputs: workedMain }));
  await page.setInputFiles('#file-input', file);
  await page.waitForFunction(() => document.getElementById('result-bending').value !== '');
  assert.equal(await page.inputValue('#result-deflection'), '');
  assert.ok(!(await isOpen(page, 'error-box')));
  await page.close();
});

test('a reload keeps what was typed, under a link too', async () => {
  const page = await openPage(browser.context, pageUrl);
  await type(page, { h: '650', concrete: 'C35' });
  await page.fill('#check-design-moment', '480');
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  assert.equal(await page.inputValue('#input-h'), '650');
  assert.equal(await page.inputValue('#input-concrete'), 'C35');
  assert.equal(await page.inputValue('#check-design-moment'), '480');
  // Opened by a link, then changed: the change survives the reload.
  await page.goto(pageUrl + '#' + new URLSearchParams(workedMain));
  await page.waitForFunction(() => document.getElementById('result-bending').value !== '');
  await page.fill('#input-b', '320');
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  assert.equal(await page.inputValue('#input-b'), '320');
  assert.equal(await page.inputValue('#input-h'), '600');
  await page.close();
});

test('a file’s problem quotes at most 64 characters of any text, in Chinese', async () => {
  const huge = 'x'.repeat(1000 * 1000);
  const head = { format: 'srcbeam-beam', version: 1, 'decimal-separator': '.' };
  const rows = [
    // the file, the message expected
    [JSON.stringify({ ...head, inputs: { concrete: huge } }), /^quoted\.srcbeam，第 1 行：混凝土强度等级：“x{64}…”不是可选的等级/],
    [JSON.stringify({ ...head, inputs: { [huge]: '1' } }), /^quoted\.srcbeam，第 1 行：计算输入中有未知的项“x{64}…”。$/],
    [JSON.stringify({ ...head, 'decimal-separator': huge }), /小数点符号应为一个字符，而不是“x{64}…”。$/],
    [JSON.stringify({ ...head, format: huge }), /文件格式标记为“x{64}…”。$/],
    // Read well, then calculated: the error box quotes the field's beginning.
    [JSON.stringify({ ...head, inputs: { h: huge } }), /^'x{64}…' is not a valid floating point value\.$/],
  ];
  const page = await openPage(browser.context, pageUrl);
  const file = path.join(dir, 'quoted.srcbeam');
  for (const [content, expected] of rows) {
    writeFileSync(file, content);
    await page.setInputFiles('#file-input', file);
    await page.waitForFunction(() => document.getElementById('error-box').open);
    const text = await page.textContent('#error-text');
    assert.match(text, expected);
    assert.ok(text.length < 200, text.slice(0, 200));
    await page.click('#error-box button');
  }
  await page.close();
});

test('a phone’s 390 px: every window and field within the screen, none cut', async () => {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 390, height: 844 });
  await page.goto(pageUrl + '#' + new URLSearchParams({ ...workedMain, ...workedCrack }));
  await page.waitForSelector('body[data-ready]');
  const cut = await page.evaluate(() => {
    const width = document.documentElement.clientWidth;
    const out = [];
    for (const element of document.querySelectorAll('section.window:not([hidden]), section.window:not([hidden]) input')) {
      const box = element.getBoundingClientRect();
      if (box.left < 0 || box.right > width || box.width < 40) out.push(`${element.id}: ${box.left}–${box.right}`);
      // A result wider than its field is cut too.
      if (element.scrollWidth > element.clientWidth) out.push(`${element.id}: text cut`);
    }
    if (document.documentElement.scrollWidth > width) out.push(`page ${document.documentElement.scrollWidth} wide`);
    return out;
  });
  assert.deepEqual(cut, []);
  assert.equal(await page.inputValue('#result-bending'), workedBending);
  await page.screenshot({ path: path.join(webBuild, 'page-phone.png'), fullPage: true });
  await page.close();
});

test('the printed sheet: page numbers on every page, the header at the head of each page after the first', async () => {
  const hash = new URLSearchParams({ ...workedMain, ...workedCrack, 'design-moment': '500' });
  const page = await openPage(browser.context, pageUrl + '#' + hash);
  await page.click('#show-sheet');
  await page.fill('#title-project', '甲楼 "二期" </style>');
  await page.fill('#title-member', 'KL1');
  const [sheet] = await Promise.all([page.waitForEvent('popup'), page.click('#sheet-open')]);
  await sheet.waitForLoadState();
  const pdf = path.join(webBuild, 'page-sheet.pdf');
  await sheet.pdf({ path: pdf, preferCSSPageSize: true });
  const pageTexts = spawnSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' }).stdout.split('\f').slice(0, -1);
  const count = pageTexts.length;
  assert.ok(count >= 3, `${count} pages`);
  pageTexts.forEach((text, index) => {
    const lines = text.trim().split('\n');
    assert.match(lines.at(-1), new RegExp(`^srcbeam \\S+\\s+第\\s*${index + 1}\\s*页\\s*/\\s*共\\s*${count}\\s*页$`), `page ${index + 1}`);
    const header = index === 0 ? /^型钢混凝土梁计算书/ : /^型钢混凝土梁计算书.*甲楼 "二期" <\/style>.*KL1/;
    assert.match(lines[0].trim(), header, `page ${index + 1}: ${lines[0]}`);
  });
  // The first page's header is the sheet's own line, not the margin's too.
  assert.equal(pageTexts[0].split('构件名称：KL1').length, 2);
  await sheet.close();
  await page.close();
});

test('a standard section picked sets hs, bs, tw and tf; the study’s lightest section is taken into the beam by 选用', async () => {
  const page = await openPage(browser.context, pageUrl + '#' + new URLSearchParams({ ...workedMain, ...workedCrack }));
  const dimensions = async () => {
    const texts = [];
    for (const key of ['hs', 'bs', 'tw', 'tf']) texts.push(await page.inputValue('#input-' + key));
    return texts;
  };
  await page.fill('#section-pick', 'hn 350x175x7x11');
  await page.press('#section-pick', 'Tab');
  assert.deepEqual(await dimensions(), ['350', '175', '7', '11']);
  await page.fill('#section-pick', 'HN1');
  await page.press('#section-pick', 'Tab');
  assert.ok(await isOpen(page, 'error-box'));
  assert.match(await page.textContent('#error-text'), /^型钢截面：.*HN1/);
  await page.click('#error-box button');
  assert.deepEqual(await dimensions(), ['350', '175', '7', '11']);

  // The study over the HN series, then 选用 of the lightest that passes:
  // with as and as′ left to the study, which centres each section.
  await type(page, { as: '', 'as-prime': '' });
  await page.click('#show-study');
  await page.selectOption('#study-varied', 'section');
  await page.fill('#study-check-design-moment', '500');
  await page.click('#study-run');
  await page.waitForSelector('#study-table tbody tr');
  const lightest = await page.textContent('#study-table tr.passing td');
  assert.match(await page.textContent('#study-status'), new RegExp('最轻的满足截面 ' + lightest));
  assert.equal(await page.textContent('#study-use'), '选用 ' + lightest);
  await page.screenshot({ path: path.join(webBuild, 'page-section-use.png') });
  await page.click('#study-use');
  const [, ...numbers] = lightest.split(/[^0-9.]+/);
  assert.deepEqual(await dimensions(), numbers);
  const cover = String((600 - Number(numbers[0])) / 2);
  assert.equal(await page.inputValue('#input-as'), cover);
  assert.equal(await page.inputValue('#input-as-prime'), cover);
  assert.notEqual(await page.inputValue('#result-bending'), '');
  assert.notEqual(await page.inputValue('#result-deflection'), '');
  await page.fill('#check-design-moment', '500');
  assert.equal(await page.textContent('#verdict'), '满足');
  await page.close();
});
