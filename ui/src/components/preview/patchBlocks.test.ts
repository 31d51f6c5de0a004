import { describe, expect, it } from 'vitest';
import { emptyBlocks, patchBlocks } from './patchBlocks';

const blocks = (...names: string[]) => names.map((n) => `<p>${n}</p>\n`);

describe('patchBlocks', () => {
  it.each([
    ['from nothing', [], ['a', 'b']],
    ['an edit in the middle', ['a', 'b', 'c'], ['a', 'B', 'c']],
    ['a block added at the front', ['a', 'b'], ['x', 'a', 'b']],
    ['a block added at the end', ['a', 'b'], ['a', 'b', 'x']],
    ['blocks removed', ['a', 'b', 'c', 'd'], ['a', 'd']],
    ['repeated blocks', ['a', 'a', 'a'], ['a', 'a']],
    ['everything replaced', ['a', 'b'], ['c']],
    ['down to nothing', ['a', 'b'], []],
  ])('%s leaves exactly the new markup', (_, before, after) => {
    const container = document.createElement('div');
    let shown = patchBlocks(container, emptyBlocks(), blocks(...before));
    expect(container.innerHTML).toBe(blocks(...before).join(''));
    shown = patchBlocks(container, shown, blocks(...after));
    expect(container.innerHTML).toBe(blocks(...after).join(''));
    expect(shown.nodes.flat()).toEqual([...container.childNodes]);
  });

  it('keeps blocks apart whose markup is not balanced', () => {
    const container = document.createElement('div');
    const shown = patchBlocks(container, emptyBlocks(), ['<p>open', '<p>b</p>\n', 'text\n']);
    expect(shown.nodes.flat()).toEqual([...container.childNodes]);
    const next = patchBlocks(container, shown, ['<p>open', '<p>c</p>\n', 'text\n']);
    expect(next.nodes.flat()).toEqual([...container.childNodes]);
    expect(container.textContent).toBe('openc\ntext\n');
  });

  it('keeps the nodes of unchanged blocks', () => {
    const container = document.createElement('div');
    const shown = patchBlocks(container, emptyBlocks(), ['<h1>t</h1>\n', '<p>one</p>\n', '<hr>\n', '<p>end</p>\n']);
    const [heading, , rule, end] = shown.nodes.map((nodes) => nodes[0]);
    patchBlocks(container, shown, ['<h1>t</h1>\n', '<p>two</p>\n', '<hr>\n', '<p>end</p>\n']);
    expect(container.children[0]).toBe(heading);
    expect(container.children[2]).toBe(rule);
    expect(container.children[3]).toBe(end);
    expect(container.children[1].textContent).toBe('two');
  });
});
