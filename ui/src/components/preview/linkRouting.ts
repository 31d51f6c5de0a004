import { opener } from '@/platform';
import { openTreeFile } from '@/documents/openDocument';
import type { FileNode, TreeNode } from '@/types';

const webPrefixes = ['http://', 'https://', '//'];

/** File nodes in tree order: root files in place, each folder replaced by its children. */
export function treeFiles(tree: TreeNode[]): FileNode[] {
  return tree.flatMap((node) => (node.type === 'file' ? [node] : node.children));
}

/** The first tree file whose path ends with the address (or equals it). */
export function findLinkedFile(tree: TreeNode[], address: string): FileNode | undefined {
  return treeFiles(tree).find((file) => file.path === address || file.path.endsWith(address));
}

async function openAddress(address: string): Promise<void> {
  try {
    await opener.openUrl(address);
  } catch {
    // The opener takes https addresses only; the web view decides what to do with the rest.
    window.open(address, '_blank');
  }
}

/** Routes an address clicked in the preview: a tree file, else the system's default application. */
export async function routeLink(address: string, tree: TreeNode[]): Promise<void> {
  if (!webPrefixes.some((prefix) => address.startsWith(prefix))) {
    const file = findLinkedFile(tree, address);
    if (file) {
      await openTreeFile(file);
      return;
    }
  }
  await openAddress(address);
}
