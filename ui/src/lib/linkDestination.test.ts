import markdownit from 'markdown-it';
import { describe, expect, it } from 'vitest';
import { linkDestination } from './linkDestination';

const md = markdownit('default', { linkify: true, typographer: true });

/** The address that markdown-it reads from `markdown`, for the first link or image in it. */
function parsedAddress(markdown: string): string | null {
  for (const block of md.parse(markdown, {})) {
    for (const token of block.children ?? []) {
      if (token.type === 'link_open') return String(token.attrGet('href'));
      if (token.type === 'image') return String(token.attrGet('src'));
    }
  }
  return null;
}

describe('linkDestination', () => {
  it.each([
    ['a plain web address', 'https://example.com/a/b?c=d#e', 'https://example.com/a/b?c=d#e'],
    ['a plain relative path', 'pics/cat.png', 'pics/cat.png'],
    ['parentheses that pair up', 'https://en.wikipedia.org/wiki/Tea_(drink)', 'https://en.wikipedia.org/wiki/Tea_(drink)'],
    ['a backslash before a letter', 'C:\\pics\\a.png', 'C:\\pics\\a.png'],
    ['a space in a path', 'pics/my cat.png', '<pics/my cat.png>'],
    ['a space in a web address', 'https://example.com/a b', '<https://example.com/a b>'],
    ['an opening parenthesis alone', 'pics/a(1.png', '<pics/a(1.png>'],
    ['a closing parenthesis alone', 'pics/a)1.png', '<pics/a)1.png>'],
    ['parentheses in the wrong order', 'a)(b', '<a)(b>'],
    ['a leading angle bracket', '<pics/a.png', '<\\<pics/a.png>'],
    ['an angle bracket inside, with a space', 'a b>c', '<a b\\>c>'],
    ['a backslash that would escape', 'pics/a\\_b.png', '<pics/a\\\\_b.png>'],
    ['a tab', 'a\tb', '<a\tb>'],
  ])('%s: %s is written %s', (_, url, written) => {
    expect(linkDestination(url)).toBe(written);
  });

  it.each([
    'https://example.com/a/b?c=d#e',
    'pics/cat.png',
    'https://en.wikipedia.org/wiki/Tea_(drink)',
    'C:\\pics\\a.png',
    'pics/my cat.png',
    'https://example.com/a b',
    'https://example.com/a b (draft)',
    'pics/a(1.png',
    'pics/a)1.png',
    'a)(b',
    '<pics/a.png',
    'a b>c',
    'a<b c',
    'pics/a\\_b.png',
    'dir\\ with\\ space\\(1\\).png',
    'a\tb',
  ])('markdown-it reads %s back as typed, in a link and in an image', (url) => {
    const typed = md.normalizeLink(url);
    expect(parsedAddress(`[link text](${linkDestination(url)})`)).toBe(typed);
    expect(parsedAddress(`![image](${linkDestination(url)})`)).toBe(typed);
  });
});
