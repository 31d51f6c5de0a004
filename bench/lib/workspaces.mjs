// Workspaces of many file entries, written at run time into a temporary folder that is removed
// afterwards: `count` small Markdown files on disk, all at the root of the files tree, and a
// workspace file (.pnws) that opens the first three in tabs, the third active.
import { mkdtemp, mkdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const TABS = 3;

const fileName = (i) => `note-${String(i).padStart(5, '0')}.md`;
/** The first line of entry i's file, as the editor and the tab show it. */
export const headingOf = (i) => `Note ${i}`;

async function writeWorkspace(dir, count) {
  await mkdir(dir, { recursive: true });
  const tree = [];
  for (let i = 0; i < count; i++) {
    const path = join(dir, fileName(i));
    await writeFile(path, `# ${headingOf(i)}\n\nA few words in note ${i}, enough to type after.\n`);
    tree.push({ type: 'file', id: `entry-${i}`, path });
  }
  const order = tree.slice(0, TABS).map((n) => n.id);
  const view = { filesPanelVisible: true, filesPanelWidth: 260, mode: 'editor', wordWrap: true, lineNumbers: true, autoSave: false };
  const record = { schemaVersion: 1, createdAt: '', updatedAt: '', view, tree, tabs: { order, activeId: order.at(-1), state: {} } };
  const path = join(dir, 'workspace.pnws');
  await writeFile(path, JSON.stringify(record));
  return { path, count, paths: tree.map((n) => n.path) };
}

/** One workspace per count, by count; `remove()` deletes them all. */
export async function prepareWorkspaces(counts) {
  const dir = await mkdtemp(join(tmpdir(), 'penwick-bench-workspaces-'));
  const workspaces = {};
  for (const count of counts) workspaces[count] = await writeWorkspace(join(dir, `entries-${count}`), count);
  return { ...workspaces, remove: () => rm(dir, { recursive: true, force: true }) };
}
