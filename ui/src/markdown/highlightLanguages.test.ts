import { describe, expect, it, vi } from 'vitest';
import { languageMisses } from './highlightLanguages';
import { onRenderingOutdated, renderMarkdownBlocks } from './markdownRenderer';

vi.mock('@/platform', () => ({ convertFileSrc: (path: string) => path }));

// Haskell is not among the languages the page starts with.
const text = '# Code\n\n```haskell\nmain = putStrLn "hi"\n```\n\n```js\nlet a = 1;\n```\n\ntext\n';

describe('languages that load later', () => {
  it('shows a block in a later language as text, then highlighted once it has loaded', async () => {
    const outdated = new Promise<void>((resolve) => onRenderingOutdated(resolve));
    const misses = languageMisses();
    const first = renderMarkdownBlocks(text, '/d/later.md');
    expect(languageMisses()).toBe(misses + 1);
    expect(first[1]).toBe('<pre class="hljs"><code>main = putStrLn &quot;hi&quot;\n</code></pre>\n');
    expect(first[2]).toContain('hljs-keyword');
    await outdated;
    const { default: full } = await import('highlight.js');
    const again = renderMarkdownBlocks(text, '/d/later.md');
    expect(again[1]).toBe(
      `<pre class="hljs"><code>${full.highlight('main = putStrLn "hi"\n', { language: 'haskell', ignoreIllegals: true }).value}</code></pre>\n`,
    );
    expect(again[1]).toContain('hljs-string');
    expect([again[0], again[2], again[3]]).toEqual([first[0], first[2], first[3]]);
    expect(languageMisses()).toBe(misses + 1);
  });
});
