// A workspace that opens 10,000 tabs, written at run time into a temporary folder that is removed
// afterwards: 10,000 file entries at the root of the files tree, every one of them in
// `tabs.order`, of which only every hundredth file is on disk (the others open as empty tabs),
// the last one among those on disk and active.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const MANY_TABS = 10000;
const ON_DISK_EVERY = 100;

const fileName = (i) => `tab-${String(i).padStart(5, '0')}.md`;
/** The first line of entry i's file, for those on disk. */
export const tabHeading = (i) => `Tab ${i}`;

/** The workspace file and the folder; `remove()` deletes both. */
export async function prepareManyTabs(count = MANY_TABS) {
  const dir = await mkdtemp(join(tmpdir(), 'penwick-bench-tabs-'));
  const tree = [];
  for (let i = 0; i < count; i++) {
    const path = join(dir, fileName(i));
    if (i % ON_DISK_EVERY === ON_DISK_EVERY - 1) await writeFile(path, `# ${tabHeading(i)}\n\nOn disk.\n`);
    tree.push({ type: 'file', id: `tab-${i}`, path });
  }
  const order = tree.map((n) => n.id);
  const view = { filesPanelVisible: true, filesPanelWidth: 260, mode: 'editor', wordWrap: true, lineNumbers: true, autoSave: false };
  const record = { schemaVersion: 1, createdAt: '', updatedAt: '', view, tree, tabs: { order, activeId: order.at(-1), state: {} } };
  const path = join(dir, 'many-tabs.pnws');
  await writeFile(path, JSON.stringify(record));
  return { path, dir, count, remove: () => rm(dir, { recursive: true, force: true }) };
}
