// What the module and the page are compared with: the native x87 build of
// srcbeam-calc, and the texts of one beam formatted as that command writes them.
import { execFileSync, spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webBuild = path.join(root, 'build/web');
export const nativeCalc = process.env.SRCBEAM_CALC ?? path.join(root, 'build/default/cli/srcbeam-calc');

export async function loadModule() {
  const { default: createSrcbeam } = await import(path.join(webBuild, 'srcbeam-node.js'));
  return createSrcbeam();
}

// The command's standard output and error for a beam given as key=text.
export function runNative(args) {
  const run = spawnSync(nativeCalc, ['--decimal-separator=.', ...args], { encoding: 'utf8' });
  return { out: run.stdout, err: run.stderr, status: run.status };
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
