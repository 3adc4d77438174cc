// Where the tests and the benchmark find what they compare: the built module
// and page, the native x87 build of srcbeam-calc, the random beams.
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webBuild = path.join(root, 'build/web');
export const nativeCalc = process.env.SRCBEAM_CALC ?? path.join(root, 'build/default/cli/srcbeam-calc');

// The worked example's texts: the main window's and the crack window's.
export const workedMain = {
  h: '600',
  b: '300',
  hs: '400',
  bs: '200',
  tf: '14',
  tw: '10',
  as: '100',
  'as-prime': '100',
  'bottom-count': '4',
};
export const workedCrack = { ms: '200', ml: '150', span: '6' };

export async function loadModule() {
  const { default: createSrcbeam } = await import(path.join(webBuild, 'srcbeam-node.js'));
  return createSrcbeam();
}

export function nativeVersion() {
  return execFileSync(nativeCalc, ['--version'], { encoding: 'utf8' });
}

export function randomBeams(rows) {
  return execFileSync(path.join(root, 'scripts/random-beams'), [String(rows)], {
    encoding: 'utf8',
    maxBuffer: 1 << 30,
  });
}
