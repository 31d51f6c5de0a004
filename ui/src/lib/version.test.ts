import { describe, expect, it } from 'vitest';
import { isNewerVersion } from './version';

describe('isNewerVersion(a, "1.0.0")', () => {
  it.each([
    ['2', true],
    ['1.1', true],
    ['1.0.1', true],
    ['10.0.0', true],
    ['1.0', false],
    ['1.0.0', false],
    ['0.9.9', false],
    ['1.0.1-beta', false],
    ['v2.0.0', false],
    ['1.0.0.5', false],
    [' 1 . 0 . 2 ', true],
    ['1..1', true],
    ['', false],
  ])('%j → %s', (a, expected) => expect(isNewerVersion(a, '1.0.0')).toBe(expected));
});

describe('isNewerVersion with other bases', () => {
  it.each([
    ['1.2.3', '1.2', false],
    ['2.0.0', '1.x.0', true],
    ['1.5.0', '1.x.0', false],
    ['1.10.0', '1.9.9', true],
    ['1.0.0', '1.0.0-rc', false],
  ])('%j newer than %j → %s', (a, b, expected) => expect(isNewerVersion(a, b)).toBe(expected));
});
