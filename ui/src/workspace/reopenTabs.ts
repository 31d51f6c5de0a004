import { readNode } from '@/documents/openDocument';
import type { OpenFailure } from '@/services/failureReport';
import { useEditorStore } from '@/stores/editorStore';
import type { Tab, TreeNode } from '@/types';
import { indexFilesById } from './snapshot';
import { readOrder, readTabRestore } from './workspaceRecord';

/**
 * Reopens the files of a record's `tabs.order`, read one after another. The tabs join the strip
 * in batches that double in size (1, 1, 2, 4, …): every change of the strip costs its readers
 * (the file watches, the tab strip, the editor showing the new active tab) work for every tab,
 * so one change per tab would make the whole cost grow with the square of their number.
 * Resolves with the files that could not be opened, in order.
 */
export async function reopenTabs(tree: TreeNode[], tabs: unknown): Promise<OpenFailure[]> {
  const files = indexFilesById(tree);
  const failures: OpenFailure[] = [];
  let pending: Partial<Tab>[] = [];
  let added = 0;
  const flush = () => {
    useEditorStore.getState().addTabs(pending);
    added += pending.length;
    pending = [];
  };
  for (const fileId of readOrder(tabs)) {
    const node = files.get(fileId);
    // The placeholder of a file still being named has no path to reopen.
    if (!node || node.path === '') continue;
    const read = await readNode(node, readTabRestore(tabs, node.id));
    if ('error' in read) failures.push({ path: node.path, error: read.error });
    else pending.push(read.tab);
    if (pending.length > 0 && pending.length >= added) flush();
  }
  if (pending.length > 0) flush();
  return failures;
}
