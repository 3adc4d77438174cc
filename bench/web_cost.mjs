// The page's costs: one calculation in the WebAssembly module (the worked
// example's capacity and serviceability runs, as calc_bench's
// CheckedCalculation makes them), the same through the page's entry points
// (texts as JSON, for information), and the time from opening the page to its
// fields being ready, in Debian's Chromium. Prints "name value" lines:
// nanoseconds of processor time per calculation, milliseconds to ready.
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { loadModule, webBuild } from '../web/test/reference.mjs';
import { launchChromium, openPage } from '../web/test/browser.mjs';

const texts = JSON.stringify({
  h: '600', b: '300', hs: '400', bs: '200', tf: '14', tw: '10', as: '100', 'as-prime': '100',
  'bottom-count': '4', ms: '200', ml: '150', span: '6',
});

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Processor nanoseconds per iteration, median of seven rounds after two
// that warm the compiler up.
function perIteration(iterations, body) {
  const rounds = [];
  for (let round = 0; round < 9; ++round) {
    const start = process.cpuUsage();
    body(iterations);
    const used = process.cpuUsage(start);
    rounds.push(((used.user + used.system) * 1000) / iterations);
  }
  return Math.round(median(rounds.slice(2)));
}

const { default: createCalculationBench } = await import(path.join(webBuild, 'calculation-bench.js'));
const bench = await createCalculationBench();
console.log('wasm-calculation-ns', perIteration(50000, (n) => bench.run(n)));

const module = await loadModule();
console.log(
  'wasm-page-calculation-ns',
  perIteration(10000, (n) => {
    for (let i = 0; i < n; ++i) {
      module.calculate('main', texts);
      module.calculate('crack', texts);
    }
  }),
);

// performance.now() at the moment the page marks itself ready counts from the
// start of navigation: parsing the file, compiling the module, laying out.
const browser = await launchChromium();
try {
  const url = pathToFileURL(path.join(webBuild, 'index.html')).href;
  const starts = [];
  for (let i = 0; i < 7; ++i) {
    const page = await openPage(browser.context, url);
    starts.push(Number(await page.getAttribute('body', 'data-ready')));
    await page.close();
  }
  console.log('page-ready-ms', Math.round(median(starts)));
} finally {
  await browser.close();
}
