import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { fileURLToPath } from 'node:url';
import { universalPseudoElements } from './ui/vite/universalPseudoElements';

const uiRoot = fileURLToPath(new URL('./ui', import.meta.url));

export default defineConfig({
  root: uiRoot,
  base: '/',
  plugins: [react(), tailwindcss()],
  resolve: { alias: { '@': `${uiRoot}/src` } },
  css: { postcss: { plugins: [universalPseudoElements()] } },
  build: {
    outDir: fileURLToPath(new URL('./dist', import.meta.url)),
    emptyOutDir: true,
    // The bundle is served from memory inside the executable; one chunk keeps start-up to one request.
    chunkSizeWarningLimit: 4096,
    modulePreload: false,
    assetsInlineLimit: 0,
  },
  test: {
    root: uiRoot,
    environment: 'jsdom',
    setupFiles: ['./test/setup.ts'],
    // Through the module graph, so that a test that resets the modules gets a highlighter with
    // only the languages the page itself registered.
    server: { deps: { inline: ['highlight.js'] } },
    include: ['src/**/*.test.{ts,tsx}', 'test/**/*.test.{ts,tsx}'],
    restoreMocks: true,
    // Some tests mount the whole frame or render the large document; on a busy machine they take
    // several times the default 5 s without anything being wrong.
    testTimeout: 30_000,
    hookTimeout: 30_000,
  },
});
