import common from 'highlight.js/lib/common';
import type { HLJSApi } from 'highlight.js';

// The common languages come with the page; the other two hundred (0.8 MB of script) load the first
// time a fenced block names a language the page does not know yet. Blocks rendered before they
// arrive show plain text; the listeners hear when they have arrived, to render those again.

let hljs: HLJSApi = common;
let loading: Promise<void> | null = null;
let complete = false;
let misses = 0;
const listeners = new Set<() => void>();

/** The highlighter with every language loaded so far. */
export const highlighter = (): HLJSApi => hljs;

/** Loads every language; resolves once they are all registered. */
export function loadAllLanguages(): Promise<void> {
  // The full build registers its languages on the core the common build shares; its instance is
  // taken all the same, so nothing rests on the bundler keeping the two one module.
  loading ??= import('highlight.js').then(({ default: full }) => {
    hljs = full;
    complete = true;
    for (const listener of [...listeners]) listener();
  });
  return loading;
}

/** Whether `language` can be highlighted now; a language not known yet starts the loading. */
export function knowsLanguage(language: string): boolean {
  if (hljs.getLanguage(language)) return true;
  if (!complete) {
    misses++;
    void loadAllLanguages();
  }
  return false;
}

/** Whether every language has been registered. */
export const allLanguagesLoaded = (): boolean => complete;

/** How many times a language was asked for before every language had loaded. */
export const languageMisses = (): number => misses;

/** Calls `listener` when the remaining languages have been added; returns the unsubscribe. */
export function onLanguagesAdded(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
