// Debian's Chromium, headless, driven by playwright-core: no browser download.
import { chromium } from 'playwright-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

// Without the background-networking flags Chromium keeps calling out to a
// network this machine does not have.
const flags = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export async function launchChromium(options = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'srcbeam-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.SRCBEAM_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: flags,
    acceptDownloads: true,
    viewport: { width: 1280, height: 820 },
    ...options,
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the page and waits until it has laid out its fields.
export async function openPage(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector('body[data-ready]');
  return page;
}
