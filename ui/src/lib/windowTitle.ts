import { basename } from './paths';

const PRODUCT_SUFFIX = ' — Penwick';

export interface WindowTitleInput {
  workspacePath: string | null;
  filePath: string | null;
  isDirty: boolean;
}

/** The open workspace's name, else the active document's name with "•" when dirty, then the product. */
export function windowTitle({ workspacePath, filePath, isDirty }: WindowTitleInput): string {
  if (workspacePath) return basename(workspacePath).replace('.pnws', '') + PRODUCT_SUFFIX;
  const name = filePath ? basename(filePath) : 'Untitled';
  return name + (isDirty ? '•' : '') + PRODUCT_SUFFIX;
}
