import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

// The page starts offline: nothing in its entry document or its stylesheets may ask the network
// for a resource (the update check is the only request it makes, and it makes it in code).
const uiRoot = join(dirname(fileURLToPath(import.meta.url)), '..');

function stylesheets(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return stylesheets(path);
    return entry.name.endsWith('.css') ? [path] : [];
  });
}

const remoteReference = /(?:href|src)\s*=\s*["']?\s*(?:https?:)?\/\/|url\(\s*["']?\s*(?:https?:)?\/\/|@import\s+["']\s*(?:https?:)?\/\//gi;

describe('resources of the page', () => {
  it('links nothing remote from the entry document', () => {
    const html = readFileSync(join(uiRoot, 'index.html'), 'utf8');
    expect(html.match(remoteReference)).toBeNull();
    expect(html).not.toMatch(/rel=["']?(?:preconnect|dns-prefetch)/i);
  });

  it.each(stylesheets(join(uiRoot, 'src')).map((path) => [path.slice(uiRoot.length + 1), path]))(
    'loads nothing remote from %s',
    (_name, path) => {
      expect(readFileSync(path, 'utf8').match(remoteReference)).toBeNull();
    },
  );

  it('serves JetBrains Mono from the page itself', () => {
    const fonts = readFileSync(join(uiRoot, 'src/styles/fonts.css'), 'utf8');
    const faces = fonts.match(/@font-face\s*{[^}]*}/g) ?? [];
    expect(faces.map((face) => /font-family:\s*'JetBrains Mono'/.test(face))).toEqual([true, true, true, true]);
    for (const face of faces) expect(face).toMatch(/src:\s*url\('@fontsource\/jetbrains-mono\/files\/[^']+\.woff2'\)/);
  });
});
