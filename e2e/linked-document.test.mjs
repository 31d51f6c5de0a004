// A document opened through a symbolic link is kept in step with the file its text lives in:
// an outside change to the link's target reloads the clean tab, and so does pointing the link at
// another file.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rename, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './harness.mjs';
import { editorText, until } from './desktop.mjs';

describe('a document opened through a symbolic link', () => {
  let dir;
  let app;
  let link;
  let target;

  const shown = () => app.executeScript(`
    const active = document.querySelector('[data-testid="tab-strip"] [data-active]');
    return { text: (() => { ${editorText} })(), caption: active && active.firstElementChild.textContent };`);
  const waitForShown = (text) =>
    until(shown, (s) => s.text === text && s.caption === '1. notes.md', `the clean tab to show ${JSON.stringify(text)}`);

  before(async () => {
    dir = await mkdtemp(join(tmpdir(), 'penwick-linked-'));
    await mkdir(join(dir, 'store'));
    target = join(dir, 'store', 'notes.md');
    await writeFile(target, '# Notes\n\nfirst\n');
    link = join(dir, 'notes.md');
    await symlink('store/notes.md', link);
    app = await launchApp({ files: [link] });
    await waitForShown('# Notes\n\nfirst\n');
  });
  after(async () => {
    await app?.close();
    await rm(dir, { recursive: true, force: true });
  });

  test('an outside write to the target reloads the clean tab', async () => {
    await writeFile(target, '# Notes\n\nwritten in place\n');
    await waitForShown('# Notes\n\nwritten in place\n');
  });

  test('an editor that replaces the target through a temporary file reloads it too', async () => {
    await writeFile(join(dir, 'store', '.notes.md.swp'), '# Notes\n\nreplaced\n');
    await rename(join(dir, 'store', '.notes.md.swp'), target);
    await waitForShown('# Notes\n\nreplaced\n');
  });

  test('a link pointed at another file shows that file, and follows it from then on', async () => {
    const other = join(dir, 'store', 'other.md');
    await writeFile(other, '# Other\n\nnow linked\n');
    await symlink('store/other.md', join(dir, 'notes.md.new'));
    await rename(join(dir, 'notes.md.new'), link);
    await waitForShown('# Other\n\nnow linked\n');
    await writeFile(other, '# Other\n\nchanged where the text lives now\n');
    await waitForShown('# Other\n\nchanged where the text lives now\n');
    assert.equal((await app.invoke('read_file', { path: link })).value, '# Other\n\nchanged where the text lives now\n');
  });
});
